/*
 * Builds QIcons whose pictures are made only when they are first needed. DeferredIconEngine calls
 * a QIcon-making function once, on the first request, and forwards every request to the result.
 * SizedIconEngine draws each requested size on its own from a size-to-image function. It builds a
 * full QIcon of every size only when a request cannot be answered by one exact picture. clone
 * shares the state through shared_ptr, so every copy of an icon uses the same built pictures.
 * ListIcon wraps an entry of a TBitmapList, as its normal and selected pictures, in a deferred
 * icon.
 */
#include "desktop/components/DeferredIcon.h"

#include <QIconEngine>
#include <QPixmap>
#include <QPointer>

#include <algorithm>
#include <map>
#include <memory>

namespace desktop::components {

namespace {

// What an icon and its copies share: the maker until the icon is built, then the icon.
struct DeferredState {
    std::function<QIcon()> make;
    QIcon icon;

    // The first call runs make and then drops it, which makes Made true. Later calls return the
    // stored icon.
    const QIcon& Icon()
    {
        if (make) {
            icon = make();
            make = nullptr;
        }
        return icon;
    }
    bool Made() const { return !make; }
};

// Hands every request to the built icon. The built icon's own engine answers
// exactly as it would for a plain pixmap icon: pixmap() is asked at a device
// pixel ratio of 1 because the calling QIcon has already applied the ratio.
class DeferredIconEngine final : public QIconEngine {
public:
    explicit DeferredIconEngine(std::shared_ptr<DeferredState> state) : state_(std::move(state)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        state_->Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return state_->Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return state_->Icon().pixmap(size, 1.0, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return state_->Icon().availableSizes(mode, state);
    }
    // Before the icon is made this answers not null, so asking isNull never builds the icon.
    bool isNull() override { return state_->Made() && state_->icon.isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    // The clone shares state_, so the icon is built once for the original and all its copies.
    QIconEngine* clone() const override { return new DeferredIconEngine(state_); }

private:
    std::shared_ptr<DeferredState> state_;
};

// The pictures drawn so far, by size, and the whole icon once anything more is asked.
struct SizedState {
    std::vector<int> sizes;
    std::function<QImage(int)> draw;
    std::map<int, QPixmap> drawn;
    QIcon icon;
    bool whole = false;

    // Each size is drawn at most once and kept in drawn, for both exact requests and the whole
    // icon.
    const QPixmap& Picture(int size)
    {
        auto it = drawn.find(size);
        if (it == drawn.end())
            it = drawn.emplace(size, QPixmap::fromImage(draw(size))).first;
        return it->second;
    }
    const QIcon& Icon()
    {
        if (!whole) {
            // Sizes already drawn for exact requests are reused, so only the rest are drawn here.
            for (const int size : sizes)
                icon.addPixmap(Picture(size));
            whole = true;
        }
        return icon;
    }
    // A request the whole icon would answer with one picture as it stands.
    bool Exact(const QSize& size, QIcon::Mode mode, QIcon::State state) const
    {
        // With sizes {16,32}, a 32x32 Normal/Off request draws only the 32 picture. A 24x24
        // request or a Selected one builds the whole icon, drawing 16 as well. Once whole is set,
        // every request goes through the icon.
        return !whole && mode == QIcon::Normal && state == QIcon::Off && size.width() == size.height()
               && std::find(sizes.begin(), sizes.end(), size.width()) != sizes.end();
    }
};

class SizedIconEngine final : public QIconEngine {
public:
    explicit SizedIconEngine(std::shared_ptr<SizedState> state) : state_(std::move(state)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        state_->Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // An exact request is answered with its own size, without drawing anything.
        return state_->Exact(size, mode, state) ? size : state_->Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (state_->Exact(size, mode, state))
            return state_->Picture(size.width());
        return state_->Icon().pixmap(size, 1.0, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return state_->Icon().availableSizes(mode, state);
    }
    // Decided from the size list alone, so isNull draws nothing.
    bool isNull() override { return state_->sizes.empty(); }
    QString key() const override { return QStringLiteral("SizedIconEngine"); }
    QIconEngine* clone() const override { return new SizedIconEngine(state_); }

private:
    std::shared_ptr<SizedState> state_;
};

}  // namespace

QIcon SizedPictureIcon(std::vector<int> sizes, std::function<QImage(int size)> draw)
{
    auto state = std::make_shared<SizedState>();
    state->sizes = std::move(sizes);
    state->draw = std::move(draw);
    return QIcon(new SizedIconEngine(std::move(state)));
}

QIcon DeferredIcon(std::function<QIcon()> make)
{
    auto state = std::make_shared<DeferredState>();
    state->make = std::move(make);
    return QIcon(new DeferredIconEngine(std::move(state)));
}

QIcon ListIcon(const TBitmapList& list, int index, int selectedIndex)
{
    // A null icon comes back only when both indexes are out of range. One valid index is enough,
    // and the other just contributes no picture.
    if (!list.IsValidIndex(index) && !list.IsValidIndex(selectedIndex))
        return {};
    // The list is read when the icon is first used, not here: a Replace before then shows the new
    // picture. Through the QPointer, a list destroyed by then gives an empty icon.
    return DeferredIcon([list = QPointer<const TBitmapList>(&list), index, selectedIndex] {
        QIcon icon;
        if (!list)
            return icon;
        const QImage normal = list->DrawImage(index);
        if (!normal.isNull())
            icon.addPixmap(QPixmap::fromImage(normal), QIcon::Normal);
        const QImage selected = list->DrawImage(selectedIndex);
        if (!selected.isNull())
            icon.addPixmap(QPixmap::fromImage(selected), QIcon::Selected);
        return icon;
    });
}

}  // namespace desktop::components
