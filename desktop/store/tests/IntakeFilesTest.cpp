// The files of the intake and the bench: link files as the desktop program
// reads them, the bench's picture-list file, thumbnails and item pictures.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "desktop/components/BitmapList.h"
#include "desktop/store/tests/DesktopFixture.h"
#include "desktop/store/JpegFile.h"
#include "desktop/store/PageImageList.h"
#include "desktop/store/PexoLink.h"
#include "desktop/store/PictureListFile.h"
#include "desktop/store/Thumbnails.h"
#include "pexolib/PexoFile.h"
#include "platform/paths/LimitedRead.h"
#include "tests/support/SparseFile.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using desktop::components::TBitmapList;
using kelvo::test::ReadFile;
using kelvo::test::TempDir;
using kelvo::test::WriteFile;

namespace {

// A picture of one colour with a black top-left pixel, so that its orientation shows.
QImage Picture(int width, int height, QColor color)
{
    // Format_RGB32 gives a picture without alpha, so a read-back can be compared pixel for pixel,
    // and the one black pixel at (0, 0) makes a flipped or rotated copy differ from the original
    // where a plain fill would not.
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(color);
    picture.setPixelColor(0, 0, Qt::black);
    return picture;
}

// A pixel counts as ground when it is near magenta, within 15 of 255 in red and blue and of 0 in
// green: (245, 10, 250) is ground, while any pixel of a darkCyan picture is not.
bool IsGround(QColor c) { return c.red() > 240 && c.green() < 15 && c.blue() > 240; }

// The install root of a test: its store and drag-in folders, with the spellings given.
struct InstallRoot {
    // Owns the temporary install root that the desk is pointed at below.
    TempDir dir;
    TDesktopFixture context;
    // Both folders are made before the desk is pointed at them, so that DragInFolder finds the
    // existing spelling instead of making its own "Files To Drag In".
    explicit InstallRoot(const std::string& dragIn = "Files To Drag In", const std::string& store = "Files in System")
    {
        fs::create_directories(dir / "Data" / dragIn);
        fs::create_directories(dir / "Data" / store);
        Desk().InstallRootFolder = dir.str();
        Desk().SetStartFolder(dir.str());
        // The trailing "/" matters: callers append file names to FilesInSystemFolder directly, as
        // the snapshot test does with "pexo_1.bmp".
        Desk().FilesInSystemFolder = (dir / "Data" / store).string() + "/";
    }
    TDesktop& Desk() { return context.Desk(); }
    // DragInFolder returns the folder with a trailing "/", which fs::path keeps.
    fs::path DragIn() { return fs::path(DragInFolder(Desk())); }
};

}  // namespace

// A round trip through the pexo library's writer: isSelection with pexoFileType 0 reads back as
// the type "Word_Selection", the folder loses its trailing slash ("/home/u/Docs/" becomes
// "/home/u/Docs"), the tile name comes back as Selection, and the flags are the texts "True" and
// "False".
TEST(PexoLinkReader, ReadsTheKeysAsTheLibraryWritesThem)
{
    InstallRoot root;
    pexo::PexoRecord record;
    record.documentFolder = "/home/u/Docs/";
    record.linkFolder = root.DragIn().string();
    record.documentName = "Plan.doc";
    record.tileName = "Pexo_0412";
    record.isSelection = true;
    record.pexoFileType = 0;
    ASSERT_TRUE(pexo::WritePexoFile(record));

    const TPexoLink link = ReadPexoLink(pexo::PexoFilePath(record.linkFolder, record.tileName));
    EXPECT_EQ(link.Type, "Word_Selection");
    EXPECT_EQ(link.DocumentName, "Plan.doc");
    EXPECT_EQ(link.DocumentFolder, "/home/u/Docs");
    EXPECT_EQ(link.IsASelection, "True");
    EXPECT_EQ(link.Selection, "Pexo_0412");
    EXPECT_EQ(link.IsImport, "False");
}

// Each expected link lists Type, DocumentName, DocumentFolder, IsASelection, Selection and
// IsImport in that order. A missing name, type or folder reads as "ERROR", the flags as "False"
// and Selection as empty. IsASelection stays "False" even for an Excel_Selection type, a lowercase
// "[general]" is taken as the General section, and an Adobe_Link without FPath has an empty folder
// instead of "ERROR". FPath "/srv/docs/Guide.pdf" gives the folder "/srv/docs".
TEST(PexoLinkReader, MissingKeysReadAsTheirDefaultsAndTheLinkedPlaceStaysAsItStands)
{
    TempDir dir;
    const struct {
        const char* text;
        TPexoLink expected;
    } cases[] = {
        {"[General]\r\nType = DDE_Link\r\nDocumentName = Pexo_0412.PEXO\r\n",
         {"DDE_Link", "Pexo_0412.PEXO", "ERROR", "False", "", "False"}},
        {"[General]\r\nIsImport = True\r\n", {"ERROR", "ERROR", "ERROR", "False", "", "True"}},
        // A key of another section is still a key line: a link file with its keys missing.
        {"[Other]\r\nType = Word_Link\r\n", {"ERROR", "ERROR", "ERROR", "False", "", "False"}},
        // Text beyond ASCII, tabs and a byte-order mark are text.
        {"\xEF\xBB\xBF[General]\r\nDocumentName =\tÜbersicht.doc\r\n", {"ERROR", "Übersicht.doc", "ERROR", "False", "", "False"}},
        // Quotes, inner and trailing blanks of the place are kept; other values are trimmed.
        {"[General]\nType=Excel_Selection\nDocumentName =  Book.xls \nDocumentFolder = /data\n"
         "Selection = 'My Sheet'!A1 \nIsImport = True\n",
         {"Excel_Selection", "Book.xls", "/data", "False", "'My Sheet'!A1 ", "True"}},
        {"[General]\r\nSelection = \"Mark\"\r\n", {"ERROR", "ERROR", "ERROR", "False", "\"Mark\"", "False"}},
        // Only the first "General" section counts; keys of other sections are not read.
        {"[Other]\nSelection = no\n[general]\nSelection = yes\n[General]\nSelection = later\n",
         {"ERROR", "ERROR", "ERROR", "False", "yes", "False"}},
        // The Adobe types read FPath, the document's full path, instead of DocumentFolder.
        {"[General]\nType = Adobe_Selection\nDocumentName = Guide.pdf\nDocumentFolder = /no\nFPath = /srv/docs/Guide.pdf\n",
         {"Adobe_Selection", "Guide.pdf", "/srv/docs", "False", "", "False"}},
        {"[General]\nType = Adobe_Link\nDocumentName = Guide.pdf\n", {"Adobe_Link", "Guide.pdf", "", "False", "", "False"}},
    };
    // Every case overwrites the same file, so each read has to depend only on the text just
    // written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WriteFile(dir / "link.pexo", c.text);
        const TPexoLink link = ReadPexoLink((dir / "link.pexo").string());
        EXPECT_EQ(link.Type, c.expected.Type);
        EXPECT_EQ(link.DocumentName, c.expected.DocumentName);
        EXPECT_EQ(link.DocumentFolder, c.expected.DocumentFolder);
        EXPECT_EQ(link.IsASelection, c.expected.IsASelection);
        EXPECT_EQ(link.Selection, c.expected.Selection);
        EXPECT_EQ(link.IsImport, c.expected.IsImport);
    }
    // A missing file and a folder that has a link file's name both throw runtime_error instead of
    // returning a link full of defaults.
    EXPECT_THROW(ReadPexoLink((dir / "missing.pexo").string()), std::runtime_error);
    fs::create_directory(dir / "folder.pexo");
    EXPECT_THROW(ReadPexoLink((dir / "folder.pexo").string()), std::runtime_error);
}

TEST(PexoLinkReader, FilesThatAreNoLinkFilesAreRefusedUnread)
{
    TempDir dir;
    // The three key lines come to 54 bytes (11 + 18 + 25), which is the starting size that sized
    // pads from.
    const std::string keys = "[General]\r\nType = Word_Link\r\nDocumentName = Plan.doc\r\n";
    // Padding of comment lines up to a given size.
    const auto sized = [&](std::size_t size) {
        std::string text = keys;
        // Each padding line is min(remaining, 80) bytes long: that many minus one semicolons, then
        // "\n". The text therefore ends exactly at the requested size, so 64 KiB + 1 is one byte
        // over the limit. Example: with 5 bytes to go, ";;;;\n" is appended.
        while (text.size() < size)
            text += std::string(std::min<std::size_t>(size - text.size(), 80) - 1, ';') + "\n";
        return text;
    };
    const struct {
        const char* what;
        std::string text;
        bool refused;
    } cases[] = {
        {"empty", "", true},
        {"only the section", "[General]\r\n", true},
        {"cut short in its first key", "[General]\r\nTy", true},
        {"a NUL byte", keys + std::string("IsImport = True\0\r\n", 18), true},
        {"binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10) + keys, true},
        {"a form feed", keys + "\f", true},
        {"one byte over 64 KiB", sized(64 * 1024 + 1), true},
        {"exactly 64 KiB", sized(64 * 1024), false},
        {"cut short after its first key", "[General]\r\nType = Wo", false},
    };
    // The refused cases cover an empty file, a file with only the section line, a first key cut
    // off mid-name, control bytes (NUL, form feed, a binary prefix) and a size just over 64 KiB. A
    // file of exactly 64 KiB, and one cut off inside its first value, are still read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(dir / "link.pexo", c.text);
        if (c.refused) {
            EXPECT_THROW(ReadPexoLink((dir / "link.pexo").string()), std::runtime_error);
        } else {
            EXPECT_NO_THROW(ReadPexoLink((dir / "link.pexo").string()));
        }
    }
    // The last case written stays in the file: a value cut off after the key, "Type = Wo", reads
    // as the type "Wo".
    EXPECT_EQ(ReadPexoLink((dir / "link.pexo").string()).Type, "Wo");
}

// PexoTypeCode returns its second argument for any name it does not know. Matching is
// case-sensitive, so "word_link" gets 99 like "ERROR". IsSnapshotPexoType is true only for the
// three-way *_Snapshot names in this table.
TEST(PexoLinkReader, EachTypeMakesItsCode)
{
    const struct {
        const char* type;
        int code;
        bool snapshot;
    } cases[] = {
        {"Word_Link", 7, false},          {"Word_Selection", 8, false},   {"Word_Snapshot", 9, true},
        {"Excel_Link", 10, false},        {"Excel_Selection", 11, false}, {"Excel_Snapshot", 12, true},
        {"PowerPoint_Link", 16, false},   {"PowerPoint_Selection", 35, false},
        {"PowerPoint_Snapshot", 17, true}, {"Visio_Link", 19, false},     {"Visio_Selection", 20, false},
        {"Visio_Snapshot", 21, true},     {"Adobe_Link", 36, false},      {"Adobe_Selection", 37, false},
        {"Adobe_Snapshot", 38, true},     {"RemoteFileReference", 99, false},
        {"DDE_Link", 99, false},          {"ERROR", 99, false},           {"word_link", 99, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The codes are checked exactly as listed, without reading meaning into the numbers.
        EXPECT_EQ(PexoTypeCode(c.type, 99), c.code);
        EXPECT_EQ(IsSnapshotPexoType(c.type), c.snapshot);
    }
}

TEST(PexoLinkReader, FoldersAndFilesAreFoundWhateverTheirCase)
{
    {
        // The folders are spelled differently from the desktop program's default, to show they are
        // found by case-insensitive matching.
        InstallRoot root("Files to Drag In", "Files In System");
        TDesktop& desk = root.Desk();
        EXPECT_EQ(DragInFolder(desk), (root.dir / "Data" / "Files to Drag In").string() + "/");
        WriteFile(root.dir / "Data" / "Files to Drag In" / "b.PEXO", "");
        WriteFile(root.dir / "Data" / "Files to Drag In" / "a.pexo", "");
        WriteFile(root.dir / "Data" / "Files to Drag In" / "c.pexo.txt", "");
        fs::create_directory(root.dir / "Data" / "Files to Drag In" / "d.pexo");
        const std::string folder = DragInFolder(desk);
        // Only regular files whose extension is .pexo in any case are waiting. "c.pexo.txt" and
        // the folder "d.pexo" are left out, and the list comes back as a.pexo then b.PEXO although
        // b was written first.
        EXPECT_EQ(WaitingPexoFiles(desk), (std::vector<std::string>{folder + "a.pexo", folder + "b.PEXO"}));
        EXPECT_TRUE(IsInDragInFolder(desk, folder + "a.pexo"));
        EXPECT_FALSE(IsInDragInFolder(desk, (root.dir / "a.pexo").string()));

        // The snapshot picture: the store folder first, then the drag-in folder.
        WriteFile(root.dir / "Data" / "Files to Drag In" / "Pexo_1.BMP", "x");
        // The snapshot picture is the link's name with .bmp in any case. While only the drag-in
        // folder has one, that copy is returned.
        EXPECT_EQ(SnapshotPicturePath(desk, folder + "Pexo_1.pexo"), folder + "Pexo_1.BMP");
        WriteFile(root.dir / "Data" / "Files In System" / "pexo_1.bmp", "x");
        // Once the store folder also holds "pexo_1.bmp", its copy wins over the drag-in folder's.
        EXPECT_EQ(SnapshotPicturePath(desk, folder + "Pexo_1.pexo"), desk.FilesInSystemFolder + "pexo_1.bmp");
        // No picture in either folder gives nullopt, not an empty path.
        EXPECT_EQ(SnapshotPicturePath(desk, folder + "Pexo_2.pexo"), std::nullopt);
    }
    // A missing drag-in folder is made with the desktop program's spelling.
    TempDir dir;
    TDesktopFixture context;
    // Only the install root is set here, and no Data folder exists, so DragInFolder must create
    // the drag-in folder itself.
    context.Desk().InstallRootFolder = dir.str();
    EXPECT_EQ(DragInFolder(context.Desk()), (dir / "Data" / "Files To Drag In").string() + "/");
    EXPECT_TRUE(fs::is_directory(dir / "Data" / "Files To Drag In"));
}

// Three pictures of different sizes and transparent colours are saved. Each reads back at its own
// size and pixels, but with clFuchsia as its transparent colour whatever colour was saved.
TEST(PageImageListFile, KeepsThePicturesInOrderAndReadsThemTransparent)
{
    TempDir dir;
    const std::string file = (dir / "Bench.deskimages1028").string();
    TBitmapList list;
    list.Add(Picture(48, 48, Qt::red), platform::vcl::clFuchsia);
    list.Add(Picture(96, 48, Qt::green), platform::vcl::clNone);
    list.Add(Picture(3, 7, Qt::blue), platform::vcl::clBlack);
    ASSERT_TRUE(SavePageImageList(list, file));

    TBitmapList loaded;
    // A picture already in the list must not survive the load, which is why the count is checked
    // as 3 and not 4.
    loaded.Add(Picture(1, 1, Qt::white));  // replaced by the file's pictures
    ASSERT_TRUE(LoadPageImageList(loaded, file));
    ASSERT_EQ(loaded.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loaded.Bitmap(i).size(), list.Bitmap(i).size());
        // Both sides are converted to RGB32 before comparing, because a loaded image may come back
        // in another format with the same pixels.
        EXPECT_EQ(loaded.Bitmap(i).convertToFormat(QImage::Format_RGB32), list.Bitmap(i).convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(loaded.TransparentColor(i), platform::vcl::clFuchsia);
    }

    // An empty list is a file with no pictures.
    ASSERT_TRUE(SavePageImageList(TBitmapList(), file));
    ASSERT_TRUE(LoadPageImageList(loaded, file));
    EXPECT_EQ(loaded.Count(), 0);
}

// Writing the same picture twice gives identical bytes. After a pixel is changed in place, the
// bytes written must carry the new blue at (1, 1) alongside the old red.
TEST(PageImageListFile, APictureIsWrittenAsItIsNowAfterAChangeInPlaceAndTheSameWhenUnchanged)
{
    QImage picture = Picture(4, 4, Qt::red);
    std::string first;
    ASSERT_TRUE(picturelist::PutPicture(first, picture, 0));
    std::string again;
    ASSERT_TRUE(picturelist::PutPicture(again, picture, 0));
    EXPECT_EQ(again, first);

    picture.setPixelColor(1, 1, Qt::blue);  // the same picture, changed in place
    std::string changed;
    ASSERT_TRUE(picturelist::PutPicture(changed, picture, 0));
    picturelist::TReader reader(changed);
    QImage read;
    std::uint32_t transparent = 0;
    ASSERT_TRUE(reader.GetPicture(read, transparent));
    EXPECT_EQ(read.pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(read.pixelColor(2, 2), QColor(Qt::red));
}

// Cutting 10 bytes off the end damages only the second picture. The load reports failure but keeps
// the first, complete picture.
TEST(PageImageListFile, ADamagedFileGivesThePicturesBeforeTheDamage)
{
    TempDir dir;
    const std::string file = (dir / "Page.deskimages1028").string();
    TBitmapList list;
    list.Add(Picture(48, 48, Qt::red));
    list.Add(Picture(48, 48, Qt::green));
    ASSERT_TRUE(SavePageImageList(list, file));
    const std::string whole = ReadFile(file);

    TBitmapList loaded;
    WriteFile(file, whole.substr(0, whole.size() - 10));
    EXPECT_FALSE(LoadPageImageList(loaded, file));
    EXPECT_EQ(loaded.Count(), 1);

    // Text that is no picture list, and an empty file, also fail and leave the list empty,
    // although it held a picture before.
    for (const std::string& bad : {std::string("not a picture list"), std::string()}) {
        WriteFile(file, bad);
        EXPECT_FALSE(LoadPageImageList(loaded, file));
        EXPECT_EQ(loaded.Count(), 0);
    }
    EXPECT_FALSE(LoadPageImageList(loaded, (dir / "missing").string()));
}

TEST(PageImageListFile, AFileLargerThanItsCountAllowsIsRefusedUnread)
{
    TempDir dir;
    const std::string file = (dir / "Bench.deskimages1028").string();
    TBitmapList list;
    list.Add(Picture(48, 48, Qt::red));
    ASSERT_TRUE(SavePageImageList(list, file));
    // The first 24 bytes hold the magic, version and count, with the count in the last four
    // (offset 20).
    const std::string header = ReadFile(file).substr(0, 24);  // magic, version, count
    std::vector<std::string> told;
    platform::paths::SetOversizeReporter([&told](const std::string& why) { told.push_back(why); });
    TBitmapList loaded;
    // A list of no pictures and a gigabyte of holes; a list whose count says
    // one picture and a file far beyond the largest picture's size.
    std::string none = header;
    // A zero count allows a file of only the 24-byte header, so a gigabyte file must be refused
    // from its size alone, and the reporter is told.
    none.replace(20, 4, std::string(4, '\0'));
    kelvo::test::WriteSparseFile(file, none, std::uint64_t{1} << 30);
    EXPECT_FALSE(LoadPageImageList(loaded, file));
    // A count of one allows at most 24 + MaxPictureEntryBytes() bytes. This file is one byte more,
    // and is refused too.
    kelvo::test::WriteSparseFile(file, header, picturelist::MaxPictureEntryBytes() + 25);
    EXPECT_FALSE(LoadPageImageList(loaded, file));
    // Zeros from the start: no picture list at all, refused after 24 bytes.
    kelvo::test::WriteSparseFile(file, "", std::uint64_t{1} << 30);
    EXPECT_FALSE(LoadPageImageList(loaded, file));
    // The reporter is reset so that later tests do not write into this test's vector.
    platform::paths::SetOversizeReporter({});
    EXPECT_EQ(loaded.Count(), 0);
    ASSERT_EQ(told.size(), 2u);
    // The first report names the file, its size 1073741824 (2^30) and the 24 bytes its count
    // allows.
    EXPECT_NE(told[0].find(file + " is refused: it holds 1073741824 bytes, more than the 24 "), std::string::npos)
        << told[0];
    EXPECT_NE(told[1].find(std::to_string(picturelist::MaxPictureEntryBytes() + 25) + " bytes"), std::string::npos)
        << told[1];
}

// The longest side is fitted to the given size and the other side scaled in proportion, truncated:
// 3 x 1 at 200 gives 200 x 66, since 200 / 3 is 66.67. A 30 x 30 picture at 46 is enlarged to 46 x
// 46.
TEST(Thumbnails, FitTheLongestSideAndKeepTheProportions)
{
    TDesktopFixture context;
    TDesktop& desk = context.Desk();
    TempDir dir;
    const struct {
        int width, height, size, fittedWidth, fittedHeight;
    } cases[] = {{400, 100, 200, 200, 50}, {100, 400, 200, 50, 200}, {30, 30, 46, 46, 46}, {3, 1, 200, 200, 66}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const QImage picture = Picture(c.width, c.height, Qt::yellow);
        const std::string jpeg = (dir / "1.jpg").string();
        ASSERT_TRUE(MakeJpegThumbnail(desk, picture, jpeg, c.size));
        EXPECT_EQ(LoadJpegFile(jpeg).size(), QSize(c.fittedWidth, c.fittedHeight));
        // LoadPictureFile reads both JPEG and BMP thumbnails, so each is checked through it.
        EXPECT_EQ(LoadPictureFile(jpeg).size(), QSize(c.fittedWidth, c.fittedHeight));
        const std::string bitmap = (dir / "D1.bmp").string();
        ASSERT_TRUE(MakeBmpThumbnail(desk, picture, bitmap, c.size));
        EXPECT_EQ(LoadPictureFile(bitmap).size(), QSize(c.fittedWidth, c.fittedHeight));
    }
    // Nothing is written for an empty picture or a folder that does not exist.
    EXPECT_FALSE(MakeJpegThumbnail(desk, QImage(), (dir / "2.jpg").string(), 200));
    EXPECT_FALSE(fs::exists(dir / "2.jpg"));
    EXPECT_FALSE(MakeJpegThumbnail(desk, Picture(10, 10, Qt::red), (dir / "no" / "3.jpg").string(), 200));
    // LoadJpegFile reads only JPEG content: the BMP thumbnail written above comes back null.
    EXPECT_TRUE(LoadJpegFile((dir / "D1.bmp").string()).isNull());
}

TEST(Thumbnails, JpegKeepsTheColours)
{
    TempDir dir;
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 90));
    const std::string file = (dir / "c.jpg").string();
    // JPEG is lossy, so the colour in the middle is checked to within 6 in each channel rather
    // than exactly.
    ASSERT_TRUE(SaveJpegFile(picture, file));
    const QImage loaded = LoadJpegFile(file);
    ASSERT_EQ(loaded.size(), picture.size());
    const QColor c = loaded.pixelColor(32, 16);
    EXPECT_NEAR(c.red(), 200, 6);
    EXPECT_NEAR(c.green(), 40, 6);
    EXPECT_NEAR(c.blue(), 90, 6);
    // A short file of broken content gives a null image instead of an error.
    WriteFile(dir / "broken.jpg", std::string("\xFF\xD8\xFF", 3) + "garbage");
    EXPECT_TRUE(LoadJpegFile((dir / "broken.jpg").string()).isNull());
}

// The item picture is always 48 x 48, with the picture fitted into the inner square from 8 to 40.
// Example: 100 x 50 becomes 32 x 16, centred at rows 16 to 32. For 90 x 10 the height 10 * 32 / 90
// = 3.56 becomes 4 rows, 22 to 26, with (48 - 4) / 2 = 22.
TEST(Thumbnails, ABenchItemPictureFitsTheKindPictureIntoTheInnerSquare)
{
    // The picture's bounds inside the 48 x 48 item: (left, top) to (right, bottom), exclusive.
    const struct {
        int width, height, left, top, right, bottom;
    } cases[] = {{100, 50, 8, 16, 40, 32}, {50, 100, 16, 8, 32, 40}, {48, 48, 8, 8, 40, 40}, {90, 10, 8, 22, 40, 26}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const QImage item = BenchItemPicture(Picture(c.width, c.height, Qt::darkCyan));
        ASSERT_EQ(item.size(), QSize(48, 48));
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) {
                const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                // Each pixel must be ground exactly where it lies outside the expected rectangle.
                // ASSERT stops at the first wrong pixel rather than printing over two thousand
                // failures.
                ASSERT_EQ(IsGround(item.pixelColor(x, y)), !inside) << x << "," << y;
            }
    }
}
