// The bench intake in one process: link files taken in through the DDE
// server's execute handler, at start-up and from the tile creator, into a
// real store with the real bench; the dialog service records the texts and
// gives the answers, and the waits of tile creation and of the intake pass at once.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <filesystem>
#include <regex>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/Bench.h"
#include "desktop/store/BenchIntake.h"
#include "desktop/store/Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/Globals.h"
#include "desktop/store/JpegFile.h"
#include "desktop/store/PageImageList.h"
#include "desktop/store/PexoLink.h"
#include "desktop/store/Thumbnails.h"
#include "desktop/store/TileRecords.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/store/tests/TileTestSupport.h"
#include "desktop/ui/BenchView.h"
#include "pexolib/PexoFile.h"
#include "platform/vcl/Dialogs.h"

namespace fs = std::filesystem;
using desktop::components::TKelvoDeskImage;
using kelvo::test::ReadFile;
using kelvo::test::TempDir;
using kelvo::test::WriteFile;
using platform::vcl::Answer;

namespace {

// A link file's keys as a writer gives them.
struct Link {
    std::string type;
    std::string documentName;
    std::string selection;
    bool import;
};

Link L(std::string type, std::string documentName = "Plan.doc", std::string selection = {}, bool import = false)
{
    return {std::move(type), std::move(documentName), std::move(selection), import};
}

class Intake : public testing::Test {
protected:
    void SetUp() override
    {
        InstallRootFolder = store_.Root();
        MakeStoreFolder(store_.Root());
        dragIn_ = DragInFolder();
        benchMain_.resize(600, 80);
        const int cabinet = store_.AddNE("My Knowledge Elements", 0, 0, true);
        myBench_ = store_.AddNE("My Bench", 1, cabinet, true);
        MyBenchId = myBench_;  // as the cabinet list leaves it
        savedClock_ = IntakeClock();
        IntakeClock().now = [this] { return now_; };
        IntakeClock().pause = [this](int ms) {
            now_ += std::chrono::milliseconds(ms);
            if (onPause_)
                onPause_();
        };
        WriteFile(docs_ / "Plan.doc", "plan");
        WriteFile(docs_ / "Book.xls", "book");
    }
    void TearDown() override
    {
        IntakeClock() = savedClock_;
    }

    std::string Docs() const { return docs_.str(); }

    // Writes <drag-in>/<name>.PEXO as the library writes it.
    std::string WriteLink(const std::string& name, const Link& link)
    {
        std::string text = "[General]\r\n";
        if (!link.type.empty())
            text += "Type = " + link.type + "\r\n";
        text += "DocumentName = " + link.documentName + "\r\nDocumentFolder = " + Docs() + "\r\n";
        // The Adobe types give the document's full path instead.
        text += "FPath = " + Docs() + "/" + link.documentName + "\r\n";
        text += link.selection.empty() ? "IsASelection = False\r\n" : "IsASelection = True\r\nSelection = " + link.selection + "\r\n";
        text += std::string("IsImport = ") + (link.import ? "True" : "False") + "\r\n";
        WriteFile(dragIn_ + name + ".PEXO", text);
        return dragIn_ + name + ".PEXO";
    }

    // A snapshot picture of one colour.
    void WriteSnapshotPicture(const std::string& file, QColor color, QSize size = {200, 100})
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(color);
        ASSERT_TRUE(picture.save(QString::fromStdString(file), "BMP"));
    }

    // Tile fields by name, of the tile with that id.
    std::string TileField(int id, const char* field)
    {
        auto& tiles = store_.Data().TileSearch;
        EXPECT_TRUE(tiles.Locate("ID", id));
        return tiles.FieldByName(field).AsString();
    }

    int Rows() { return bench_.Count(); }
    // A bench row as the original's grid held it, columns 0 to 7.
    std::vector<std::string> Row(int row)
    {
        const TDeskItem& item = bench_.Item(row);
        return {std::to_string(item.Kind), item.Location, std::to_string(item.Bounds.left()),
                std::to_string(item.Bounds.top()), std::to_string(item.Bounds.width()),
                std::to_string(item.Bounds.height()), item.Caption, std::to_string(item.DeskId)};
    }
    int TileOfRow(int row) { return bench_.Item(row).LocationId(); }
    // The DDE request and the start-up's intake as the window runs them.
    void Execute(const std::vector<std::string>& lines) { ExecuteKelvoMacro(bench_, view_.BenchWidth(), lines); }
    void ImportWaiting() { ImportWaitingPexoFiles(bench_, view_.BenchWidth()); }

    StoreFixture store_;
    TempDir docs_;
    platform::vcl::RecordingDialogs dialogs_;
    CountingTilePauses pauses_;
    QWidget benchMain_;
    TDeskItemModel bench_{BenchPageId};
    TBenchView view_{bench_, &benchMain_, nullptr};
    std::string dragIn_;
    int myBench_ = 0;
    TIntakeClock savedClock_;
    std::chrono::steady_clock::time_point now_{};
    std::function<void()> onPause_;
};

}  // namespace

TEST_F(Intake, EachLinkTypeBecomesATileOfMyBenchWithItsItemAtTheRightEdge)
{
    const struct {
        Link link;
        int code;
        std::string name;       // file_long_name
        std::string folder;     // file_path
        std::string place;      // File_Settings
    } cases[] = {
        {L("Word_Selection", "Plan.doc", "Pexo_0412"), 8, "Plan.doc", Docs() + "/", "Pexo_0412"},
        {L("Word_Link"), 7, "Plan.doc", Docs() + "/", ""},
        {L("Excel_Link", "Book.xls"), 10, "Book.xls", Docs() + "/", ""},
        {L("Excel_Selection", "Book.xls", "'My Sheet'!A1"), 11, "Book.xls", Docs() + "/", "'My Sheet'!A1"},
        {L("PowerPoint_Link", "Talk.ppt"), 16, "Talk.ppt", Docs() + "/", ""},
        {L("PowerPoint_Selection", "Talk.ppt", "257"), 35, "Talk.ppt", Docs() + "/", "257"},
        {L("Visio_Link", "Flow.vsd"), 19, "Flow.vsd", Docs() + "/", ""},
        {L("Visio_Selection", "Flow.vsd", "Sheet.4"), 20, "Flow.vsd", Docs() + "/", "Sheet.4"},
        {L("Adobe_Link", "Guide.pdf"), 36, "Guide.pdf", Docs() + "/", ""},
        {L("Adobe_Selection", "Guide.pdf", "3-12"), 37, "Guide.pdf", Docs() + "/", "3-12"},
        {L("RemoteFileReference", "Book.xls"), 10, "Book.xls", Docs() + "/", ""},
        {L("RemoteFileReference", "Notes.txt"), 14, "Notes.txt", Docs() + "/", ""},
        // Without a Type, or with one the reader does not know, a link follows the extension.
        {L("", "Plan.doc"), 7, "Plan.doc", Docs() + "/", ""},
        {L("Word_Something", "Guide.pdf"), 36, "Guide.pdf", Docs() + "/", ""},
    };
    int expectedRows = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.type + " " + c.link.documentName);
        const std::string file = WriteLink("Pexo_" + std::to_string(expectedRows), c.link);
        Execute({"1", "Pexo_" + std::to_string(expectedRows)});
        ASSERT_EQ(Rows(), ++expectedRows);
        const int tile = TileOfRow(expectedRows);
        EXPECT_EQ(TileField(tile, "file_type"), std::to_string(c.code));
        EXPECT_EQ(TileField(tile, "Parent_id"), std::to_string(myBench_));
        EXPECT_EQ(TileField(tile, "file_long_name"), c.name);
        EXPECT_EQ(TileField(tile, "file_path"), c.folder);
        EXPECT_EQ(TileField(tile, "File_Settings"), c.place);
        EXPECT_EQ(TileField(tile, "Alias"), c.name);
        const auto row = Row(expectedRows);
        EXPECT_EQ(std::vector<std::string>(row.begin(), row.begin() + 7),
                  (std::vector<std::string>{"3", std::to_string(tile), "552", "8", "48", "48", c.name}));
        auto& items = store_.Data().DeskItems;
        ASSERT_TRUE(items.Locate("Id", std::stoi(row[dicDeskId])));
        EXPECT_EQ(items.FieldByName("Parent_Page").AsInteger(), -1);
        EXPECT_EQ(items.FieldByName("Location").AsString(), std::to_string(tile));
        EXPECT_EQ(items.FieldByName("Image_Ref").AsInteger(), expectedRows - 1);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(view_.SlidingItem(), view_.Control(expectedRows));
    }
    EXPECT_TRUE(dialogs_.texts().empty());
    EXPECT_TRUE(pauses_.heldDuringWaits);
    // The bench's pictures, one per item, are in the bench's picture file.
    desktop::components::TBitmapList saved;
    ASSERT_TRUE(LoadPageImageList(saved, BenchImagesFile()));
    EXPECT_EQ(saved.Count(), expectedRows);
}

TEST_F(Intake, ADdeLinkFileMakesATileOfCode1InTheFolderError)
{
    pexo::PexoRecord record;
    record.documentFolder = "Pexo_0412";
    record.linkFolder = dragIn_;
    record.tileName = "Pexo_0412";
    record.pexoFileType = 3;
    ASSERT_TRUE(pexo::WritePexoFile(record));
    Execute({"1", "Pexo_0412"});
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(TileField(TileOfRow(1), "file_type"), "1");
    EXPECT_EQ(TileField(TileOfRow(1), "file_path"), "ERROR/");
    EXPECT_EQ(TileField(TileOfRow(1), "file_long_name"), "Pexo_0412.PEXO");
}

TEST_F(Intake, AnImportCopiesTheDocumentIntoTheStoreAndAsksForTheNameUnlessItIsALink)
{
    WriteFile(FilesInSystemFolder + "Plan.doc", "an older plan");
    const struct {
        Link link;
        bool asked;
        std::string stored;  // the store copy's name
    } cases[] = {
        {L("Word_Selection", "Plan.doc", "Mark", true), true, "Plan~1.doc"},
        {L("Word_Link", "Plan.doc", "", true), false, "Plan~2.doc"},
        // Only the name part of DocumentName counts: nothing is read or written elsewhere.
        {L("Word_Link", "../../elsewhere/Plan.doc", "", true), false, "Plan~3.doc"},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.type + " " + c.link.documentName);
        dialogs_.clear();
        WriteLink("Pexo_I", c.link);
        Execute({"1", "Pexo_I"});
        ASSERT_EQ(Rows(), ++row);
        const int tile = TileOfRow(row);
        ASSERT_EQ(dialogs_.inputs().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(dialogs_.inputs()[0].caption, "Rename Tile");
            EXPECT_EQ(dialogs_.inputs()[0].value, "Plan");
        }
        EXPECT_EQ(TileField(tile, "file_long_name"), c.stored);
        EXPECT_EQ(ReadFile(FilesInSystemFolder + c.stored), "plan");
        EXPECT_EQ(TileField(tile, "File_Settings"), c.link.selection);
        EXPECT_FALSE(fs::exists(dragIn_ + "Pexo_I.PEXO"));
    }
    EXPECT_EQ(ReadFile(FilesInSystemFolder + "Plan.doc"), "an older plan");
}

TEST_F(Intake, ASnapshotTakesItsPictureAsTheTilesThumbnail)
{
    const struct {
        std::string type;
        std::string pictureFolder;  // where the writer put the picture
        std::string place;          // File_Settings
    } cases[] = {
        {"Visio_Snapshot", FilesInSystemFolder, Docs() + "/Flow.vsd"},
        {"Word_Snapshot", dragIn_, "Pexo_9"},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        WriteFile(docs_ / "Flow.vsd", "drawing");
        WriteLink("Pexo_9", L(c.type, "Flow.vsd", "Pexo_9"));
        WriteSnapshotPicture(c.pictureFolder + "Pexo_9.BMP", QColor(20, 160, 60));
        Execute({"1", "Pexo_9"});
        ASSERT_EQ(Rows(), ++row) << dialogs_.last();
        const int tile = TileOfRow(row);
        EXPECT_EQ(TileField(tile, "file_type"), c.type == "Visio_Snapshot" ? "21" : "9");
        EXPECT_EQ(TileField(tile, "Alias"), "Flow - Snapshot");
        EXPECT_EQ(TileField(tile, "File_Settings"), c.place);
        EXPECT_EQ(ReadFile(TileField(tile, "file_path") + TileField(tile, "file_long_name")), "drawing");
        // The picture became the tile's JPEG thumbnail and the item's own picture.
        const std::string id = std::to_string(tile);
        EXPECT_FALSE(fs::exists(ThumbnailsFolder + "D" + id + ".bmp"));
        EXPECT_EQ(LoadJpegFile(ThumbnailsFolder + id + ".jpg").size(), QSize(216, 108));
        EXPECT_TRUE(fs::exists(DeskThumbnailsFolder + Row(row)[dicDeskId] + ".jpg"));
        const QColor centre = view_.BenchImages().Bitmap(row - 1).pixelColor(24, 24);
        EXPECT_EQ(centre, QColor(20, 160, 60));
        fs::remove(c.pictureFolder + "Pexo_9.BMP");
    }
}

TEST_F(Intake, ASnapshotWithoutItsPictureIsRefusedBeforeAnythingIsMade)
{
    WriteLink("Pexo_8", L("Word_Snapshot", "Plan.doc", "Pexo_8", true));
    Execute({"1", "Pexo_8"});
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(dialogs_.texts(),
              (std::vector<std::string>{"Unable to process file \r" + dragIn_ + "Pexo_8.PEXO" +
                                            "\r the file will be deleted. Error Code ()",
                                        "File: " + dragIn_ + "Pexo_8.PEXO\rCould not put this Tile on the Bench"}));
    EXPECT_FALSE(fs::exists(dragIn_ + "Pexo_8.PEXO"));
    EXPECT_FALSE(fs::exists(FilesInSystemFolder + "Plan.doc"));
    store_.Data().TileSearch.Refresh();
    EXPECT_FALSE(store_.Data().TileSearch.Locate("Parent_id", myBench_));
}

TEST_F(Intake, AStoredCopyOfASnapshotsDocumentIsUpdatedOrKeptAsTheUserAnswers)
{
    const struct {
        Answer answer;
        bool made;
        std::string oldCopy;  // what the store's Plan.doc holds afterwards
    } cases[] = {
        {Answer::Cancel, false, "an older plan"},
        {Answer::Yes, true, "plan"},
        {Answer::No, true, "an older plan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        dialogs_.clear();
        WriteFile(FilesInSystemFolder + "Plan.doc", "an older plan");
        const std::string link = WriteLink("Pexo_7", L("Word_Snapshot", "Plan.doc", "Pexo_7", true));
        WriteSnapshotPicture(FilesInSystemFolder + "Pexo_7.bmp", Qt::blue);
        const int rowsBefore = Rows();
        dialogs_.QueueAnswer(c.answer);
        Execute({"1", "Pexo_7"});

        ASSERT_FALSE(dialogs_.messages().empty());
        const std::string question = dialogs_.messages()[0].text;
        const std::regex form("A copy of this file already exists in the Kelvo as a Tile \\[Plan\\.doc\\]\r"
                              " Press Yes to overwrite \\(update\\) the file and create a new Kelvo Tile, \r"
                              "Press No to have the new file renamed to \r\\[ (.*) \\]");
        std::smatch match;
        ASSERT_TRUE(std::regex_match(question, match, form)) << question;
        const std::string proposed = match[1];
        EXPECT_TRUE(std::regex_match(proposed, std::regex(FilesInSystemFolder + "Plan-\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d\\.doc")))
            << proposed;
        EXPECT_EQ(dialogs_.messages()[0].buttons, platform::vcl::Buttons::YesNoCancel);
        EXPECT_EQ(ReadFile(FilesInSystemFolder + "Plan.doc"), c.oldCopy);
        EXPECT_EQ(Rows(), rowsBefore + (c.made ? 1 : 0));
        EXPECT_EQ(fs::exists(link), !c.made);  // a cancelled link file stays for the next start
        if (c.answer == Answer::No) {
            EXPECT_EQ(ReadFile(proposed), "plan");
        }
        if (c.made) {
            // The tile holds the newly stored document, whichever name it took.
            const int tile = TileOfRow(Rows());
            EXPECT_EQ(ReadFile(TileField(tile, "file_path") + TileField(tile, "file_long_name")), "plan");
        }
        if (c.answer == Answer::Cancel) {
            EXPECT_EQ(dialogs_.texts().back(), "File: " + link + "\rCould not put this Tile on the Bench");
            fs::remove(link);
        }
    }
}

TEST_F(Intake, AFailedTileIsReportedWithTheStepItReached)
{
    const std::string link = WriteLink("Pexo_5", L("Word_Link"));
    // The tile table fails while the tile is being made.
    pauses_.onWait = [this] { store_.Data().TileSearch.Close(); };
    Execute({"1", "Pexo_5"});
    pauses_.onWait = nullptr;
    store_.Data().TileSearch.Open();
    EXPECT_EQ(dialogs_.texts(),
              (std::vector<std::string>{"Unable to process file \r" + link + "\r the file will be deleted. Error Code (a-15)",
                                        "File: " + link + "\rCould not put this Tile on the Bench"}));
    EXPECT_FALSE(fs::exists(link));
    EXPECT_EQ(Rows(), 0);
}

TEST_F(Intake, ANamedLinkFileIsWaitedForTenSecondsAtMost)
{
    // It arrives after three seconds, in another case than requested.
    onPause_ = [this] {
        if (now_ >= std::chrono::steady_clock::time_point{} + std::chrono::seconds(3) && !fs::exists(dragIn_ + "PEXO_3.Pexo"))
            WriteFile(dragIn_ + "PEXO_3.Pexo", "[General]\r\nType = Word_Link\r\nDocumentName = Plan.doc\r\nDocumentFolder = " +
                                                   Docs() + "\r\n");
    };
    Execute({"1", "Pexo_3"});
    EXPECT_EQ(Rows(), 1);
    EXPECT_TRUE(dialogs_.texts().empty());
    EXPECT_FALSE(fs::exists(dragIn_ + "PEXO_3.Pexo"));

    onPause_ = nullptr;
    const auto start = now_;
    Execute({"1", "Never"});
    EXPECT_EQ(dialogs_.texts(),
              std::vector<std::string>{"File: " + dragIn_ + "Never.pexo\rCould not put this Tile on the Bench"});
    EXPECT_GE(now_ - start, std::chrono::seconds(10));
    EXPECT_LT(now_ - start, std::chrono::seconds(11));
    EXPECT_EQ(Rows(), 1);
}

TEST_F(Intake, RequestsThatNameNoLinkFileTakeNothingIn)
{
    for (const char* name : {"a", "17", "..", "b", "x:y", "a\\b"})
        WriteLink(name, L("Word_Link"));
    const struct {
        std::vector<std::string> lines;
        std::vector<std::string> messages;
    } cases[] = {
        {{}, {}},
        {{"x", "a"}, {"unable to execute the macro.\rThe Kelvo requires line one to be a number"}},
        {{"1x", "a"}, {"unable to execute the macro.\rThe Kelvo requires line one to be a number"}},
        {{"1"}, {}},
        {{"1", ""}, {}},
        {{"2", "17"}, {}},
        {{"1", ".."}, {}},
        {{"1", "a\\b"}, {}},
        {{"1", "x:y"}, {}},
        {{"1", "../Files To Drag In/a"}, {}},
        {{"1", "b\x01"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.empty() ? "(no lines)" : c.lines[0] + "|" + (c.lines.size() > 1 ? c.lines[1] : ""));
        dialogs_.clear();
        Execute(c.lines);
        EXPECT_EQ(dialogs_.texts(), c.messages);
        EXPECT_EQ(Rows(), 0);
    }
    EXPECT_TRUE(fs::exists(dragIn_ + "a.PEXO"));
    EXPECT_TRUE(fs::exists(dragIn_ + "17.PEXO"));
}

TEST_F(Intake, LinkFilesWaitingAtStartAreTakenInOneAfterAnother)
{
    for (const char* name : {"Pexo_c", "Pexo_a", "Pexo_b"})
        WriteLink(name, L("Word_Selection", "Plan.doc", name));
    WriteFile(dragIn_ + "readme.txt", "not a link file");
    ImportWaiting();
    ASSERT_EQ(Rows(), 3);
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(TileField(TileOfRow(row), "File_Settings"), std::string("Pexo_") + static_cast<char>('a' + row - 1));
        // Each started at the right edge; only the last is still sliding, the others stay where they got.
        EXPECT_EQ(Row(row)[dicLeft], "552");
        EXPECT_EQ(Row(row)[dicTop], "8");
    }
    EXPECT_EQ(view_.SlidingItem(), view_.Control(3));
    EXPECT_EQ(WaitingPexoFiles(), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(dragIn_ + "readme.txt"));
}

TEST_F(Intake, ARequestForALinkFileTheStartUpTookInHasBeenServed)
{
    // The library started the program for this request, which waited until the
    // start-up had taken the link file in.
    WriteLink("Pexo_s", L("Word_Link"));
    ImportWaiting();
    ASSERT_EQ(Rows(), 1);
    Execute({"1", "pexo_S"});
    EXPECT_TRUE(dialogs_.texts().empty());
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(now_, std::chrono::steady_clock::time_point{});  // nothing was waited for

    // A link file of that name written again is taken in again.
    WriteLink("Pexo_s", L("Word_Link"));
    Execute({"1", "Pexo_s"});
    EXPECT_EQ(Rows(), 2);
    EXPECT_TRUE(dialogs_.texts().empty());
}

TEST_F(Intake, ALinkFileFromElsewhereIsTakenInAndLeftWhereItLies)
{
    WriteFile(docs_ / "Given.pexo", "[General]\r\nType = Word_Link\r\nDocumentName = Plan.doc\r\nDocumentFolder = " + Docs() + "\r\n");
    NewTile made;
    CreateTileForFile((docs_ / "Given.pexo").string(), myBench_, 0, 0, "", made);
    EXPECT_TRUE(made.Created);
    EXPECT_EQ(made.TileName, "Plan.doc");
    EXPECT_EQ(TileField(made.TileId, "file_type"), "7");
    EXPECT_TRUE(fs::exists(docs_ / "Given.pexo"));

    // So is one whose tile cannot be made.
    WriteFile(docs_ / "Broken.PEXO", "[General]\r\nType = Word_Snapshot\r\n");
    CreateTileForFile((docs_ / "Broken.PEXO").string(), myBench_, 0, 0, "", made);
    EXPECT_FALSE(made.Created);
    EXPECT_EQ(dialogs_.texts().size(), 1u);
    EXPECT_TRUE(fs::exists(docs_ / "Broken.PEXO"));
}

TEST_F(Intake, AWebAddressGoesOnTheBenchWithTheWebAddressPicture)
{
    PutOnBench(bench_, {.Name = "https://www.example.com/docs/", .What = TBenchPut::TWhat::WebAddress, .At = QPoint(100, 60)});
    ASSERT_EQ(Rows(), 1);
    const int tile = TileOfRow(1);
    EXPECT_EQ(TileField(tile, "file_type"), "13");
    EXPECT_EQ(Row(1)[dicLeft], "100");
    EXPECT_EQ(Row(1)[dicTop], "60");
    EXPECT_EQ(view_.SlidingItem(), nullptr);
    EXPECT_EQ(view_.BenchImages().Bitmap(0), BenchItemPicture(desktop::pictures::LargeTiles_Border().Bitmap(13)));
    EXPECT_EQ(now_, std::chrono::steady_clock::time_point{});  // nothing was waited for
}
