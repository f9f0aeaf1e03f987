// The main road of the system, end to end: the real desktop program runs in
// its own folders, a link file is written and announced through the real
// libPexo.so (loaded with dlopen, as an add-in loads it), and the program
// takes it in as a tile of "My Bench" with its item on the bench. A second
// running copy that shares the tables is told of the change.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "desktop/components/BitmapList.h"
#include "desktop/store/PageImageList.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/Startup.h"
#include "desktop/ui/tests/KelvoProcess.h"
#include "pexolib/tests/PexoLibrary.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/dde/DdeClientConv.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Wait.h"

namespace fs = std::filesystem;
using kelvo::test::TempDir;
using kelvo::test::WriteFile;

namespace {

bool Has(const std::vector<std::string>& lines, const std::string& text)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// A store under the start folder with the cabinet "My Knowledge Elements" and
// its "My Bench", as an earlier run leaves it; returns the id of "My Bench".
int PrepareStore(const fs::path& startFolder)
{
    StoreFixture store(startFolder.string());
    const int cabinet = store.AddNE("My Knowledge Elements", 0, 0, true);
    return store.AddNE("My Bench", 1, cabinet, true);
}

// One table of the program's store, opened as another program would.
class StoreTable {
public:
    StoreTable(const fs::path& startFolder, const char* database, const char* table) : table_(session_)
    {
        session_.SetInstallRoot(startFolder.string());
        session_.SetPrivateDir((startFolder.parent_path() / "reader-private").string());
        table_.SetDatabaseName(database);
        table_.SetTableName(table);
        table_.Open();
    }
    platform::db::TTable& operator*() { return table_; }
    platform::db::TTable* operator->() { return &table_; }

private:
    platform::db::TSession session_;
    platform::db::TTable table_;
};

void StartWithoutFirstRun(KelvoProcess& kelvo)
{
    WriteUserRegistryString(kelvo.ConfigHome(), startup::kProductKey, "FirstRun", "false");
    ASSERT_TRUE(kelvo.Start()) << kelvo.Output();
}

}  // namespace

TEST(IntakeProgram, ALinkFileHandedOverThroughTheLibraryBecomesATileOnTheBench)
{
    TempDir dir;
    KelvoProcess kelvo(dir.path());
    const int myBench = PrepareStore(kelvo.StartFolder());
    StartWithoutFirstRun(kelvo);
    if (HasFatalFailure())
        return;

    // The Word add-in's road: the link file of a bookmarked selection, then the request.
    const fs::path docs = dir.path() / "docs";
    WriteFile(docs / "Plan.doc", "plan");
    const fs::path dragIn = kelvo.StartFolder() / "Data" / "Files To Drag In";
    ASSERT_TRUE(fs::is_directory(dragIn));
    kelvo::test::PexoLibrary pexo;
    ASSERT_TRUE(pexo.Loaded());
    ASSERT_EQ(pexo.CreateTheDotPexo((docs.string() + "/").c_str(), dragIn.c_str(), (docs / "Plan.doc").c_str(),
                                    "Pexo_0412", 1, 0, 0),
              1);
    ASSERT_EQ(pexo.CallThePexo("Pexo_0412"), 1);

    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return Has(kelvo.ActivityLog(), "Draw Desk Id: "); })) << kelvo.Output();
    EXPECT_FALSE(fs::exists(dragIn / "Pexo_0412.PEXO"));
    StoreTable tiles(kelvo.StartFolder(), "KelvoCabinets", "Address_File_Association");
    ASSERT_TRUE(tiles->Locate("Parent_id", myBench));
    const int tile = tiles->FieldByName("ID").AsInteger();
    EXPECT_EQ(tiles->FieldByName("file_type").AsInteger(), 8);
    EXPECT_EQ(tiles->FieldByName("Alias").AsString(), "Plan.doc");
    EXPECT_EQ(tiles->FieldByName("File_Settings").AsString(), "Pexo_0412");
    EXPECT_EQ(tiles->FieldByName("file_path").AsString() + tiles->FieldByName("file_long_name").AsString(),
              (docs / "Plan.doc").string());

    // Requests that name nothing to take in: a first line that is no number is
    // answered, another command and an argument with a path in it do nothing.
    for (const char* macro : {"x\rPexo_0412", "2\r17", "1\r../Pexo_0412"}) {
        platform::dde::DdeClientConv conv;
        ASSERT_TRUE(conv.Connect("Kelvo", "KelvoServer")) << conv.LastError();
        EXPECT_TRUE(conv.ExecuteMacro(macro, true)) << conv.LastError();
    }
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !kelvo.Dialogs().empty(); }));

    EXPECT_EQ(kelvo.Terminate(), 0) << kelvo.Output();
    EXPECT_EQ(kelvo.Dialogs(),
              std::vector<std::string>{"unable to execute the macro.\\rThe Kelvo requires line one to be a number"});
    // The bench item is stored where its slide-in put it, with its picture.
    StoreTable items(kelvo.StartFolder(), "KelvoDesktop", "DeskItems");
    ASSERT_TRUE(items->Locate("Parent_Page", -1));
    EXPECT_EQ(items->FieldByName("Obj_Type").AsInteger(), 3);
    EXPECT_EQ(items->FieldByName("Location").AsString(), std::to_string(tile));
    EXPECT_EQ(items->FieldByName("Left").AsInteger(), 0);
    EXPECT_EQ(items->FieldByName("Top").AsInteger(), 8);
    EXPECT_EQ(items->FieldByName("Width").AsInteger(), 48);
    EXPECT_EQ(items->FieldByName("Alias").AsString(), "Plan.doc");
    EXPECT_EQ(items->RecordCount(), 1);
    desktop::components::TBitmapList pictures;
    EXPECT_TRUE(LoadPageImageList(pictures, (kelvo.StartFolder() / "Bench.deskimages1028").string()));
    EXPECT_EQ(pictures.Count(), 1);
}

TEST(IntakeProgram, ALinkFileWaitingAtStartIsTakenInAndASecondCopyIsToldOfTheChange)
{
    TempDir dir;
    KelvoProcess first(dir.path(), "config");
    KelvoProcess second(dir.path(), "second");
    const int myBench = PrepareStore(first.StartFolder());
    // The second copy shares every table but the desk tables, which it keeps elsewhere.
    const fs::path secondDesk = dir.path() / "second-desk";
    fs::create_directories(secondDesk);
    WriteFile(second.ConfigHome() / "Quillmar Inc" / "aliases.ini", "[KelvoDesktop]\nPath=" + secondDesk.string() + "\n");
    StartWithoutFirstRun(second);
    if (HasFatalFailure())
        return;

    const fs::path docs = dir.path() / "docs";
    WriteFile(docs / "Report.doc", "report");
    const fs::path dragIn = first.StartFolder() / "Data" / "Files To Drag In";
    kelvo::test::PexoLibrary pexo;
    ASSERT_TRUE(pexo.Loaded());
    ASSERT_EQ(pexo.CreateTheDotPexo((docs.string() + "/").c_str(), dragIn.c_str(), (docs / "Report.doc").c_str(),
                                    "Pexo_0413", 0, 1, 0),
              1);

    // The start-up is complete once its intake is done.
    StartWithoutFirstRun(first);
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(fs::exists(dragIn / "Pexo_0413.PEXO"));
    StoreTable tiles(first.StartFolder(), "KelvoCabinets", "Address_File_Association");
    ASSERT_TRUE(tiles->Locate("Parent_id", myBench));
    EXPECT_EQ(tiles->FieldByName("file_long_name").AsString(), "Report.doc");
    EXPECT_EQ(tiles->FieldByName("file_type").AsInteger(), 7);

    EXPECT_TRUE(kelvo::test::WaitUntil([&] { return Has(second.ActivityLog(), "Change to a Tile"); }));
    EXPECT_FALSE(Has(first.ActivityLog(), "Change to a Tile"));  // its own notes are dropped

    EXPECT_EQ(first.Terminate(), 0);
    EXPECT_EQ(second.Terminate(), 0);
    EXPECT_TRUE(first.Dialogs().empty());
    EXPECT_TRUE(second.Dialogs().empty());
    StoreTable firstItems(first.StartFolder(), "KelvoDesktop", "DeskItems");
    EXPECT_TRUE(firstItems->Locate("Parent_Page", -1));
    EXPECT_TRUE(fs::exists(secondDesk / "KelvoDesktop.db"));
}
