/*
 * Tests TBitmapList, an indexed list of pictures that may each carry a transparent colour, and
 * TDragImageList, which hands a chosen picture and hot spot to a QDrag. The list is driven through
 * edits that are checked against expected widths and against a count of Changed signals. Pictures
 * are drawn with their key colour left out, both at their own size and stretched. Pictures given
 * as drawing functions must be drawn lazily and only once, either on request or ahead of time on
 * other threads through DrawAhead. A helper process checks that ending a program during such a
 * drawing exits normally.
 */
#include <gtest/gtest.h>

#include <QDrag>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QProcess>

#include <filesystem>
#include <future>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "desktop/components/BitmapList.h"
#include "desktop/components/DragImageList.h"

using namespace desktop::components;
using platform::vcl::clFuchsia;
using platform::vcl::clNone;

namespace {

// A picture of one colour whose size tells the pictures apart.
QImage Picture(int width, QColor colour = Qt::red)
{
    // Format_RGB32 has no alpha channel, so any transparency seen later can only come from the
    // list's keying, never from the source image.
    QImage image(width, 8, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Reads each entry through Bitmap(i) in index order, so a list holding widths 3, 1, 2 yields {3,
// 1, 2} and one comparison checks both order and content.
std::vector<int> Widths(const TBitmapList& list)
{
    std::vector<int> widths;
    for (int i = 0; i < list.Count(); ++i)
        widths.push_back(list.Bitmap(i).width());
    return widths;
}

}  // namespace

TEST(BitmapList, EditsKeepTheOrderAndRefuseIndexesOutOfRange)
{
    TBitmapList list;
    int changes = 0;
    QObject::connect(&list, &TBitmapList::Changed, [&] { ++changes; });

    // Each step names an edit, the result it must return and the widths left afterwards; a refused
    // edit must leave the previous widths untouched. Insert accepts Count as an index but not
    // Count + 2, and Move refuses a target equal to Count. Worked example: "move 0 to 3" on {3, 6,
    // 2, 4} takes out the 3 and reinserts it at index 3, giving {6, 2, 4, 3}.
    const struct {
        const char* what;
        std::function<bool()> edit;
        bool result;
        std::vector<int> widths;
    } steps[] = {
        {"add", [&] { return list.Add(Picture(1)) == 0; }, true, {1}},
        {"add", [&] { return list.Add(Picture(2)) == 1; }, true, {1, 2}},
        {"insert at 0", [&] { return list.Insert(0, Picture(3)); }, true, {3, 1, 2}},
        {"insert at end", [&] { return list.Insert(3, Picture(4)); }, true, {3, 1, 2, 4}},
        {"insert past end", [&] { return list.Insert(5, Picture(5)); }, false, {3, 1, 2, 4}},
        {"replace 1", [&] { return list.Replace(1, Picture(6)); }, true, {3, 6, 2, 4}},
        {"replace -1", [&] { return list.Replace(-1, Picture(7)); }, false, {3, 6, 2, 4}},
        {"move 0 to 3", [&] { return list.Move(0, 3); }, true, {6, 2, 4, 3}},
        {"move 3 to 0", [&] { return list.Move(3, 0); }, true, {3, 6, 2, 4}},
        {"move to 4", [&] { return list.Move(0, 4); }, false, {3, 6, 2, 4}},
        {"delete 1", [&] { return list.Delete(1); }, true, {3, 2, 4}},
        {"delete 3", [&] { return list.Delete(3); }, false, {3, 2, 4}},
        {"clear", [&] { list.Clear(); return true; }, true, {}},
    };
    // One change is expected per accepted step, so Changed must fire exactly once for each
    // successful edit and never for a refused one; Clear counts as one.
    int expectedChanges = 0;
    for (const auto& s : steps) {
        EXPECT_EQ(s.edit(), s.result) << s.what;
        EXPECT_EQ(Widths(list), s.widths) << s.what;
        expectedChanges += s.result ? 1 : 0;
        EXPECT_EQ(changes, expectedChanges) << s.what << ": a change is announced exactly when it happens";
    }
    // After Clear, index 0 is out of range: Bitmap gives a null image and TransparentColor gives
    // clNone rather than failing.
    EXPECT_TRUE(list.Bitmap(0).isNull());
    EXPECT_EQ(list.TransparentColor(0), clNone);
}

TEST(BitmapList, DrawsTheTransparentColourAsNothing)
{
    // Left column magenta, right column red.
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Only column x = 0 is magenta; column x = 1 stays red.
    picture.setPixelColor(0, 0, QColor(255, 0, 255));
    picture.setPixelColor(0, 1, QColor(255, 0, 255));

    TBitmapList list;
    list.Add(picture);             // opaque
    // The same picture is added twice, once without a key and once with clFuchsia, so only the
    // second entry turns its magenta pixels to alpha 0 while red keeps alpha 255.
    list.Add(picture, clFuchsia);  // magenta left out
    EXPECT_EQ(list.DrawImage(0).pixelColor(0, 0).alpha(), 255);
    EXPECT_EQ(list.DrawImage(1).pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(list.DrawImage(1).pixelColor(1, 0), QColor(Qt::red));

    // Rekeying entry 0 to red flips which column vanishes: the red right column goes to alpha 0
    // and the magenta left column now shows.
    EXPECT_TRUE(list.SetTransparentColor(0, 0x0000FF));  // red, as 0x00BBGGRR
    EXPECT_EQ(list.DrawImage(0).pixelColor(1, 1).alpha(), 0);
    EXPECT_EQ(list.DrawImage(0).pixelColor(0, 1), QColor(255, 0, 255));

    // Stretched to 20 x 20 with hard edges: the left half stays the ground.
    QImage canvas(20, 20, QImage::Format_RGB32);
    canvas.fill(Qt::blue);
    {
        QPainter painter(&canvas);
        // The 2 x 2 picture stretched to 20 x 20 turns each source pixel into a 10 x 10 block, so
        // x = 9 lies in the keyed magenta block (blue shows) and x = 10 in the red one, with no
        // blending at the seam.
        list.StretchDraw(painter, QRect(0, 0, 20, 20), 1);
        // Entry 0 is now keyed on red, so at (0, 18) its magenta pixel is painted and at (1, 18)
        // the red one is skipped, leaving blue.
        list.Draw(painter, QPoint(0, 18), 0);  // own size: magenta drawn, red left out
        // Index 5 is out of range; the checks below prove it painted nothing over the earlier
        // draws.
        list.StretchDraw(painter, QRect(0, 0, 20, 20), 5);  // out of range: nothing
    }
    EXPECT_EQ(canvas.pixelColor(9, 5), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(10, 5), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(0, 18), QColor(255, 0, 255));
    EXPECT_EQ(canvas.pixelColor(1, 18), QColor(Qt::blue));
}

TEST(BitmapList, APictureDrawnInCodeIsDrawnOnceWhenFirstAskedFor)
{
    TBitmapList list;
    std::vector<int> drawn;
    list.Add(Picture(1));
    // Both drawing functions record their width when called, which lets the test see which entries
    // were drawn and how often.
    for (int width : {2, 3})
        list.AddDrawn([&drawn, width] {
            drawn.push_back(width);
            return Picture(width, QColor(255, 0, 255));
        }, clFuchsia);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_TRUE(drawn.empty()) << "nothing is drawn before it is asked for";

    // DrawImage(2) triggers the drawing; Bitmap(2) then reuses the stored result, so drawn holds a
    // single 3.
    EXPECT_EQ(list.DrawImage(2).pixelColor(0, 0).alpha(), 0) << "its transparent colour holds";
    EXPECT_EQ(list.Bitmap(2).width(), 3);
    EXPECT_EQ(drawn, std::vector<int>{3}) << "only the picture asked for, and once";

    // Moved, it keeps its drawing; replaced, the drawing is not made any more.
    EXPECT_TRUE(list.Move(1, 0));
    EXPECT_TRUE(list.Replace(0, Picture(7)));
    EXPECT_EQ(Widths(list), (std::vector<int>{7, 1, 3}));
    EXPECT_EQ(drawn, std::vector<int>{3});
}

TEST(BitmapList, PicturesDrawnAheadOnAnotherThreadAreTheSameAndDrawnOnce)
{
    // A picture with text, antialiased shapes and a gradient, as the section pictures have.
    const auto drawing = [](int n) {
        // Premultiplied ARGB with a gradient, antialiased shapes and text, so any difference
        // between drawing on a worker thread and drawing here shows up in QImage's exact pixel
        // comparison.
        QImage image(103, 81, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient ground(0, 0, 0, 81);
        ground.setColorAt(0, QColor(0xF3, 0xF6, 0xF9));
        ground.setColorAt(1, QColor(0xDC, 0xE3, 0xEA));
        p.fillRect(image.rect(), ground);
        p.setBrush(QColor(0x0E, 0x7C, 0x86));
        p.drawEllipse(QPointF(50, 25), 14.5, 11.5);
        QFont font("DejaVu Sans");
        font.setPixelSize(11);
        font.setBold(n % 2 == 1);
        p.setFont(font);
        p.drawText(QRectF(25, 46, 75, 32), Qt::AlignHCenter | Qt::TextWordWrap, QString("Section %1 of the list").arg(n));
        return image;
    };
    TBitmapList list;
    std::mutex guard;
    std::vector<std::pair<int, std::thread::id>> drawn;
    // Each drawing records its index and thread id under guard, because DrawAhead may run these
    // functions on other threads while the test thread reads.
    for (int n = 0; n < 4; ++n)
        list.AddDrawn([&, n] {
            const std::lock_guard<std::mutex> lock(guard);
            drawn.emplace_back(n, std::this_thread::get_id());
            return drawing(n);
        });
    // Index 7 is out of range and must be ignored; the other three must be drawn in the order
    // given, off this thread, as the checks at the end confirm.
    list.DrawAhead({2, 0, 1, 7});
    // Asked for at once: waits for the drawing that was started.
    EXPECT_EQ(list.Bitmap(1), drawing(1));
    EXPECT_EQ(list.Bitmap(2), drawing(2));
    EXPECT_EQ(list.Bitmap(0), drawing(0));
    // One not drawn ahead is drawn when asked for, here.
    EXPECT_EQ(list.Bitmap(3), drawing(3));
    EXPECT_EQ(list.Bitmap(1), drawing(1));
    // The lock makes reading drawn safe against any writes still in flight from other threads.
    const std::lock_guard<std::mutex> lock(guard);
    ASSERT_EQ(drawn.size(), 4u) << "each picture drawn once";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(drawn[static_cast<size_t>(i)].first, std::vector<int>({2, 0, 1})[static_cast<size_t>(i)]);
        EXPECT_NE(drawn[static_cast<size_t>(i)].second, std::this_thread::get_id());
    }
    EXPECT_EQ(drawn[3], std::make_pair(3, std::this_thread::get_id()));
}

TEST(BitmapList, APictureReplacedWhileDrawnAheadKeepsTheReplacement)
{
    TBitmapList list;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The drawing blocks until the promise is set, so it is certain to still be running when
    // Replace arrives.
    list.AddDrawn([released] {
        released.wait();
        return Picture(5);
    });
    list.DrawAhead({0});
    // The replacement lands while the ahead drawing is stuck; once released, its late width-5
    // result must not overwrite the width-9 replacement.
    EXPECT_TRUE(list.Replace(0, Picture(9)));
    release.set_value();
    EXPECT_EQ(list.Bitmap(0).width(), 9);
}

// A program that ends while a picture with text is still drawn ahead ends
// cleanly: the drawing is waited for before the font database goes.
TEST(BitmapList, AProgramEndingWhileAPictureIsDrawnAheadWaitsForIt)
{
    // The helper is found in the same directory as the running test binary, through the Linux
    // /proc/self/exe link.
    const std::string helper =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "draw_ahead_exit_helper").string();
    // Three runs; each must finish within 60 s, exit normally and return code 0, and the process
    // output is printed on failure.
    for (int run = 0; run < 3; ++run) {
        QProcess process;
        process.start(QString::fromStdString(helper), {});
        ASSERT_TRUE(process.waitForFinished(60000)) << "run " << run;
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "run " << run << ": " << process.readAll().toStdString();
        EXPECT_EQ(process.exitCode(), 0) << "run " << run;
    }
}

TEST(DragImageList, GivesTheDragTheChosenPictureAndHotSpot)
{
    TDragImageList images;
    QObject source;
    QDrag drag(&source);
    // Without a chosen image ApplyTo reports false, and SetDragImage refuses index 0 while the
    // list is empty.
    EXPECT_FALSE(images.ApplyTo(drag)) << "no drag image chosen";
    EXPECT_FALSE(images.SetDragImage(0, 1, 1)) << "the list is empty";

    QImage picture(48, 32, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 255));
    picture.setPixelColor(10, 10, Qt::green);
    images.SetWidth(picture.width());
    images.SetHeight(picture.height());
    // AddMasked keys out magenta, so the corner of the shown pixmap has alpha 0 while the single
    // green pixel at (10, 10) survives.
    const int index = images.AddMasked(picture, clFuchsia);
    ASSERT_TRUE(images.SetDragImage(index, 7, 9));
    ASSERT_TRUE(images.ApplyTo(drag));
    // The hot spot given to SetDragImage reaches the drag unchanged, and the pixmap keeps the 48 x
    // 32 size set by SetWidth and SetHeight.
    EXPECT_EQ(drag.hotSpot(), QPoint(7, 9));
    const QImage shown = drag.pixmap().toImage();
    EXPECT_EQ(shown.size(), QSize(48, 32));
    EXPECT_EQ(shown.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::green));
}
