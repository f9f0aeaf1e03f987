// The add-in's commands driven with a clock and a screen of the test's
// choosing, against the Word test host: tile names of a given time, names
// made within one second, a snapshot without a picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "addins/word/TileNames.h"
#include "addins/word/WordAddin.h"
#include "addins/word/tests/WordAddinScene.h"
#include "platform/clipboard/MemoryClipboard.h"
#include "platform/screen/ScreenCapture.h"

namespace fs = std::filesystem;
using namespace word_test;
using addins::word::TileName;
using platform::vcl::Answer;
using Lines = std::vector<std::string>;

namespace {

using kelvo::test::LocalTime;

// The add-in's commands run in this process against the scene's host, at a
// fixed time.
struct DirectAddin {
    // The members are built in declaration order, and `addin` comes last so that the references it
    // takes to `word`, `clipboard` and `screen` point at members that already exist. Moving
    // `addin` up would hand it unbuilt objects. The clock always returns `now`, and
    // `processMessages` is left empty.
    DirectAddin(WordAddinScene& scene, std::tm now, QImage screenPicture = QImage())
        : screen(std::move(screenPicture)),
          addin(word, {scene.host.hostDialogs(), clipboard, screen, [now] { return now; }, {}})
    {
    }
    addins::word::WordConnection word;
    platform::clipboard::MemoryClipboard clipboard;
    // Built from an empty QImage by default, it stands for a screen that yields no picture while
    // still counting its grabs.
    platform::screen::FixedScreenCapture screen;
    addins::word::WordAddin addin;
};

}  // namespace

// Example: 14:05:09 on 2002-02-03 becomes "Pexo_" plus 020203 plus 02 05 09 plus "PM". Midnight
// shows as hour 12 AM, noon as 12 PM, and the year 2000 as "00".
TEST(TileName, TwelveHourClockWithAmAndPm)
{
    const struct {
        std::tm time;
        const char* name;
    } cases[] = {
        {LocalTime(2002, 2, 3, 14, 5, 9), "Pexo_020203020509PM"},
        {LocalTime(2002, 2, 3, 0, 10, 0), "Pexo_020203121000AM"},
        {LocalTime(2002, 2, 3, 12, 0, 0), "Pexo_020203120000PM"},
        {LocalTime(2002, 2, 3, 11, 59, 59), "Pexo_020203115959AM"},
        {LocalTime(2000, 12, 31, 23, 1, 2), "Pexo_001231110102PM"},
        {LocalTime(2019, 1, 9, 1, 0, 0), "Pexo_190109010000AM"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TileName(c.time), c.name);
}

TEST(TileName, NamesMadeWithinOneSecondDiffer)
{
    // The name that LocalTime(2002, 2, 3, 14, 5, 9) gives. Every case below makes its tiles at
    // that same second, so each later name needs a suffix. A waiting link file ending in lowercase
    // ".pexo" still blocks the plain name.
    const std::string base = "Pexo_020203020509PM";
    const struct {
        const char* name;
        std::vector<std::string> linkFiles;  // already in the drag-in folder
        std::vector<std::string> pictures;   // already in the store folder
        bool takenIn;                        // the desktop program takes each link file in at once
        Lines made;                          // bookmarks of the selection commands, one each
    } cases[] = {
        {"nothing there", {}, {}, false, {base, base + "_2"}},
        {"a link file of that name waits", {base + ".pexo"}, {}, false, {base + "_2", base + "_3"}},
        {"a picture of that name", {}, {base + ".BMP"}, false, {base + "_2", base + "_3"}},
        {"both taken", {base + ".PEXO", base + "_2.PEXO"}, {}, false, {base + "_3", base + "_4"}},
        {"each link file taken in at once", {}, {}, true, {base, base + "_2", base + "_3", base + "_4"}},
    };
    for (const auto& c : cases) {
        WordAddinScene scene(false);
        for (const auto& file : c.linkFiles)
            kelvo::test::WriteFile(scene.dragIn + "/" + file, "[General]\r\n");
        for (const auto& file : c.pictures)
            kelvo::test::WriteFile(scene.install + "/Data/Files in System/" + file, "BM");
        DirectAddin direct(scene, LocalTime(2002, 2, 3, 14, 5, 9));

        // Each run answers the copy-or-link question with No, which links, and bookmarks the
        // selection under the new tile's name.
        for (size_t i = 0; i < c.made.size(); ++i) {
            scene.host.dialogs.QueueAnswer(Answer::No);
            direct.addin.CreateKelvoTileSelection();
            const std::string name = direct.addin.lastTileName();
            const Lines lines = scene.LinkFileLines(name);
            // A selection link has seven lines, and index 5 is its Selection line, after
            // [General], Type, DocumentName, DocumentFolder and IsASelection.
            ASSERT_EQ(lines.size(), 7u) << c.name << ": " << name;
            EXPECT_EQ(lines[5], "Selection = " + name) << c.name;
            // Deleting the link file imitates the desktop program taking it in. The expected names
            // still grow _2, _3, _4, so a name once made is not reused even after its file is
            // gone.
            if (c.takenIn)
                fs::remove(scene.dragIn + "/" + name + ".PEXO");
        }

        EXPECT_EQ(scene.host.document.bookmarks, c.made) << c.name;
        EXPECT_EQ(direct.addin.lastTileName(), c.made.back()) << c.name;
        // Files already in the drag-in folder must stay unchanged; a clash never overwrites them.
        for (const auto& file : c.linkFiles)
            EXPECT_EQ(kelvo::test::ReadFile(scene.dragIn + "/" + file), "[General]\r\n") << c.name;
    }
}

TEST(WordAddinSnapshot, NoPictureOfTheScreenStillHandsTheTileOver)
{
    // The tile must be handed over whether or not the screen yields a picture.
    for (const bool withPicture : {false, true}) {
        WordAddinScene scene(false);
        QImage picture;
        if (withPicture) {
            picture = QImage(40, 30, QImage::Format_RGB32);
            picture.fill(0xFF10E020);
        }
        DirectAddin direct(scene, LocalTime(2002, 2, 3, 0, 10, 0), picture);
        scene.host.dialogs.QueueAnswer(Answer::No);

        direct.addin.CreateKelvoTileSnapshot();

        // 00:10:00 is hour 12 AM, giving "121000AM".
        const std::string name = "Pexo_020203121000AM";
        EXPECT_EQ(direct.screen.grabs(), 1);
        // The expected arguments are the document's folder with a trailing slash, the drag-in
        // folder, the file name alone, the tile, selection 1, type 2 and import 0 (from the No
        // answer), followed by one hand-over call.
        EXPECT_EQ(scene.PexoCalls(), (Lines{"CreateTheDotPexo|" + scene.docs + "/|" + scene.dragIn + "|Plan.doc|" +
                                                name + "|1|2|0",
                                            "CallThePexo|" + name}));
        const std::string file = scene.install + "/Data/Files in System/" + name + ".BMP";
        EXPECT_EQ(fs::exists(file), withPicture);
        EXPECT_EQ(direct.clipboard.HasImage(), withPicture);
        if (withPicture) {
            // Converting to RGB32 lets the reloaded BMP compare pixel for pixel with the picture,
            // whatever format it loads in.
            EXPECT_EQ(QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32), picture);
        }
    }
}
