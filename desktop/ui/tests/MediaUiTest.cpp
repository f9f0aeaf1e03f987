// The video-frame chooser of the spill view, driven as a user drives it, over
// a real store and videos made by the test; the scrap-sheet viewer, the clip
// viewer (through the player's position) and the clipboard selection.
#include <gtest/gtest.h>

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMediaPlayer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "desktop/components/BitmapList.h"
#include "desktop/components/StringGrid.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/JpegFile.h"
#include "desktop/store/MediaPreviewQueue.h"
#include "desktop/store/ScrapSheet.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/views/VideoFramePicker.h"
#include "desktop/ui/viewers/ClipSelection.h"
#include "desktop/ui/viewers/OurViewer.h"
#include "desktop/ui/viewers/ScrapSheetViewer.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/views/SpillPage.h"
#include "platform/vcl/Dialogs.h"
#include "tests/support/TestSupport.h"

#include "desktop/ui/tests/ClipPlayerLeakTraces.h"
#include "desktop/modules/Modules.h"
#include "desktop/store/FrameGrabber.h"
#include "desktop/store/FrameGrabberModule.h"
#include "tests/support/VideoMaker.h"
#include "tests/support/Wait.h"

namespace fs = std::filesystem;
using desktop::components::TStringGrid;
using kelvo::test::FilesIn;
using kelvo::test::FrameGrey;
using kelvo::test::MakeVideo;
using kelvo::test::VideoKind;
using kelvo::test::WaitUntil;

namespace {

// Reads the grey level of the centre pixel only, so a flat frame can be compared with FrameGrey
// within a tolerance.
int MiddleGrey(const QImage& picture) { return qGray(picture.pixel(picture.width() / 2, picture.height() / 2)); }

// ----- The video-frame chooser -----

class VideoFramePickerTest : public ::testing::Test {
protected:
    // The fixture's members are built before SetUp runs, so the folders and settings here are set
    // after the page already exists.
    void SetUp() override
    {
        // The path ends with a slash because file names are appended to it directly.
        store.Desk().FilesInSystemFolder = store.Root() + "/Data/Files in System/";
        fs::create_directories(store.Desk().FilesInSystemFolder);
        // The thumbnails folder must exist before any thumbnail is written, and the tests list its
        // files to prove nothing stray is left there.
        fs::create_directories(store.Desk().ThumbnailsFolder);
        ne = store.AddNE("Films", 1, 0);
        ASSERT_TRUE(MakeVideo(store.Desk().FilesInSystemFolder + "ten.avi", VideoKind::Avi, 10));
        store.Desk().SettingVars.SpillVideoDepth = 0;
        // The page is shown so that isVisible on its buttons, lists and labels can report true.
        page.resize(900, 600);
        page.show();
    }

    // Puts SettingVars back to a default-built TSettingValues, undoing SpillVideoDepth or any
    // other setting a test changed.
    void TearDown() override { store.Desk().SettingVars = TSettingValues{}; }

    // Puts a tile on line 1's file list as its current row.
    void ShowTile(int tileId, const QString& fileType)
    {
        // A tileId of 0 leaves column 0 empty, which the no-tile test relies on; columns 14 and 15
        // start at 137 and 200 so a test can see them replaced by the thumbnail's width and
        // height.
        TStringGrid* list = page.Lines[0].FileList;
        list->SetRowCount(2);
        list->SetCells(0, 1, tileId ? QString::number(tileId) : QString());
        list->SetCells(3, 1, fileType);
        list->SetCells(14, 1, "137");
        list->SetCells(15, 1, "200");
        list->SetRow(1);
        page.CurrentSpillLine = 1;
    }

    TVideoFramePicker& Picker() { return *page.VideoFramePicker; }

    // The fill counts as done only when neither the chooser nor the queue still reports filling.
    bool WaitForFill()
    {
        return WaitUntil([&] { return !Picker().Filling() && !queue.Filling(); });
    }

    // visualItemRect gives viewport coordinates, so the click goes to the list's viewport at the
    // item's centre.
    void ClickItem(int row)
    {
        QListWidget* list = Picker().VideoPickerList;
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // Members are built in declaration order: the store first, then the queue, views and page that
    // take its desk.
    StoreFixture store;
    // The thumbnails folder is given as a function, so the queue reads the folder's value each
    // time it needs it.
    TMediaPreviewQueue queue{[this] { return store.Desk().ThumbnailsFolder; }, {}};
    TDeskViews views{store.Desk()};
    views::TSpillPage page{store.Desk(), views, queue};
    // Set in SetUp to the "Films" entry that every tile is added under.
    int ne = 0;
};

TEST_F(VideoFramePickerTest, ChosenFrameBecomesTheTilesThumbnail)
{
    const int tile = store.AddTile(ne, "ten.avi", 0, 1, ftVideo);
    ShowTile(tile, "5");
    // Counts each TileThumbnailChanged the queue sends, with the tile ID as its first argument.
    QSignalSpy changed(&queue, &TMediaPreviewQueue::TileThumbnailChanged);
    page.ChangeVideoFrame->trigger();
    // The chooser is page 2 of the spill notebook; Select brings the notebook back to page 0.
    EXPECT_EQ(page._SpillNotebook->currentWidget(), &Picker());
    EXPECT_EQ(page._SpillNotebook->currentIndex(), 2);
    // While the frames load, the commands that would start another fill are off.
    EXPECT_TRUE(Picker().Filling());
    EXPECT_FALSE(page.ChangeVideoFrame->isEnabled());
    EXPECT_FALSE(page.ChangeVideoFrame3->isEnabled());
    EXPECT_TRUE(Picker().VideoFrameCancelButton->isVisible());
    EXPECT_FALSE(Picker().VideoFrameSelectButton->isVisible());
    ASSERT_TRUE(WaitForFill());

    EXPECT_TRUE(page.ChangeVideoFrame->isEnabled());
    EXPECT_TRUE(Picker().VideoPickerList->isVisible());
    EXPECT_FALSE(Picker().VideoFrameProgress->isVisible());
    // Ten frames give nine items labelled 1 to 9: item i shows i + 1, so the item clicked at index
    // 2 is "3" and its thumbnail matches FrameGrey(3).
    ASSERT_EQ(Picker().VideoPickerList->count(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Picker().VideoPickerList->item(i)->text(), QString::number(i + 1));
    EXPECT_EQ(Picker().VideoPickerList->property("Tag").toInt(), 64);
    EXPECT_EQ(Picker().VideoImageList->Count(), 9);
    // Frame 0 is never shown, and no frame file is left behind.
    EXPECT_NEAR(MiddleGrey(Picker().VideoImageList->Bitmap(0)), FrameGrey(1), 6);
    EXPECT_TRUE(FilesIn(store.Desk().ThumbnailsFolder).empty());

    // Select is visible once the fill ends but stays disabled until an item is chosen.
    ASSERT_TRUE(Picker().VideoFrameSelectButton->isVisible());
    EXPECT_FALSE(Picker().VideoFrameSelectButton->isEnabled());
    ClickItem(2);
    EXPECT_EQ(Picker().VideoPickerList->currentItem()->text(), "3");
    ASSERT_TRUE(Picker().VideoFrameSelectButton->isEnabled());
    QTest::mouseClick(Picker().VideoFrameSelectButton, Qt::LeftButton);

    const QImage thumbnail = LoadJpegFile(store.Desk().ThumbnailsFolder + std::to_string(tile) + ".jpg");
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_EQ(thumbnail.size(), QSize(200, 150));
    EXPECT_NEAR(MiddleGrey(thumbnail), FrameGrey(3), 8);
    // Exactly one change is announced, for this tile.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), tile);
    EXPECT_EQ(page._SpillNotebook->currentIndex(), 0);
    // The line's row takes the new thumbnail's size.
    EXPECT_EQ(page.Lines[0].FileList->Cells(14, 1), "200");
    EXPECT_EQ(page.Lines[0].FileList->Cells(15, 1), "150");
}

// A video tile without a thumbnail gets one from its first frame, made off the
// window's thread; every list row of that tile takes its size, other rows keep theirs.
TEST_F(VideoFramePickerTest, VideoTileThumbnailReachesTheSpillLines)
{
    // The 96 by 160 video gives a 120 by 200 thumbnail, the same 3:5 proportion.
    ASSERT_TRUE(MakeVideo(store.Desk().FilesInSystemFolder + "tall.mpg", VideoKind::Mpeg, 5, 96, 160));
    const int tile = store.AddTile(ne, "tall.mpg", 0, 1, ftVideo);
    const int other = store.AddTile(ne, "ten.avi", 0, 2, ftVideo);
    ShowTile(tile, "5");
    const auto addRow = [&](TStringGrid* list, int tileId) {
        const int row = std::max(list->RowCount(), 2);
        list->SetRowCount(row + 1);
        list->SetCells(0, row, QString::number(tileId));
        list->SetCells(14, row, "137");
        list->SetCells(15, row, "200");
        return row;
    };
    const int stackRow = addRow(page.Lines[2].StackList, tile);
    const int openStackRow = addRow(page.SpillGridFileList6, tile);
    const int otherRow = addRow(page.Lines[0].FileList, other);
    QSignalSpy changed(&queue, &TMediaPreviewQueue::TileThumbnailChanged);

    // The thumbnail is made off the window's thread, so the test waits for the change signal
    // before reading the file.
    queue.MakeVideoThumbnail(tile, store.Desk().FilesInSystemFolder + "tall.mpg");
    ASSERT_TRUE(WaitUntil([&] { return changed.count() == 1; }));
    const QImage thumbnail = LoadJpegFile(store.Desk().ThumbnailsFolder + std::to_string(tile) + ".jpg");
    ASSERT_EQ(thumbnail.size(), QSize(120, 200));
    EXPECT_NEAR(MiddleGrey(thumbnail), FrameGrey(1), 8);
    for (auto [list, row] : {std::pair{page.Lines[0].FileList, 1}, std::pair{page.Lines[2].StackList, stackRow},
                             std::pair{page.SpillGridFileList6, openStackRow}}) {
        SCOPED_TRACE(list->objectName().toStdString());
        EXPECT_EQ(list->Cells(14, row), "120");
        EXPECT_EQ(list->Cells(15, row), "200");
    }
    // The other tile's row keeps its starting width of 137.
    EXPECT_EQ(page.Lines[0].FileList->Cells(14, otherRow), "137");
    // Only the frame file's own thumbnail is left in the folder.
    EXPECT_EQ(FilesIn(store.Desk().ThumbnailsFolder), std::vector<std::string>{std::to_string(tile) + ".jpg"});
}

TEST_F(VideoFramePickerTest, RowWithoutATileAsksForOne)
{
    // Dialog texts are recorded instead of shown, so the message can be compared.
    platform::vcl::RecordingDialogs dialogs;
    ShowTile(0, "");
    page.ChangeVideoFrame->trigger();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Select a Tile first"});
    // The chooser never opens: the notebook stays on page 0 and no fill starts.
    EXPECT_EQ(page._SpillNotebook->currentIndex(), 0);
    EXPECT_FALSE(Picker().Filling());
    // The stack grid's item acts on the stack's own list, which is empty here.
    page.ChangeVideoFrame3->trigger();
    // The stack grid's item asks too, giving a second text.
    EXPECT_EQ(dialogs.texts().size(), 2u);
}

TEST_F(VideoFramePickerTest, VideoThatGivesNoFrameLeavesAnEmptyChooser)
{
    // Three sources that yield no frame: an AVI copied under an .MPA name, a file that does not
    // exist, and a text file named .mpg.
    fs::copy_file(store.Desk().FilesInSystemFolder + "ten.avi", store.Desk().FilesInSystemFolder + "ten.MPA");
    std::ofstream(store.Desk().FilesInSystemFolder + "junk.mpg") << "no video here";
    for (const char* name : {"ten.MPA", "gone.avi", "junk.mpg"}) {
        SCOPED_TRACE(name);
        // Each pass puts a new tile in the same row 1 and fills the same chooser again.
        ShowTile(store.AddTile(ne, name, 0, 1, ftVideo), "5");
        page.ChangeVideoFrame->trigger();
        ASSERT_TRUE(WaitForFill());
        EXPECT_EQ(Picker().VideoPickerList->count(), 0);
        EXPECT_EQ(Picker().VideoImageList->Count(), 0);
        EXPECT_EQ(Picker().VideoPickerList->property("Tag").toInt(), 16);
        EXPECT_TRUE(Picker().VideoFrameSelectButton->isVisible());
        EXPECT_FALSE(Picker().VideoFrameSelectButton->isEnabled());
        // "Select" with nothing chosen writes nothing.
        QTest::mouseClick(Picker().VideoFrameSelectButton, Qt::LeftButton);
        EXPECT_TRUE(FilesIn(store.Desk().ThumbnailsFolder).empty());
    }
}

TEST_F(VideoFramePickerTest, WithoutTheVideoModuleTheChooserSaysWhyItIsEmpty)
{
    const int tile = store.AddTile(ne, "ten.avi", 0, 1, ftVideo);
    ShowTile(tile, "5");
    // The loader looks for a module that is not there, as in an install without the video module.
    SetFrameGrabberModule("kelvo_no_video_module");
    page.ChangeVideoFrame->trigger();
    const bool filled = WaitForFill();
    // The real module is put back before any ASSERT, so an early return cannot leave the missing
    // module in place for later tests.
    SetFrameGrabberModule(kFrameGrabberModule);
    ASSERT_TRUE(filled);
    EXPECT_EQ(Picker().VideoPickerList->count(), 0);
    EXPECT_FALSE(Picker().VideoFrameSelectButton->isEnabled());
    ASSERT_TRUE(Picker().VideoFrameProblem->isVisible());
    const QString said = Picker().VideoFrameProblem->text();
    // The reason names the module's file under the modules folder and ends with the loader's own
    // reason.
    EXPECT_TRUE(said.startsWith("Video frames cannot be read: the module ")) << said.toStdString();
    EXPECT_TRUE(said.contains("/modules/" + kelvo::modules::ModuleFileName("kelvo_no_video_module") + " could not be loaded: "))
        << said.toStdString();

    // With the module the same tile fills the chooser, and the reason is gone.
    page.ChangeVideoFrame->trigger();
    ASSERT_TRUE(WaitForFill());
    EXPECT_GT(Picker().VideoPickerList->count(), 0);
    EXPECT_FALSE(Picker().VideoFrameProblem->isVisible());
}

TEST_F(VideoFramePickerTest, CancelStopsTheFill)
{
    ASSERT_TRUE(MakeVideo(store.Desk().FilesInSystemFolder + "long.avi", VideoKind::Avi, 150, 320, 240));
    // A 150-frame video and a depth of 5 make the fill long enough for Cancel to land while it
    // runs.
    store.Desk().SettingVars.SpillVideoDepth = 5;
    ShowTile(store.AddTile(ne, "long.avi", 0, 1, ftVideo), "5");
    // Cancel is clicked from the handler for frame number 1; the page is the connection's context,
    // so the handler goes with the page.
    QObject::connect(&queue, &TMediaPreviewQueue::FrameLoaded, &page, [&](const QImage&, int number) {
        if (number == 1)
            QTest::mouseClick(Picker().VideoFrameCancelButton, Qt::LeftButton);
    });
    page.ChangeVideoFrame->trigger();
    ASSERT_TRUE(WaitForFill());
    EXPECT_GE(Picker().VideoPickerList->count(), 1);
    // Fewer than 149, the count one item per frame after frame 0 would give, so the fill stopped
    // early.
    EXPECT_LT(Picker().VideoPickerList->count(), 149);
    EXPECT_TRUE(page.ChangeVideoFrame->isEnabled());
    EXPECT_FALSE(Picker().VideoFrameCancelButton->isVisible());
    // Cancelling leaves no frame files in the thumbnails folder.
    EXPECT_TRUE(FilesIn(store.Desk().ThumbnailsFolder).empty());
}

// ----- The scrap-sheet viewer -----

QImage Picture(int width, int height, QRgb colour)
{
    // A picture of one colour in 32-bit RGB; sizes and colours tell the sheet's pictures apart.
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// The viewer gets a callback that records the tile IDs it opens, so a double click is checked
// without a desktop.
class ScrapSheetViewerTest : public ::testing::Test {
protected:
    // Uses EXPECT rather than ASSERT, since ASSERT can only be used in a function returning void.
    std::string Sheet(const std::vector<TScrapPicture>& pictures)
    {
        const std::string file = (temp / "sheet.bml").string();
        EXPECT_TRUE(SaveScrapSheet(pictures, file));
        return file;
    }

    kelvo::test::TempDir temp;
    std::vector<int> opened;
    // temp and opened are declared first, so they exist when the viewer is built and outlive it.
    TScrapSheetViewer viewer{[this](int tileId) { opened.push_back(tileId); }};
};

TEST_F(ScrapSheetViewerTest, SheetOfThreeShowsTheSecondAndThirdAndOpensTheirTiles)
{
    // Only the second and third pictures are listed, with descriptions "102" and "103".
    ASSERT_TRUE(viewer.OpenScrapSheet(Sheet({{Picture(120, 200, 0xFF0000), "101"},
                                            {Picture(80, 50, 0x00FF00), "102"},
                                            {Picture(60, 70, 0x0000FF), "103"}})));
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(viewer.windowTitle(), "Scrap Sheet Viewer");
    EXPECT_EQ(viewer.StatusBar1->text(), "   Double click an image to open the source");
    ASSERT_EQ(viewer.TempList->Count(), 2);
    EXPECT_EQ(viewer.Descriptions(), (std::vector<std::string>{"102", "103"}));
    // Each row takes its picture's height, 50 and 70, and the column takes the widest listed
    // picture, 80 of 80 and 60; the 120-wide first picture does not count.
    EXPECT_EQ(viewer.ScrapImages->RowCount(), 2);
    EXPECT_EQ(viewer.ScrapImages->RowHeights(0), 50);
    EXPECT_EQ(viewer.ScrapImages->RowHeights(1), 70);
    EXPECT_EQ(viewer.ScrapImages->ColWidths(0), 80);
    EXPECT_EQ(viewer.width(), 110);
    EXPECT_EQ(viewer.pos(), QPoint(0, 0));
    EXPECT_EQ(viewer.ScrapImages->Row(), 0);
    // The pictures are drawn in their rows.
    const QImage shown = viewer.ScrapImages->viewport()->grab().toImage();
    const QRect second = viewer.ScrapImages->CellRect(0, 1);
    // Cell (0, 1) is the second row, so it shows the third picture, blue, checked five pixels
    // inside its corner.
    EXPECT_EQ(QColor(shown.pixel(second.topLeft() + QPoint(5, 5))), QColor(0, 0, 255));

    QTest::mouseDClick(viewer.ScrapImages->viewport(), Qt::LeftButton, {},
                       viewer.ScrapImages->CellRect(0, 0).center());
    // Row 0 holds "102", the first listed picture.
    EXPECT_EQ(opened, std::vector<int>{102});
}

TEST_F(ScrapSheetViewerTest, SheetOfOnePictureShowsItAndOnlyNumbersOpen)
{
    // The description is not a number, so the double click opens no tile.
    ASSERT_TRUE(viewer.OpenScrapSheet(Sheet({{Picture(40, 30, 0x00FF00), "not a tile"}})));
    ASSERT_EQ(viewer.TempList->Count(), 1);
    EXPECT_EQ(viewer.width(), 100);  // the window's least width
    QTest::mouseDClick(viewer.ScrapImages->viewport(), Qt::LeftButton, {},
                       viewer.ScrapImages->CellRect(0, 0).center());
    EXPECT_TRUE(opened.empty());
}

TEST_F(ScrapSheetViewerTest, SheetWiderThanTheScreenTakesTheScreensWidth)
{
    const int screenWidth = viewer.screen()->geometry().width();
    // The window starts at x 50 so the test can see it moved back to 0.
    viewer.move(50, 0);
    ASSERT_TRUE(viewer.OpenScrapSheet(Sheet({{Picture(10, 10, 0), "1"}, {Picture(screenWidth + 200, 40, 0), "2"}})));
    // A picture wider than the screen makes the window exactly the screen's width, placed at the
    // left edge.
    EXPECT_EQ(viewer.width(), screenWidth);
    EXPECT_EQ(viewer.x(), 0);
}

TEST_F(ScrapSheetViewerTest, DamagedSheetIsRefusedWithItsName)
{
    platform::vcl::RecordingDialogs dialogs;
    const std::string file = (temp / "broken.bml").string();
    // The file starts with the sheet's header text and then holds nothing that parses.
    std::ofstream(file) << "LMDBML30 and then nothing that fits";
    EXPECT_FALSE(viewer.OpenScrapSheet(file));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Not a valid Scrap Sheet file:\r" + file});
    // A refused sheet leaves the viewer hidden.
    EXPECT_FALSE(viewer.isVisible());
}

// ----- The clip viewer -----

class OurViewerTest : public ::testing::Test {
protected:
    // A 75-frame clip whose file name holds a space.
    void SetUp() override { ASSERT_TRUE(MakeVideo(clip, VideoKind::Avi, 75)); }

    // Plays the clip and records the positions seen while it played.
    void Play(double start, double end)
    {
        // The clip is set before show; the player is made later, so the wait checks for it first.
        viewer.SetClip(clip, start, end);
        viewer.show();
        ASSERT_TRUE(WaitUntil([&] { return viewer.Player() != nullptr; }));
        // The handler is connected only on the first Play of a test, so a second Play adds no
        // second handler.
        if (!watching_.exchange(true))
            QObject::connect(viewer.Player(), &QMediaPlayer::positionChanged, &viewer, [this](qint64 position) {
            // Positions reported while not playing are left out.
            if (viewer.Player()->playbackState() == QMediaPlayer::PlayingState)
                positions.push_back(position);
        });
        // If playback never starts, the player's error text is printed.
        ASSERT_TRUE(WaitUntil([&] { return viewer.Player()->playbackState() == QMediaPlayer::PlayingState; }))
            << viewer.Player()->errorString().toStdString();
    }

    kelvo::test::TempDir temp;
    std::string clip = (temp / "three seconds.avi").string();
    TOurViewer viewer;
    std::vector<qint64> positions;
    std::atomic<bool> watching_{false};
};

TEST_F(OurViewerTest, PlaysFromTheStartToTheEndTime)
{
    EXPECT_EQ(viewer.windowTitle(), "Association Viewer");
    // Plays from 1.0 to 2.0 seconds: the first position is at least 950 ms, and the player pauses
    // between 2000 and 2300 ms.
    Play(1.0, 2.0);
    ASSERT_TRUE(WaitUntil([&] { return viewer.Player()->playbackState() == QMediaPlayer::PausedState; }));
    ASSERT_FALSE(positions.empty());
    EXPECT_GE(positions.front(), 950);
    EXPECT_GE(viewer.Player()->position(), 2000);
    EXPECT_LE(viewer.Player()->position(), 2300);

    QTest::mouseClick(viewer.CloseButton, Qt::LeftButton);
    EXPECT_FALSE(viewer.isVisible());
    // The close button hides the viewer and stops the player.
    EXPECT_EQ(viewer.Player()->playbackState(), QMediaPlayer::StoppedState);
}

TEST_F(OurViewerTest, ClipWithoutAnEndPlaysToTheEnd)
{
    // An end of 0, or one before the start such as 1.0 after 2.5, plays on to the end of the
    // media.
    for (const auto& [start, end] : {std::pair{2.0, 0.0}, std::pair{2.5, 1.0}}) {
        SCOPED_TRACE(end);
        positions.clear();
        Play(start, end);
        ASSERT_TRUE(WaitUntil([&] { return viewer.Player()->mediaStatus() == QMediaPlayer::EndOfMedia; }));
        // The first position lies within 50 ms before the start, e.g. at least 1950 ms for a start
        // of 2.0.
        EXPECT_GE(positions.front(), start * 1000 - 50);
        // Closing between runs lets the next Play start the clip again.
        viewer.close();
    }
}

TEST_F(OurViewerTest, CloseButtonStaysCentred)
{
    viewer.SetClip(clip, 0, 0);
    viewer.show();
    viewer.resize(500, 300);
    // The button is centred: its x is half the room left over, (500 minus its width) divided by 2.
    EXPECT_EQ(viewer.CloseButton->x(), (500 - viewer.CloseButton->width()) / 2);
    viewer.resize(301, 300);
    EXPECT_EQ(viewer.CloseButton->x(), 113);  // Round(226 / 2)
}

// ----- The clipboard selection -----

class ClipSelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A white 200 by 100 picture with one red pixel at (10, 10), so a cut starting there has
        // red at its origin.
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(Qt::white);
        picture.setPixel(10, 10, qRgb(255, 0, 0));
        dialog.SetPicture(picture);
        dialog.show();
        // The dialog must be on screen before mouse events reach its picture.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    void Drag(QPoint from, QPoint to)
    {
        QTest::mousePress(dialog.clipimage, Qt::LeftButton, {}, from);
        // The move is built by hand so it carries the held left button, which a drag needs between
        // press and release.
        QMouseEvent move(QEvent::MouseMove, to, dialog.clipimage->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(dialog.clipimage, &move);
        QTest::mouseRelease(dialog.clipimage, Qt::LeftButton, {}, to);
    }

    Tclipselection dialog;
};

TEST_F(ClipSelectionTest, MarkedRectangleIsCutOut)
{
    EXPECT_EQ(dialog.windowTitle(), "Clipboard Image Selection");
    EXPECT_FALSE(dialog.BoundingBox->isVisible());
    Drag({10, 10}, {60, 40});
    EXPECT_TRUE(dialog.BoundingBox->isVisible());
    // Dragging from (10, 10) to (60, 40) marks a 50 by 30 rectangle.
    EXPECT_EQ(dialog.BoundingBox->geometry(), QRect(10, 10, 50, 30));
    QTest::mouseClick(dialog.OKButton, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const QImage cut = dialog.SelectedPicture();
    EXPECT_EQ(cut.size(), QSize(50, 30));
    // The cut begins at the red pixel.
    EXPECT_EQ(QColor(cut.pixel(0, 0)), QColor(255, 0, 0));
}

TEST_F(ClipSelectionTest, RectangleDrawnBackwardsIsTurnedRound)
{
    Drag({150, 90}, {100, 20});
    ASSERT_TRUE(dialog.Selection());
    // The backwards drag is turned round: x 100, y 20, 50 wide and 70 high.
    EXPECT_EQ(*dialog.Selection(), QRect(100, 20, 50, 70));
}

TEST_F(ClipSelectionTest, EscapeAfterMarkingUsesTheWholePicture)
{
    Drag({10, 10}, {60, 40});
    // Escape clears the mark but keeps the dialog open, so OK then gives the whole 200 by 100
    // picture.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.BoundingBox->isVisible());
    EXPECT_FALSE(dialog.Selection());
    QTest::mouseClick(dialog.OKButton, Qt::LeftButton);
    EXPECT_EQ(dialog.SelectedPicture().size(), QSize(200, 100));
}

}  // namespace
