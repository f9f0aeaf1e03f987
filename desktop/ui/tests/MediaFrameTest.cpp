// The viewers in the running window: the spill view's video-frame chooser
// reached from a line's tile, and a scrap-sheet tile opened from the tile
// grid whose picture opens a clip in the clip viewer.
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
#include "desktop/ui/MainForm.h"
#include "desktop/ui/views/VideoFramePicker.h"
#include "desktop/ui/tests/ClipPlayerLeakTraces.h"
#include "desktop/ui/tests/FrameFixture.h"
#include "desktop/ui/viewers/ClipSelection.h"
#include "desktop/ui/viewers/OurViewer.h"
#include "desktop/ui/viewers/ScrapSheetViewer.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/views/SpillPage.h"
#include "platform/vcl/Dialogs.h"
#include "tests/support/TestSupport.h"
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

// Reads the grey level of the centre pixel only, e.g. (100, 75) in a 200 by 150 picture, so a
// flat-coloured frame can be matched against FrameGrey with a tolerance.
int MiddleGrey(const QImage& picture) { return qGray(picture.pixel(picture.width() / 2, picture.height() / 2)); }

// A picture of one colour in 32-bit RGB, so a scrap sheet's pictures can be told apart by their
// size and colour.
QImage Picture(int width, int height, QRgb colour)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}


using MainWindowMediaTest = FrameTest;

// The spill view of the running window: "Change Video Frame" on a line's video
// tile fills the chooser from the tile's file, and "Select" writes the tile's
// thumbnail into the program's thumbnails folder and back into the line.
TEST_F(MainWindowMediaTest, ChosenVideoFrameBecomesTheThumbnailOfTheSpillLinesTile)
{
    // The folder keeps a trailing slash because file names are joined to it by plain
    // concatenation, and file_path holds it in that form.
    const std::string folder = Folder().string() + "/";
    // Six frames give five items in the chooser, since the frame list starts after frame 0.
    ASSERT_TRUE(MakeVideo(folder + "walk.avi", VideoKind::Avi, 6));
    // The video tile goes straight into the desktop's tile dataset under parent 1; its ID is only
    // known after Post.
    auto& tiles = Desk().Data().TileSearch;
    tiles.Append();
    tiles.FieldByName("Parent_id").SetAsInteger(1);
    tiles.FieldByName("file_long_name").SetAsString("walk.avi");
    tiles.FieldByName("file_path").SetAsString(folder);
    tiles.FieldByName("file_type").SetAsInteger(ftVideo);
    tiles.Post();
    const int tile = tiles.FieldByName("ID").AsInteger();

    Form().SwitchView(ViewId::Spill);
    views::TSpillPage& spill = Spill();
    TStringGrid* list = spill.Lines[1].FileList;
    // The tile is put in row 1, with column 0 carrying its ID and column 3 its file type code; the
    // current row is what the action reads.
    list->SetRowCount(2);
    list->SetCells(0, 1, QString::number(tile));
    list->SetCells(3, 1, QString::number(ftVideo));
    list->SetRow(1);
    spill.CurrentSpillLine = 2;
    spill.ChangeVideoFrame->trigger();
    TVideoFramePicker& picker = *spill.VideoFramePicker;
    // The frames arrive after the trigger returns, so the count is read only once filling has
    // stopped.
    ASSERT_TRUE(WaitUntil([&] { return !picker.Filling(); }));
    ASSERT_TRUE(picker.isVisible());
    ASSERT_EQ(picker.VideoPickerList->count(), 5);

    QListWidget* frames = picker.VideoPickerList;
    // The fifth item is clicked, and the saved thumbnail's grey is checked against FrameGrey(5):
    // item index 4 stands for frame 5.
    QTest::mouseClick(frames->viewport(), Qt::LeftButton, {}, frames->visualItemRect(frames->item(4)).center());
    QTest::mouseClick(picker.VideoFrameSelectButton, Qt::LeftButton);
    // The thumbnail's name is the tile ID plus ".jpg", appended directly to ThumbnailsFolder,
    // which lies in the test's folder under "Thumbnails".
    const std::string thumbnail = Desk().ThumbnailsFolder + std::to_string(tile) + ".jpg";
    EXPECT_EQ(fs::path(thumbnail).parent_path(), Folder() / "Thumbnails");
    const QImage written = LoadJpegFile(thumbnail);
    ASSERT_EQ(written.size(), QSize(200, 150));
    EXPECT_NEAR(MiddleGrey(written), FrameGrey(5), 8);
    // Column 14 of the line's row takes the new thumbnail's width, 200, as text.
    EXPECT_EQ(list->Cells(14, 1), "200");
    EXPECT_FALSE(picker.isVisible());
}

// Opening a scrap-sheet tile shows the sheet; a double click on a picture
// opens the media clip it names, which the clip viewer plays from its start.
TEST_F(MainWindowMediaTest, ScrapSheetTileOpensAndItsPictureOpensAClip)
{
    const std::string folder = Folder().string() + "/";
    ASSERT_TRUE(MakeVideo(folder + "clip.avi", VideoKind::Avi, 75));
    // A top-level entry (level 0) that both tiles hang under; the tile grid row is opened through
    // it.
    auto& nes = Desk().Data().NESearch;
    nes.Append();
    nes.FieldByName("ne_long_name").SetAsString("Clips");
    nes.FieldByName("level").SetAsInteger(0);
    nes.Post();
    const int ne = nes.FieldByName("ID").AsInteger();
    auto& tiles = Desk().Data().TileSearch;
    // Adds a tile of the given type under that entry and returns the ID the store gave it.
    const auto addTile = [&](const std::string& name, int code) {
        tiles.Append();
        tiles.FieldByName("Parent_id").SetAsInteger(ne);
        tiles.FieldByName("file_long_name").SetAsString(name);
        tiles.FieldByName("file_path").SetAsString(folder);
        tiles.FieldByName("file_type").SetAsInteger(code);
        tiles.Post();
        return tiles.FieldByName("ID").AsInteger();
    };
    const int clip = addTile("clip.avi", ftMediaClip);
    // The settings row is keyed by the clip tile's ID; val1 1500 and val2 2500 come out in the
    // viewer as a start of 1.5 and an end of 2.5 seconds.
    auto& settings = Desk().Data().StriptoFile_Ref;
    settings.Append();
    settings.FieldByName("ID").SetAsInteger(clip);
    settings.FieldByName("val1").SetAsInteger(1500);
    settings.FieldByName("val2").SetAsInteger(2500);
    settings.Post();
    // Of the three pictures the viewer lists only the second and third; the second's description
    // is the clip tile's ID, and "no tile" is not a number, so it opens nothing.
    ASSERT_TRUE(SaveScrapSheet({{Picture(90, 90, 0xFFFFFF), "whole sheet"},
                                {Picture(80, 50, 0x00FF00), std::to_string(clip)},
                                {Picture(60, 70, 0x0000FF), "no tile"}},
                               folder + "sheet.bml"));
    const int sheet = addTile("sheet.bml", ftScrapSheet);

    DoubleClickTileRow(ne, sheet);
    TScrapSheetViewer& viewer = *Form().findChild<TScrapSheetViewer*>();
    ASSERT_TRUE(viewer.isVisible());
    // Two entries, because the first picture of the sheet is not listed.
    EXPECT_EQ(viewer.TempList->Count(), 2);
    // Row 0 is the first listed picture, whose description names the clip tile, so the double
    // click opens the clip.
    QTest::mouseDClick(viewer.ScrapImages->viewport(), Qt::LeftButton, {},
                       viewer.ScrapImages->CellRect(0, 0).center());

    TOurViewer& player = *Form().findChild<TOurViewer*>();
    ASSERT_TRUE(player.isVisible());
    EXPECT_EQ(player.FileName(), folder + "clip.avi");
    EXPECT_DOUBLE_EQ(player.StartTime(), 1.5);
    EXPECT_DOUBLE_EQ(player.EndTime(), 2.5);
    // The player may not exist yet when the viewer shows, so the wait checks for it before reading
    // its state.
    ASSERT_TRUE(WaitUntil([&] {
        return player.Player() && player.Player()->playbackState() == QMediaPlayer::PausedState;
    }));
    // Paused at or after the 2500 ms end, with 300 ms allowed for where playback actually stops.
    EXPECT_GE(player.Player()->position(), 2500);
    EXPECT_LE(player.Player()->position(), 2800);
    player.close();
}

}  // namespace
