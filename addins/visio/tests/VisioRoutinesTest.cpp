// The add-on's shared routines: names and folders of paths, tile names, the
// machine hive's values, its link files (the bytes libPexo.so writes, with
// the add-on's own DocumentName rule), its requests to the desktop program,
// its pictures, and the snapshot program Boardshot.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "addins/visio/AddonPictures.h"
#include "addins/visio/AddonRoutines.h"
#include "addins/visio/boardshot/Boardshot.h"
#include "addins/visio/tests/VisioAddonScene.h"
#include "pexolib/tests/PexoLibrary.h"
#include "platform/screen/ScreenCapture.h"

namespace fs = std::filesystem;
using namespace visio_test;
using namespace addins::visio;
using Lines = std::vector<std::string>;

// Each row gives a path, the file name FileNameOfPath should return for it, and the folder
// DocumentFolderOf should return. Trailing blanks are dropped from the name. Only '/' separates
// folders, so "C:\\Flow.vsd" stays whole as a name. The folder keeps its trailing slash. A bare
// name with no '/' comes back unchanged as its own folder, and an empty path gives empty results.
TEST(VisioRoutines, PathAndShapeNames)
{
    const struct {
        const char* path;
        const char* fileName;
        const char* folder;
    } paths[] = {
        {"/home/ann/Charts/Flow.vsd", "Flow.vsd", "/home/ann/Charts/"},
        {"/home/ann/Charts/Flow.vsd  ", "Flow.vsd", "/home/ann/Charts/"},
        {"/home/ann/My.Charts/Flow", "Flow", "/home/ann/My.Charts/"},
        {"/home/ann/C:\\Flow.vsd", "C:\\Flow.vsd", "/home/ann/"},
        {"Flow.vsd", "Flow.vsd", "Flow.vsd"},
        {"", "", ""},
    };
    for (const auto& p : paths) {
        EXPECT_EQ(FileNameOfPath(p.path), p.fileName) << p.path;
        EXPECT_EQ(DocumentFolderOf(p.path), p.folder) << p.path;
    }
    // BaseShapeName cuts at the first dot, so "A.b.c" gives "A" and "Initiative.12" gives
    // "Initiative". A dot in first place does not cut, so ".hidden" stays whole. A tile name
    // without a dot is returned as it is.
    const struct {
        const char* name;
        const char* base;
    } shapes[] = {{"Initiative.12", "Initiative"}, {"Outcome", "Outcome"}, {".hidden", ".hidden"},
                  {"A.b.c", "A"},                {"", ""},               {"Pexo_02Feb 3140509", "Pexo_02Feb 3140509"}};
    for (const auto& s : shapes)
        EXPECT_EQ(BaseShapeName(s.name), s.base) << s.name;
}

TEST(VisioRoutines, TileNamesCarryTheEnglishMonthAndABlankPaddedDay)
{
    // Worked example for the first row: LocalTime(2002, 2, 3, 14, 5, 9) gives "Pexo_" + "02"
    // (two-digit year) + "Feb" + " 3" + "140509". A day below ten is padded with a blank, while
    // hours, minutes and seconds are padded with zeros. So 1999 gives "99" and 1 September gives
    // "Sep 1".
    const struct {
        std::tm time;
        const char* name;
    } cases[] = {
        {LocalTime(2002, 2, 3, 14, 5, 9), "Pexo_02Feb 3140509"},
        {LocalTime(2010, 12, 25, 0, 0, 0), "Pexo_10Dec25000000"},
        {LocalTime(1999, 1, 31, 23, 59, 59), "Pexo_99Jan31235959"},
        {LocalTime(2024, 9, 1, 7, 8, 9), "Pexo_24Sep 1070809"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TileName(c.time), c.name);
}

TEST(VisioRoutines, MachineStringsReadAsNinetyNineWhenMissing)
{
    // The stored value has blanks around it, and ReadMachineString returns it trimmed.
    VisioAddonScene::SetDdeValue("Id", "  4711 ");
    EXPECT_EQ(ReadMachineString(kDdeKey, "Id"), "4711");
    // A missing value and a missing key both read as "99", not as an empty string.
    EXPECT_EQ(ReadMachineString(kDdeKey, "Nothing"), "99");
    EXPECT_EQ(ReadMachineString("SOFTWARE\\No Such Key", "Id"), "99");

    // The install root ends in a slash, and the derived folders show no doubled slash. Two folders
    // sit under Data, and Programs sits directly under the root.
    const AddonFolders folders = AddonFolders::For(std::string("/opt/Kelvo/"));
    EXPECT_EQ(folders.dragIn, "/opt/Kelvo/Data/Files to Drag In");
    EXPECT_EQ(folders.pictures, "/opt/Kelvo/Data/Files In System");
    EXPECT_EQ(folders.programs, "/opt/Kelvo/Programs");
    // An empty root, the "99" that a missing hive value reads as, and a relative path all give no
    // installRoot and empty folders.
    for (const char* unusable : {"", "99", "relative/folder"}) {
        const AddonFolders none = AddonFolders::For(std::string(unusable));
        EXPECT_FALSE(none.installRoot) << unusable;
        EXPECT_TRUE(none.dragIn.empty() && none.programs.empty()) << unusable;
    }
}

TEST(VisioRoutines, LinkFilesAreThoseOfTheLibraryWithTheAddonsDocumentName)
{
    kelvo::test::TempDir dir;
    kelvo::test::PexoLibrary pexo;
    ASSERT_TRUE(pexo.Loaded());
    const std::string addonFolder = (dir / "addon").string();
    const std::string libraryFolder = (dir / "library").string();
    fs::create_directories(addonFolder);
    fs::create_directories(libraryFolder);
    // Each case is a document path, whether it is a selection, the link type and the import flag.
    // The third case is a bare name, whose folder is the name itself by the rule tested above.
    const struct {
        const char* path;
        bool selection;
        std::int32_t type;
        bool import;
    } cases[] = {
        {"/home/ann/Charts/Flow.vsd", false, kVisioLink, true},
        {"/home/ann/Charts/Flow.vsd", true, kVisioSelection, false},
        {"Flow.vsd", false, kVisioSnapshot, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The files are named T1, T2 and T3, so each case writes its own file in both folders.
        const std::string name = std::string("T").append(std::to_string(++n));
        ASSERT_TRUE(
            WritePexoFile({DocumentFolderOf(c.path), addonFolder, c.path, name, c.selection, c.type, c.import}));
        // The library call reports success as 1, so the comparison below only runs on two written
        // files.
        ASSERT_EQ(pexo.CreateTheDotPexo(DocumentFolderOf(c.path).c_str(), libraryFolder.c_str(), c.path, name.c_str(),
                                        c.selection, c.type, c.import),
                  1);
        // The whole file contents are compared byte for byte, including line endings.
        EXPECT_EQ(kelvo::test::ReadFile(addonFolder + "/" + name + ".PEXO"),
                  kelvo::test::ReadFile(libraryFolder + "/" + name + ".PEXO"))
            << c.path;
    }
    // The add-on's own rule: trailing blanks are not part of the name.
    ASSERT_TRUE(WritePexoFile({"/c/", addonFolder, "/c/Flow.vsd  ", "Blank", false, kVisioLink, false}));
    // The path has two trailing blanks, and DocumentName is written without them. Its line ends in
    // CR LF.
    EXPECT_NE(kelvo::test::ReadFile(addonFolder + "/Blank.PEXO").find("DocumentName = Flow.vsd\r\n"),
              std::string::npos);
    // A name that cannot name a link file is refused, and nothing is written.
    std::string error;
    // "../Out" would put the file outside addonFolder. WritePexoFile returns false and fills the
    // error text.
    EXPECT_FALSE(WritePexoFile({"/c/", addonFolder, "/c/Flow.vsd", "../Out", false, kVisioLink, false}, &error));
    EXPECT_FALSE(error.empty());
    // This is the parent of addonFolder, where "../Out.PEXO" would have landed.
    EXPECT_FALSE(fs::exists(dir / "Out.PEXO"));
}

TEST(VisioRoutines, RequestsAreBoundedAndNeverCut)
{
    // Before DesktopRequests exists, no server answers. SendKelvoRequest reports NoServer and
    // SendTileCommand returns 0.
    EXPECT_EQ(SendKelvoRequest(1, "Pexo_02Feb 3140509"), RequestResult::NoServer);
    EXPECT_EQ(SendTileCommand("Pexo_02Feb 3140509"), 0);

    DesktopRequests desktop;
    ASSERT_TRUE(desktop.ready());
    // 252 characters is accepted (SendTileCommand returns 1 below), and one more character is
    // refused rather than cut.
    const std::string longest(252, 'a');
    EXPECT_EQ(SendKelvoRequest(1, longest + "b"), RequestResult::Refused);
    // A carriage return or an embedded NUL in the text is refused. The NUL case passes an explicit
    // length of 9 so the string keeps the bytes after the NUL.
    EXPECT_EQ(SendKelvoRequest(1, "Pexo\rTank"), RequestResult::Refused);
    EXPECT_EQ(SendKelvoRequest(1, std::string("Pexo\0Tank", 9)), RequestResult::Refused);
    EXPECT_EQ(SendTileCommand(longest + "b"), 0);
    // SendTileCommand sends as request 1, because its text arrives as "1\\r" followed by the 252
    // characters.
    EXPECT_EQ(SendTileCommand(longest), 1);
    EXPECT_EQ(SendKelvoRequest(2, "4711"), RequestResult::Sent);
    // Only the requests that fit arrived, whole, and nothing after their text
    // (each in its own conversation, so in either order).
    Lines received = desktop.Wait(2);
    // Each request goes through its own conversation, so the order of arrival is not fixed.
    // Sorting makes the comparison independent of it.
    std::sort(received.begin(), received.end());
    // Exactly two lines arrived: the refused requests sent nothing, and the sent ones have nothing
    // after their text.
    EXPECT_EQ(received, (Lines{"1\\r" + longest, "2\\r4711"}));
}

TEST(VisioRoutines, PicturesArePlacedOnceAndTellTheButtonsApart)
{
    kelvo::test::TempDir dir;
    const std::string folder = (dir / "Programs").string();
    // A picture already there, in other capitals, is kept.
    fs::create_directories(folder);
    // The existing picture is written in upper case with the text "kept". PlaceAddonPictures must
    // match names without regard to case and leave this file as it is.
    kelvo::test::WriteFile(dir / "Programs" / "PEXO.ICO", "kept");
    std::string error;
    ASSERT_TRUE(PlaceAddonPictures(folder, &error)) << error;
    const Lines names = AddonPictureNames();
    // Nine pictures are expected. The loop checks eight by pixels and checks the ninth for being
    // kept.
    ASSERT_EQ(names.size(), 9u);
    std::vector<QImage> pictures;
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        // Pexo.ico is the picture that was already present. It still holds "kept", and no second
        // copy was written under the exact name.
        if (name == "Pexo.ico") {
            EXPECT_EQ(kelvo::test::ReadFile(dir / "Programs" / "PEXO.ICO"), "kept");
            EXPECT_FALSE(fs::exists(folder + "/Pexo.ico"));
            continue;
        }
        // Only kAssociationPicture is read as BMP. Every other picture is read as ICO.
        const bool icon = name != kAssociationPicture;
        const QImage read(QString::fromStdString(folder + "/" + name), icon ? "ICO" : "BMP");
        ASSERT_FALSE(read.isNull());
        const QImage drawn = DrawAddonPicture(name);
        // The read picture is converted to the drawn picture's format, so the check compares
        // pixels and not storage format.
        EXPECT_EQ(read.convertToFormat(drawn.format()), drawn);
        // Each drawn picture differs from every one before it, so no two buttons look alike.
        for (const auto& other : pictures)
            EXPECT_NE(other, drawn);
        pictures.push_back(drawn);
    }
    // An unknown name draws a null image.
    EXPECT_TRUE(DrawAddonPicture("Other.ico").isNull());
}

TEST(Boardshot, LeavesAPictureOfTheScreenAtThePath)
{
    kelvo::test::TempDir dir;
    const std::string picture = (dir / "Pexo 1.BMP").string();
    QProcess program;
    // Boardshot runs as its own process from the binary folder, with the picture path as its only
    // argument.
    program.start(QString::fromStdString((kelvo::test::BinDir() / "Boardshot").string()),
                  {QString::fromStdString(picture)});
    // The wait is bounded at 60 seconds, so a program that hangs fails the test instead of
    // blocking it.
    ASSERT_TRUE(program.waitForFinished(60000)) << program.errorString().toStdString();
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_FALSE(QImage(QString::fromStdString(picture), "BMP").isNull());
    // Nothing but the picture is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    // Each failure gives RunBoardshot arguments and a screen image through FixedScreenCapture. A
    // null QImage stands for a capture that fails. The last field is text the error stream must
    // contain.
    const struct {
        const char* name;
        std::vector<std::string> args;
        QImage screen;
        const char* says;
    } failures[] = {
        {"no path", {}, QImage(4, 4, QImage::Format_RGB32), "no picture path"},
        {"no screen", {picture}, QImage(), "no picture of the screen"},
        {"no folder", {(dir / "none" / "p.BMP").string()}, QImage(4, 4, QImage::Format_RGB32), "cannot write"},
    };
    for (const auto& f : failures) {
        // RunBoardshot runs in this process with the fixed screen, so each failure is reached
        // without a real capture. Each must return 1 and write its reason.
        platform::screen::FixedScreenCapture screen(f.screen);
        std::ostringstream errors;
        EXPECT_EQ(RunBoardshot(f.args, screen, errors), 1) << f.name;
        EXPECT_NE(errors.str().find(f.says), std::string::npos) << errors.str();
    }
    // A path a shell split at its blanks, in quotation marks, is one path.
    EXPECT_EQ(BoardshotPicturePath({"\"/d/Pexo_02Feb", "3140509.BMP\""}), "/d/Pexo_02Feb 3140509.BMP");
}
