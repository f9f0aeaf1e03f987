/*
 * Holds a list of pictures that are either stored or made on demand by a draw function, and paints
 * them with one colour keyed out. DrawAhead starts a batch of draw functions on a background
 * thread and gives each item a shared_future, which Picture takes on first use, waiting if it is
 * not done. DrawImage fills each item's cached transparent copy (drawn) lazily, and Replace and
 * SetTransparentColor clear it. Every background batch is also kept in a file-wide list that a Qt
 * post routine waits on before the application is torn down. Each change to the list emits
 * Changed.
 */
#include "desktop/components/BitmapList.h"

#include <QCoreApplication>
#include <QPainter>

#include <exception>
#include <mutex>
#include <utility>

namespace desktop::components {

namespace {

// The drawings under way on other threads. They draw text, which needs the
// application's font database: the application waits for them before it
// takes that down (a post routine runs first thing in its destructor).
std::mutex aheadLock;
// Guarded by aheadLock. Finished futures stay here until FinishDrawingAhead swaps the whole list
// out.
std::vector<std::shared_future<void>> aheadRunning;

void FinishDrawingAhead()
{
    std::vector<std::shared_future<void>> running;
    {
        const std::lock_guard lock(aheadLock);
        // The list is swapped out under the lock and waited on outside it, so KeepDrawingAhead is
        // not blocked while the waits run.
        running.swap(aheadRunning);
    }
    for (const std::shared_future<void>& drawing : running)
        drawing.wait();
}

void KeepDrawingAhead(const std::shared_future<void>& drawing)
{
    // The static initialiser runs once, on the first call. It registers the post routine only if
    // an application exists at that moment.
    static const bool waitedForAtExit = [] {
        if (QCoreApplication::instance())
            qAddPostRoutine(FinishDrawingAhead);
        return true;
    }();
    (void)waitedForAtExit;
    const std::lock_guard lock(aheadLock);
    aheadRunning.push_back(drawing);
}

}  // namespace

QImage MakeTransparent(const QImage& picture, TColor transparent)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    if (transparent == platform::vcl::clNone || out.isNull())
        return out;
    const platform::vcl::Rgb rgb = platform::vcl::ColorToRgb(transparent);
    const QRgb key = qRgb(rgb.r, rgb.g, rgb.b);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0x00FFFFFFu) == (key & 0x00FFFFFFu))
                line[x] = 0;
    }
    return out;
}

TBitmapList::TBitmapList(QObject* parent) : QObject(parent) {}

TBitmapList::~TBitmapList()
{
    // Waits for the last background batch so that none of its draw functions is still running when
    // the list is gone.
    if (drawing_.valid())
        drawing_.wait();
}

int TBitmapList::Add(const QImage& picture, TColor transparentColor)
{
    items_.push_back(Item{picture, transparentColor, {}, {}, {}});
    emit Changed();
    return Count() - 1;
}

int TBitmapList::AddDrawn(std::function<QImage()> draw, TColor transparentColor)
{
    items_.push_back(Item{{}, transparentColor, {}, std::move(draw), {}});
    emit Changed();
    return Count() - 1;
}

void TBitmapList::DrawAhead(const std::vector<int>& indexes)
{
    // Waits for the previous batch before starting the next, so a list never has more than one
    // drawing thread at a time.
    if (drawing_.valid())
        drawing_.wait();
    std::vector<std::pair<std::function<QImage()>, std::promise<QImage>>> work;
    for (const int index : indexes) {
        if (!IsValidIndex(index))
            continue;
        const Item& item = items_[static_cast<size_t>(index)];
        // Skips stored pictures and pictures already started. An index repeated in `indexes` is
        // skipped after its first time, because its ahead is set by then.
        if (!item.draw || item.ahead.valid())
            continue;
        std::promise<QImage> done;
        item.ahead = done.get_future().share();
        // The thread gets its own copy of each draw function and a promise, and never touches
        // items_.
        work.emplace_back(item.draw, std::move(done));
    }
    if (work.empty())
        return;
    drawing_ = std::async(std::launch::async, [work = std::move(work)]() mutable {
                   for (auto& [draw, done] : work) {
                       try {
                           // An exception from a draw goes into its promise, and Picture's get()
                           // throws it again on the caller's thread.
                           done.set_value(draw());
                       } catch (...) {
                           done.set_exception(std::current_exception());
                       }
                   }
               }).share();
    KeepDrawingAhead(drawing_);
}

const QImage& TBitmapList::Picture(const Item& item)
{
    if (item.draw) {
        // Uses the background result when one was started, otherwise draws on the calling thread
        // now. Clearing draw afterwards makes every later call return the stored picture.
        item.picture = item.ahead.valid() ? item.ahead.get() : item.draw();
        item.draw = nullptr;
        item.ahead = {};
    }
    return item.picture;
}

bool TBitmapList::Insert(int index, const QImage& picture, TColor transparentColor)
{
    if (index < 0 || index > Count())
        return false;
    items_.insert(items_.begin() + index, Item{picture, transparentColor, {}, {}, {}});
    emit Changed();
    return true;
}

bool TBitmapList::Replace(int index, const QImage& picture)
{
    if (!IsValidIndex(index))
        return false;
    items_[index].picture = picture;
    // Dropping draw and ahead discards any result still being drawn for this item. Clearing drawn
    // makes the next DrawImage rebuild the transparent copy.
    items_[index].draw = nullptr;
    items_[index].ahead = {};
    items_[index].drawn = QImage();
    emit Changed();
    return true;
}

bool TBitmapList::Delete(int index)
{
    if (!IsValidIndex(index))
        return false;
    items_.erase(items_.begin() + index);
    emit Changed();
    return true;
}

bool TBitmapList::Move(int from, int to)
{
    // `to` must also be a valid index, so Move never appends. In a list of 3, Move(0, 2) erases
    // item 0 and inserts it at 2, the last place.
    if (!IsValidIndex(from) || !IsValidIndex(to))
        return false;
    if (from != to) {
        Item item = std::move(items_[from]);
        items_.erase(items_.begin() + from);
        items_.insert(items_.begin() + to, std::move(item));
        emit Changed();
    }
    return true;
}

void TBitmapList::Clear()
{
    // Clearing an empty list emits no Changed.
    if (items_.empty())
        return;
    items_.clear();
    emit Changed();
}

QImage TBitmapList::Bitmap(int index) const { return IsValidIndex(index) ? Picture(items_[index]) : QImage(); }

TColor TBitmapList::TransparentColor(int index) const
{
    return IsValidIndex(index) ? items_[index].transparent : platform::vcl::clNone;
}

bool TBitmapList::SetTransparentColor(int index, TColor color)
{
    if (!IsValidIndex(index))
        return false;
    // Setting the colour it already has neither clears the cache nor emits Changed.
    if (items_[index].transparent != color) {
        items_[index].transparent = color;
        items_[index].drawn = QImage();
        emit Changed();
    }
    return true;
}

QImage TBitmapList::DrawImage(int index) const
{
    if (!IsValidIndex(index))
        return QImage();
    const Item& item = items_[index];
    // Only a non-null picture is cached, so a null one is fetched again on every call.
    if (item.drawn.isNull() && !Picture(item).isNull())
        item.drawn = MakeTransparent(item.picture, item.transparent);
    return item.drawn;
}

void TBitmapList::Draw(QPainter& painter, QPoint at, int index) const
{
    const QImage image = DrawImage(index);
    if (!image.isNull())
        painter.drawImage(at, image);
}

void TBitmapList::StretchDraw(QPainter& painter, const QRect& rect, int index) const
{
    const QImage image = DrawImage(index);
    if (image.isNull() || rect.isEmpty())
        return;
    painter.save();
    // Turning smoothing off keeps the edges around transparent pixels hard. save/restore gives the
    // caller back its own render hints.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect, image);
    painter.restore();
}

}  // namespace desktop::components
