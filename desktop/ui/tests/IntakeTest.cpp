// The bench intake in one process: link files taken in through the DDE
// server's execute handler (called directly, or reached over the DDE layer's
// real socket), at start-up and from the tile creator, into a real store with
// the real bench; the dialog service records the texts and gives the answers,
// the waits of tile creation pass at once, and the intake's clock and the
// timer that looks for files waited for are the test's.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <utility>

#include <sys/stat.h>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/Bench.h"
#include "desktop/store/BenchIntake.h"
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/JpegFile.h"
#include "desktop/store/PageImageList.h"
#include "desktop/store/PexoLink.h"
#include "desktop/store/Thumbnails.h"
#include "desktop/store/TileRecords.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/trees/tests/TileTestSupport.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/ui/KelvoServer.h"
#include "pexolib/PexoFile.h"
#include "platform/dde/DdeClientConv.h"
#include "platform/dde/tests/PeerProcess.h"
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
        store_.Desk().InstallRootFolder = store_.Root();
        MakeStoreFolder(store_.Desk(), store_.Root());
        dragIn_ = DragInFolder(store_.Desk());
        benchMain_.resize(600, 80);
        const int cabinet = store_.AddNE("My Knowledge Elements", 0, 0, true);
        myBench_ = store_.AddNE("My Bench", 1, cabinet, true);
        store_.Desk().MyBenchId = myBench_;  // as the cabinet list leaves it
        savedClock_ = store_.Desk().IntakeClock;
        store_.Desk().IntakeClock.now = [this] { return now_; };
        store_.Desk().IntakeClock.later = [this](int ms, std::function<void()> call) {
            EXPECT_EQ(ms, kPutOnBenchLookMs);
            looks_.push_back(std::move(call));
        };
        WriteFile(docs_ / "Plan.doc", "plan");
        WriteFile(docs_ / "Book.xls", "book");
        server_.KelvoServer.OnExecuteMacro = [this](platform::dde::DdeServerConv&, const std::vector<std::string>& lines,
                                                const std::string&) { Execute(lines); };
        std::string error;
        ASSERT_TRUE(server_.Start(&error)) << error;
    }
    void TearDown() override
    {
        DropWaitedForFiles(store_.Desk());
        store_.Desk().IntakeClock = savedClock_;
    }

    // Sends a request over the DDE layer, as a client program does, and
    // lets the server handle it.
    void Request(const std::string& macro)
    {
        platform::dde::DdeClientConv client;
        ASSERT_TRUE(client.Connect(server_.Service(), "KelvoServer")) << client.LastError();
        ASSERT_TRUE(client.ExecuteMacro(macro, true)) << client.LastError();
        client.Close();
        ASSERT_TRUE(kelvo::test::WaitUntil([this] {
            return server_.Server().PendingTransactions() == 0 && !server_.Server().HandlerRunning();
        }));
    }

    // Runs the looks for files waited for that are due.
    void Look()
    {
        auto due = std::move(looks_);
        looks_.clear();
        for (auto& look : due)
            look();
    }
    // Lets time pass, the timer looking for files waited for as it goes.
    void Pass(std::chrono::milliseconds time)
    {
        for (std::chrono::milliseconds passed{0}; passed < time; passed += std::chrono::milliseconds(kPutOnBenchLookMs)) {
            now_ += std::chrono::milliseconds(kPutOnBenchLookMs);
            Look();
        }
    }

    std::string CouldNotPut(const std::string& file) const
    {
        return "File: " + file + "\rCould not put this Tile on the Bench";
    }
    std::string UnableToProcess(const std::string& file, const std::string& step = "") const
    {
        return "Unable to process file \r" + file + "\r the file will be deleted. Error Code (" + step + ")";
    }
    // The names of the files in a folder.
    static std::vector<std::string> Entries(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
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
    // The DDE request and the start-up's intake as the window runs them, on the bench requests go to.
    void Execute(const std::vector<std::string>& lines) { ExecuteKelvoMacro(store_.Desk(), *target_, view_.BenchWidth(), lines); }
    void ImportWaiting() { ImportWaitingPexoFiles(store_.Desk(), bench_, view_.BenchWidth()); }

    StoreFixture store_;
    TempDir docs_;
    platform::vcl::RecordingDialogs dialogs_;
    CountingTilePauses pauses_{store_.Desk()};
    QWidget benchMain_;
    TDeskItemModel bench_{BenchPageId};
    TBenchView view_{store_.Desk(), bench_, &benchMain_, nullptr};
    TDeskItemModel* target_ = &bench_;
    std::string dragIn_;
    int myBench_ = 0;
    TIntakeClock savedClock_;
    std::chrono::steady_clock::time_point now_{};
    std::vector<std::function<void()>> looks_;
    TKelvoServer server_{nullptr, "KelvoIntakeTest"};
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
    ASSERT_TRUE(LoadPageImageList(saved, BenchImagesFile(store_.Desk())));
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
    WriteFile(store_.Desk().FilesInSystemFolder + "Plan.doc", "an older plan");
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
        EXPECT_EQ(ReadFile(store_.Desk().FilesInSystemFolder + c.stored), "plan");
        EXPECT_EQ(TileField(tile, "File_Settings"), c.link.selection);
        EXPECT_FALSE(fs::exists(dragIn_ + "Pexo_I.PEXO"));
    }
    EXPECT_EQ(ReadFile(store_.Desk().FilesInSystemFolder + "Plan.doc"), "an older plan");
}

TEST_F(Intake, ASnapshotTakesItsPictureAsTheTilesThumbnail)
{
    const struct {
        std::string type;
        std::string pictureFolder;  // where the writer put the picture
        std::string place;          // File_Settings
    } cases[] = {
        {"Visio_Snapshot", store_.Desk().FilesInSystemFolder, Docs() + "/Flow.vsd"},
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
        EXPECT_FALSE(fs::exists(store_.Desk().ThumbnailsFolder + "D" + id + ".bmp"));
        EXPECT_EQ(LoadJpegFile(store_.Desk().ThumbnailsFolder + id + ".jpg").size(), QSize(216, 108));
        EXPECT_TRUE(fs::exists(store_.Desk().DeskThumbnailsFolder + Row(row)[dicDeskId] + ".jpg"));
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
              std::vector<std::string>{"Unable to process file \r" + dragIn_ + "Pexo_8.PEXO" +
                                       "\r the file will be deleted. Error Code ()"});
    EXPECT_FALSE(fs::exists(dragIn_ + "Pexo_8.PEXO"));
    EXPECT_FALSE(fs::exists(store_.Desk().FilesInSystemFolder + "Plan.doc"));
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
        WriteFile(store_.Desk().FilesInSystemFolder + "Plan.doc", "an older plan");
        const std::string link = WriteLink("Pexo_7", L("Word_Snapshot", "Plan.doc", "Pexo_7", true));
        WriteSnapshotPicture(store_.Desk().FilesInSystemFolder + "Pexo_7.bmp", Qt::blue);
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
        EXPECT_TRUE(std::regex_match(proposed, std::regex(store_.Desk().FilesInSystemFolder + "Plan-\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d\\.doc")))
            << proposed;
        EXPECT_EQ(dialogs_.messages()[0].buttons, platform::vcl::Buttons::YesNoCancel);
        EXPECT_EQ(ReadFile(store_.Desk().FilesInSystemFolder + "Plan.doc"), c.oldCopy);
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

// Answers as RecordingDialogs does, but first waits for the user as a real
// box does: requests are served meanwhile, and the test sends some then.
class WaitingDialogs : public platform::vcl::RecordingDialogs {
public:
    std::function<void()> meanwhile;  // run once, inside the first wait

    Answer Message(const platform::vcl::MessageRequest& request) override
    {
        Wait();
        return RecordingDialogs::Message(request);
    }
    std::optional<std::string> Input(const platform::vcl::InputRequest& request) override
    {
        Wait();
        return RecordingDialogs::Input(request);
    }

private:
    void Wait()
    {
        platform::vcl::WaitingForUser waiting;
        if (auto run = std::exchange(meanwhile, nullptr))
            run();
    }
};

TEST_F(Intake, RequestsAreServedWhileAnIntakeAsksButItsOwnFileIsNotTakenInTwice)
{
    // The holds of tile creation are the server's own, as in the program.
    store_.Desk().Pauses.holdRequests = [this] { return server_.HoldRequests(); };
    store_.Desk().Pauses.requestsHeld = [this] { return server_.RequestsHeld(); };
    const struct {
        const char* asks;
        Link link;
        std::size_t questions;  // what its intake asks once
    } cases[] = {
        // The question whether to overwrite the store's copy of a snapshot's
        // document (requests are served there), then its tile's name.
        {"copy question", L("Word_Snapshot", "Plan.doc", "Pexo_A", true), 2},
        // The name of an imported document's tile.
        {"Rename Tile", L("Word_Selection", "Plan.doc", "Mark", true), 1},
    };
    int rows = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asks);
        WriteFile(store_.Desk().FilesInSystemFolder + "Plan.doc", "an older plan");
        WriteSnapshotPicture(store_.Desk().FilesInSystemFolder + "Pexo_A.bmp", Qt::blue);
        WriteLink("Pexo_A", c.link);
        WaitingDialogs dialogs;
        dialogs.QueueAnswer(Answer::Yes);
        dialogs.meanwhile = [&] {
            // The same file named again, and another one, while the user is asked.
            WriteLink("Pexo_B", L("Word_Link", "Book.xls"));
            Request("1\rPexo_A");
            Request("1\rPexo_B");
            EXPECT_EQ(Rows(), rows + 1);
            EXPECT_FALSE(fs::exists(dragIn_ + "Pexo_B.PEXO"));
            EXPECT_TRUE(fs::exists(dragIn_ + "Pexo_A.PEXO"));
        };
        Request("1\rPexo_A");

        EXPECT_EQ(dialogs.messages().size() + dialogs.inputs().size(), c.questions);
        ASSERT_EQ(Rows(), rows + 2);
        const int other = TileOfRow(rows + 1);
        const int asked = TileOfRow(rows + 2);
        EXPECT_EQ(TileField(other, "file_long_name"), "Book.xls");
        EXPECT_EQ(TileField(asked, "File_Settings"), c.link.selection);
        // Two tiles of "My Bench", each in a place of its own.
        EXPECT_NE(TileField(other, "Order"), TileField(asked, "Order"));
        EXPECT_FALSE(fs::exists(dragIn_ + "Pexo_A.PEXO"));
        rows += 2;
    }
    // Nothing was made twice: one tile per bench item.
    auto& tiles = store_.Data().TileSearch;
    int inMyBench = 0;
    for (tiles.First(); !tiles.Eof(); tiles.Next())
        inMyBench += tiles.FieldByName("Parent_id").AsInteger() == myBench_ ? 1 : 0;
    EXPECT_EQ(inMyBench, rows);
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
              std::vector<std::string>{"Unable to process file \r" + link + "\r the file will be deleted. Error Code (a-15)"});
    EXPECT_FALSE(fs::exists(link));
    EXPECT_EQ(Rows(), 0);
}

TEST_F(Intake, ANamedLinkFileIsWaitedForTenSecondsAtMost)
{
    // It arrives after three seconds, in another case than requested.
    Request("1\rPexo_3");
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(WaitedForFiles(store_.Desk()), std::vector<std::string>{dragIn_ + "Pexo_3.pexo"});
    Pass(std::chrono::seconds(3));
    EXPECT_EQ(Rows(), 0);
    WriteFile(dragIn_ + "PEXO_3.Pexo",
              "[General]\r\nType = Word_Link\r\nDocumentName = Plan.doc\r\nDocumentFolder = " + Docs() + "\r\n");
    Look();
    EXPECT_EQ(Rows(), 1);
    EXPECT_TRUE(dialogs_.texts().empty());
    EXPECT_FALSE(fs::exists(dragIn_ + "PEXO_3.Pexo"));
    EXPECT_TRUE(WaitedForFiles(store_.Desk()).empty());
    EXPECT_TRUE(looks_.empty());  // nothing is looked for any more

    Request("1\rNever");
    Pass(std::chrono::milliseconds(9950));
    EXPECT_TRUE(dialogs_.texts().empty());
    Pass(std::chrono::milliseconds(50));
    EXPECT_EQ(dialogs_.notices(), std::vector<std::string>{CouldNotPut(dragIn_ + "Never.pexo")});
    EXPECT_EQ(dialogs_.texts(), dialogs_.notices());
    EXPECT_TRUE(WaitedForFiles(store_.Desk()).empty());
    EXPECT_EQ(Rows(), 1);
}

TEST_F(Intake, ARequestWaitingForItsFileHoldsUpNoOther)
{
    // Three requests for files that are not there yet, then one whose file is:
    // the last is served at once.
    for (const char* name : {"Pexo_w1", "Pexo_w2", "Pexo_w3"})
        Request(std::string("1\r") + name);
    WriteLink("Pexo_ok", L("Word_Selection", "Plan.doc", "ok"));
    Request("1\rPexo_ok");
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(TileField(TileOfRow(1), "File_Settings"), "ok");
    EXPECT_EQ(now_, std::chrono::steady_clock::time_point{});  // no time has passed
    EXPECT_EQ(WaitedForFiles(store_.Desk()).size(), 3u);

    // Files that come go on the bench in the order they were named.
    WriteLink("Pexo_w3", L("Word_Selection", "Plan.doc", "w3"));
    WriteLink("Pexo_w1", L("Word_Selection", "Plan.doc", "w1"));
    Pass(std::chrono::seconds(2));
    ASSERT_EQ(Rows(), 3);
    EXPECT_EQ(TileField(TileOfRow(2), "File_Settings"), "w1");
    EXPECT_EQ(TileField(TileOfRow(3), "File_Settings"), "w3");

    // A file that has come goes before a later request, even before the timer looks.
    WriteLink("Pexo_w2", L("Word_Selection", "Plan.doc", "w2"));
    WriteLink("Pexo_next", L("Word_Selection", "Plan.doc", "next"));
    Request("1\rPexo_next");
    ASSERT_EQ(Rows(), 5);
    EXPECT_EQ(TileField(TileOfRow(4), "File_Settings"), "w2");
    EXPECT_EQ(TileField(TileOfRow(5), "File_Settings"), "next");
    EXPECT_TRUE(WaitedForFiles(store_.Desk()).empty());

    // While the requests are held (the start-up, a tile creation), a file
    // that has come waits too; when the hold ends it is taken in.
    Request("1\rPexo_held");
    WriteLink("Pexo_held", L("Word_Selection", "Plan.doc", "held"));
    pauses_.heldFromOutside = true;
    Pass(std::chrono::seconds(1));
    EXPECT_EQ(Rows(), 5);
    pauses_.heldFromOutside = false;
    Look();
    ASSERT_EQ(Rows(), 6);
    EXPECT_EQ(TileField(TileOfRow(6), "File_Settings"), "held");
    EXPECT_TRUE(dialogs_.texts().empty());
}

TEST_F(Intake, AFileThatNeverComesIsReportedWithoutHoldingUpTheRequestsBehindIt)
{
    Request("1\rPexo_gone");
    Pass(std::chrono::seconds(10));
    // Shown without waiting for the user: the request behind it is served
    // while the message is still on screen.
    EXPECT_EQ(dialogs_.notices(), std::vector<std::string>{CouldNotPut(dragIn_ + "Pexo_gone.pexo")});
    WriteLink("Pexo_after", L("Word_Link"));
    Request("1\rPexo_after");
    EXPECT_EQ(Rows(), 1);

    // A tile that cannot be made is reported without waiting as well.
    WriteLink("Pexo_8", L("Word_Snapshot", "Plan.doc", "Pexo_8", true));
    dialogs_.clear();
    Request("1\rPexo_8");
    EXPECT_EQ(dialogs_.notices(), std::vector<std::string>{UnableToProcess(dragIn_ + "Pexo_8.PEXO")});
}

TEST_F(Intake, FilesWaitedForAreForgottenWhenTheirBenchGoes)
{
    {
        QWidget otherMain;
        TDeskItemModel otherBench(BenchPageId);
        TBenchView other(store_.Desk(), otherBench, &otherMain, nullptr);
        target_ = &otherBench;
        Request("1\rPexo_gone");
        EXPECT_EQ(WaitedForFiles(store_.Desk()).size(), 1u);
    }
    EXPECT_TRUE(WaitedForFiles(store_.Desk()).empty());
    target_ = &bench_;
    // The look that was due does nothing, and nothing is reported.
    Pass(std::chrono::seconds(11));
    EXPECT_TRUE(dialogs_.texts().empty());

    // A request afterwards is waited for as ever.
    Request("1\rPexo_later");
    WriteLink("Pexo_later", L("Word_Link"));
    Pass(std::chrono::milliseconds(100));
    EXPECT_EQ(Rows(), 1);
}

TEST_F(Intake, WhatIsNoLinkFileOrNamesNoFileToImportIsReportedAndDeleted)
{
    fs::create_directories(docs_ / "Folder.doc");
    WriteFile(docs_ / "Folder.doc" / "inside.txt", "a whole tree");
    ASSERT_EQ(::mkfifo((docs_ / "Pipe.doc").c_str(), 0600), 0);
    fs::create_symlink("/proc/self/environ", docs_ / "Environment.doc");
    WriteSnapshotPicture(store_.Desk().FilesInSystemFolder + "Pexo_bad.bmp", Qt::red);
    const auto importing = [](const std::string& type, const std::string& folder, const std::string& name) {
        return "[General]\r\nType = " + type + "\r\nDocumentName = " + name + "\r\nDocumentFolder = " + folder +
               "\r\nIsASelection = False\r\nIsImport = True\r\n";
    };
    struct Case {
        const char* what;
        std::string text;
    };
    std::vector<Case> cases = {
        {"an empty file", ""},
        {"a file cut short before its first key", "[General]\r\nTy"},
        {"a binary file", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10) + "[General]\r\nType = Word_Link\r\n"},
        {"a file over 64 KiB", "[General]\r\nType = Word_Link\r\nDocumentName = Plan.doc\r\nDocumentFolder = " + Docs() +
                                   "\r\nIsASelection = True\r\nSelection = " + std::string(70000, 'x') + "\r\n"},
        {"a folder to import", importing("Word_Link", Docs(), "Folder.doc")},
        {"the process's environment to import", importing("Word_Link", "/proc/self", "environ")},
        {"a link to it", importing("Word_Selection", Docs(), "Environment.doc")},
        {"a device to import", importing("Excel_Link", "/dev", "zero")},
        {"a pipe to import", importing("Word_Link", Docs(), "Pipe.doc")},
        {"a snapshot of the environment", importing("Visio_Snapshot", "/proc/self", "environ")},
        {"a snapshot of a folder, not imported", "[General]\r\nType = Word_Snapshot\r\nDocumentName = Folder.doc\r\n"
                                                 "DocumentFolder = " + Docs() + "\r\n"},
    };
    if (fs::is_regular_file("/sys/devices/system/cpu/online"))
        cases.push_back({"a file of /sys to import", importing("Word_Link", "/sys/devices/system/cpu", "online")});
    const std::vector<std::string> stored = Entries(store_.Desk().FilesInSystemFolder);
    const std::string link = dragIn_ + "Pexo_bad.PEXO";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs_.clear();
        WriteFile(link, c.text);
        Request("1\rPexo_bad");
        // One message says why the link file is refused and that it goes.
        EXPECT_EQ(dialogs_.texts(), std::vector<std::string>{UnableToProcess(link)});
        EXPECT_FALSE(fs::exists(link));
        EXPECT_EQ(Rows(), 0);
        EXPECT_EQ(Entries(store_.Desk().FilesInSystemFolder), stored);  // nothing was copied into the store
    }
    store_.Data().TileSearch.Refresh();
    EXPECT_FALSE(store_.Data().TileSearch.Locate("Parent_id", myBench_));
}

TEST_F(Intake, AnImportWhoseDocumentCannotBeCopiedKeepsItsLinkFileForAnotherTry)
{
    WriteSnapshotPicture(store_.Desk().FilesInSystemFolder + "Pexo_c.bmp", Qt::green);
    const struct {
        Link link;
        int code;
    } cases[] = {
        {L("Word_Link", "Draft.doc", "", true), 7},
        {L("Word_Selection", "Draft.doc", "Mark", true), 8},
        {L("Excel_Selection", "Draft.doc", "A1", true), 11},
        {L("RemoteFileReference", "Draft.doc", "", true), 7},
        {L("Word_Snapshot", "Draft.doc", "Pexo_c", false), 9},
    };
    const std::string document = (docs_ / "Draft.doc").string();
    int rows = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.type);
        dialogs_.clear();
        fs::remove(document);
        const std::string link = WriteLink("Pexo_c", c.link);
        Request("1\rPexo_c");
        EXPECT_EQ(dialogs_.texts(), std::vector<std::string>{"File: " + document +
                                                             "\rCould not be copied\rThe Tile will not be created.\r"
                                                             "If the file is in use, close it and try again"});
        EXPECT_TRUE(fs::exists(link));
        EXPECT_EQ(Rows(), rows);

        // Once the document can be read, the link file is taken in.
        WriteFile(document, "draft");
        dialogs_.clear();
        Request("1\rPexo_c");
        ASSERT_EQ(Rows(), ++rows);
        EXPECT_EQ(TileField(TileOfRow(rows), "file_type"), std::to_string(c.code));
        EXPECT_EQ(ReadFile(TileField(TileOfRow(rows), "file_path") + TileField(TileOfRow(rows), "file_long_name")), "draft");
        EXPECT_FALSE(fs::exists(link));
        EXPECT_TRUE(dialogs_.texts().empty());
    }
}

TEST_F(Intake, ALinkedPlaceLongerThanATileHoldsIsCutAndLogged)
{
    const std::string place255 = std::string(250, 'a') + "ééééé";
    const struct {
        const char* type;
        std::string selection;
        std::string stored;
        bool logged;
    } cases[] = {
        // A plain link has no place at all: nothing is cut.
        {"Word_Link", "", "", false},
        {"Excel_Selection", place255, place255, false},
        {"Excel_Selection", place255 + "é" + std::string(99, 'b'), place255, true},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection.size());
        ClearActivityLog(store_.Desk());
        const std::string link = WriteLink("Pexo_long", L(c.type, "Book.xls", c.selection));
        Request("1\rPexo_long");
        ASSERT_EQ(Rows(), ++row);
        EXPECT_EQ(TileField(TileOfRow(row), "File_Settings"), c.stored);
        std::vector<std::string> cuts;
        for (const std::string& line : store_.Desk().ActivityLogLines)
            if (line.find("Selection cut") != std::string::npos)
                cuts.push_back(line.substr(line.find("Selection cut")));
        EXPECT_EQ(cuts, c.logged ? std::vector<std::string>{"Selection cut to 255 characters: " + link}
                                 : std::vector<std::string>{});
    }
    EXPECT_TRUE(dialogs_.texts().empty());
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
    EXPECT_EQ(WaitingPexoFiles(store_.Desk()), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(dragIn_ + "readme.txt"));
}

TEST_F(Intake, IntakesThatOverlapTakeEachLinkFileInOnce)
{
    // A second intake of the waiting files starts while the first one's tile
    // creation lets events run (its first link file is still there then).
    for (const char* name : {"Pexo_a", "Pexo_b", "Pexo_c", "Pexo_d"})
        WriteLink(name, L("Word_Link", "Plan.doc", name));
    bool again = true;
    pauses_.onWait = [&] {
        if (std::exchange(again, false))
            ImportWaiting();
    };
    ImportWaiting();
    pauses_.onWait = nullptr;
    EXPECT_FALSE(again);
    ASSERT_EQ(Rows(), 4);
    std::vector<std::string> places;
    for (int row = 1; row <= 4; ++row)
        places.push_back(TileField(TileOfRow(row), "File_Settings"));
    std::sort(places.begin(), places.end());
    EXPECT_EQ(places, (std::vector<std::string>{"Pexo_a", "Pexo_b", "Pexo_c", "Pexo_d"}));
    EXPECT_EQ(WaitingPexoFiles(store_.Desk()), std::vector<std::string>{});
    // The first intake finds the files the second took in gone and served: none is waited for.
    EXPECT_EQ(WaitedForFiles(store_.Desk()), std::vector<std::string>{});
    EXPECT_TRUE(dialogs_.texts().empty());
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
    CreateTileForFile(store_.Desk(), (docs_ / "Given.pexo").string(), myBench_, 0, 0, "", made);
    EXPECT_TRUE(made.Created);
    EXPECT_EQ(made.TileName, "Plan.doc");
    EXPECT_EQ(TileField(made.TileId, "file_type"), "7");
    EXPECT_TRUE(fs::exists(docs_ / "Given.pexo"));

    // So is one whose tile cannot be made.
    WriteFile(docs_ / "Broken.PEXO", "[General]\r\nType = Word_Snapshot\r\n");
    CreateTileForFile(store_.Desk(), (docs_ / "Broken.PEXO").string(), myBench_, 0, 0, "", made);
    EXPECT_FALSE(made.Created);
    EXPECT_EQ(dialogs_.texts().size(), 1u);
    EXPECT_TRUE(fs::exists(docs_ / "Broken.PEXO"));
}

TEST_F(Intake, AWebAddressGoesOnTheBenchWithTheWebAddressPicture)
{
    PutOnBench(store_.Desk(), bench_, {.Name = "https://www.example.com/docs/", .What = TBenchPut::TWhat::WebAddress, .At = QPoint(100, 60)});
    ASSERT_EQ(Rows(), 1);
    const int tile = TileOfRow(1);
    EXPECT_EQ(TileField(tile, "file_type"), "13");
    EXPECT_EQ(Row(1)[dicLeft], "100");
    EXPECT_EQ(Row(1)[dicTop], "60");
    EXPECT_EQ(view_.SlidingItem(), nullptr);
    EXPECT_EQ(view_.BenchImages().Bitmap(0), BenchItemPicture(desktop::pictures::LargeTiles_Border().Bitmap(13)));
    EXPECT_EQ(now_, std::chrono::steady_clock::time_point{});  // nothing was waited for
}
