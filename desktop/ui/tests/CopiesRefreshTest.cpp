// Two running copies of the program on one store: copy A keeps the NE, tile,
// form and counter tables in its install root, copy B shares them (its
// aliases point there) and keeps its own desk tables. B changes tiles and NEs
// through its own store procedures, which post and broadcast the change
// note over the real message bus; A marks the notes and refreshes once at its
// next activation. Both are driven, and A's screen is read, over each copy's
// test-control conversation on the real DDE layer; A's stored desk items are
// read once it has been stopped without saving.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <signal.h>

#include "desktop/store/Bench.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/Startup.h"
#include "desktop/ui/TestControl.h"
#include "desktop/ui/tests/KelvoProcess.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/dde/DdeClientConv.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Wait.h"

namespace fs = std::filesystem;
using kelvo::test::TempDir;
using kelvo::test::WaitUntil;
using kelvo::test::WriteFile;

namespace {

using Lines = std::vector<std::string>;

int Count(const Lines& lines, const std::string& text)
{
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.size() >= text.size() && l.compare(l.size() - text.size(), text.size(), text) == 0;
    }));
}

Lines SplitLines(const std::string& text)
{
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A copy's test-control conversation.
class Control {
public:
    explicit Control(std::string topic) : topic_(std::move(topic)) {}

    bool Execute(const std::string& macro)
    {
        platform::dde::DdeClientConv conv;
        return conv.AwaitConnect(TTestControl::kService, topic_, std::chrono::seconds(30))
               && conv.ExecuteMacro(macro, true);
    }
    // The lines of a request's answer; {"(no answer)"} without one.
    Lines Request(const std::string& item)
    {
        platform::dde::DdeClientConv conv;
        if (!conv.AwaitConnect(TTestControl::kService, topic_, std::chrono::seconds(30)))
            return {"(no answer)"};
        const std::optional<std::string> text = conv.Request(item);
        return text ? SplitLines(*text) : Lines{"(no answer)"};
    }

private:
    std::string topic_;
};

// What copy A shows, as ids of the shared store.
struct SharedStore {
    int plans = 0;    // an NE with the tile "Plan.doc"
    int plan = 0;
    int doomed = 0;   // an NE with two tiles
};

QImage Picture()
{
    QImage picture(48, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    return picture;
}

void Add(TDeskItemModel& items, int kind, int location, int x, const std::string& caption)
{
    TDeskItem item;
    item.Kind = kind;
    item.Location = std::to_string(location);
    item.Bounds = QRect(x, 20, 48, 48);
    item.Caption = caption;
    items.Append(item, Picture());
}

// A's store: the NEs and tiles; on its bench the tile "Plan.doc"; its page
// "Work" with that tile and two neighbouring items of the NE "Doomed"; its
// spill lines 1 and 3 show "Plans" and "Doomed".
SharedStore PrepareCopyA(const KelvoProcess& a)
{
    SharedStore ids;
    StoreFixture store(a.StartFolder().string());
    const int cabinet = store.AddNE("My Knowledge Elements", 0, 0, true);
    store.AddNE("My Bench", 1, cabinet, true);
    ids.plans = store.AddNE("Plans", 1, cabinet);
    ids.plan = store.AddTile(ids.plans, "Plan.doc");
    ids.doomed = store.AddNE("Doomed", 1, cabinet);
    store.AddTile(ids.doomed, "Doomed 1.doc");
    store.AddTile(ids.doomed, "Doomed 2.doc", 0, 2);

    TDeskItemModel bench(BenchPageId);
    Add(bench, dkTile, ids.plan, 0, "Plan.doc");
    SaveDeskItem(store.Desk(), bench, 1, true);
    SaveBenchImages(store.Desk(), bench);
    TDeskItemModel page(0);
    SaveDesktopPage(store.Desk(), page, "Work");
    Add(page, dkTile, ids.plan, 20, "Plan.doc");
    Add(page, dkNE, ids.doomed, 100, "Doomed");
    Add(page, dkNE, ids.doomed, 160, "Doomed");
    for (int row = 1; row <= page.Count(); ++row)
        SaveDeskItem(store.Desk(), page, row, true);
    SaveDeskItemPictures(store.Desk(), page);

    WriteFile(a.StartFolder() / "KelvoSettings.ini", "[Spills]\nLine_1=" + std::to_string(ids.plans)
                                                         + "\nLine_3=" + std::to_string(ids.doomed) + "\n");
    return ids;
}


// The rows of a table as "field=value" texts of the listed fields, for rows whose `key` is `value`.
Lines Rows(const fs::path& startFolder, const char* database, const char* tableName, const char* key, int value,
           const std::vector<const char*>& fields)
{
    StoreTable table(startFolder, database, tableName);
    Lines rows;
    for (table->First(); !table->Eof(); table->Next()) {
        if (table->FieldByName(key).AsInteger() != value)
            continue;
        std::string row;
        for (const char* field : fields)
            row += std::string(field) + "=" + table->FieldByName(field).AsString() + ";";
        rows.push_back(row);
    }
    return rows;
}

class CopiesRefresh : public testing::Test {
protected:
    void SetUp() override
    {
        for (KelvoProcess* copy : {&a_, &b_}) {
            WriteUserRegistryString(copy->ConfigHome(), startup::kProductKey, "FirstRun", "false");
            copy->Environment().insert(TTestControl::kEnvironmentVariable, copy == &a_ ? "A" : "B");
        }
        // B shares every table but the desk tables with A.
        const std::string tables = (a_.StartFolder() / "Data" / "Tables").string();
        WriteFile(b_.ConfigHome() / "Quillmar Inc" / "aliases.ini",
                  "[KelvoCabinets]\nPath=" + tables + "\n[KelvoFields]\nPath=" + tables + "\n[KelvoMisc]\nPath="
                      + tables + "\n");
        ids_ = PrepareCopyA(a_);
        ASSERT_TRUE(a_.Start()) << a_.Output();
        ASSERT_TRUE(b_.Start()) << b_.Output();
        // A shows its spill view, whose lines fill as it opens.
        ASSERT_TRUE(controlA_.Execute("view\r13"));
        ASSERT_TRUE(WaitUntil([&] { return controlA_.Request("spill line 3").size() == 3; }, std::chrono::seconds(20)))
            << Join(controlA_.Request("spill line 3"));
    }

    void TearDown() override
    {
        EXPECT_TRUE(a_.Dialogs().empty()) << Join(a_.Dialogs());
        EXPECT_TRUE(b_.Dialogs().empty()) << Join(b_.Dialogs());
    }

    static std::string Join(const Lines& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + " | ";
        return text;
    }
    bool ALogged(const std::string& line, int times)
    {
        return WaitUntil([&] { return Count(a_.ActivityLog(), line) >= times; }, std::chrono::seconds(30));
    }
    // Stops A at once, without the saves of its close, so that its desk tables show what the refresh stored.
    void StopAWithoutSaving()
    {
        ::kill(static_cast<pid_t>(a_.Pid()), SIGKILL);
        a_.WaitForExit();
    }

    TempDir dir_;
    KelvoProcess a_{dir_.path() / "a"};
    KelvoProcess b_{dir_.path() / "b"};
    Control controlA_{"A"};
    Control controlB_{"B"};
    SharedStore ids_;
};

TEST_F(CopiesRefresh, ATileRenamedByTheOtherCopyTakesItsNameEverywhereAtTheNextActivationOnly)
{
    EXPECT_EQ(controlA_.Request("bench"), Lines{"Plan.doc"});
    EXPECT_EQ(controlA_.Request("spill line 1"), (Lines{"Plans", "Plan.doc"}));
    EXPECT_EQ(controlA_.Request("spill tiles"), Lines{"Plan.doc"});

    // B renames the tile twice while A is in the background.
    ASSERT_TRUE(controlB_.Execute("rename tile\r" + std::to_string(ids_.plan) + "\rInterim"));
    ASSERT_TRUE(ALogged("Change to a Tile", 1)) << Join(a_.ActivityLog());
    ASSERT_TRUE(controlB_.Execute("rename tile\r" + std::to_string(ids_.plan) + "\rThe Plan"));
    ASSERT_TRUE(ALogged("Change to a Tile", 2)) << Join(a_.ActivityLog());
    EXPECT_EQ(controlA_.Request("bench"), Lines{"Plan.doc"});  // nothing redrawn before the activation
    EXPECT_EQ(Count(b_.ActivityLog(), "Change to a Tile"), 0);  // B drops its own notes

    ASSERT_TRUE(controlA_.Execute("activate"));
    ASSERT_TRUE(ALogged("Refreshing Tiles", 1)) << Join(a_.ActivityLog());
    EXPECT_EQ(controlA_.Request("bench"), Lines{"The Plan"});
    EXPECT_EQ(controlA_.Request("page"), (Lines{"The Plan", "Doomed", "Doomed"}));
    EXPECT_EQ(controlA_.Request("spill line 1"), (Lines{"Plans", "The Plan"}));
    EXPECT_EQ(controlA_.Request("spill tiles"), Lines{"The Plan"});
    // One refresh for the two notes; the next activation has nothing to do.
    ASSERT_TRUE(controlA_.Execute("activate"));
    EXPECT_EQ(controlA_.Request("bench"), Lines{"The Plan"});
    EXPECT_EQ(Count(a_.ActivityLog(), "Refreshing Tiles"), 1);
    EXPECT_EQ(Count(a_.ActivityLog(), "Refreshing NEs"), 0);

    // The refresh stored the new captions itself.
    StopAWithoutSaving();
    EXPECT_EQ(Rows(a_.StartFolder(), "KelvoDesktop", "DeskItems", "Obj_Type", dkTile, {"Alias"}),
              (Lines{"Alias=The Plan;", "Alias=The Plan;"}));
    EXPECT_EQ(b_.Terminate(), 0) << b_.Output();
}

TEST_F(CopiesRefresh, AnNEDeletedByTheOtherCopyLeavesItsSpillLineAndDeskItemsAndItsTileRowsStayAsLeft)
{
    const Lines tilesBefore =
        Rows(a_.StartFolder(), "KelvoCabinets", "Address_File_Association", "Parent_id", ids_.doomed, {"ID"});
    ASSERT_EQ(tilesBefore.size(), 2u);

    ASSERT_TRUE(controlB_.Execute("delete ne\r" + std::to_string(ids_.doomed)));
    ASSERT_TRUE(ALogged("Change to an NE", 1)) << Join(a_.ActivityLog());
    // The tile rows as B left them.
    const std::vector<const char*> fields{"ID", "Parent_id", "stop_time", "Alias"};
    const Lines tilesLeft =
        Rows(a_.StartFolder(), "KelvoCabinets", "Address_File_Association", "Parent_id", ids_.doomed, fields);
    EXPECT_EQ(controlA_.Request("spill line 3"), (Lines{"Doomed", "Doomed 1.doc", "Doomed 2.doc"}));

    ASSERT_TRUE(controlA_.Execute("activate"));
    ASSERT_TRUE(ALogged("Refreshing NEs", 1)) << Join(a_.ActivityLog());
    EXPECT_EQ(controlA_.Request("spill line 3"), Lines{""});
    EXPECT_EQ(controlA_.Request("spill line 1"), (Lines{"Plans", "Plan.doc"}));
    EXPECT_EQ(controlA_.Request("page"), Lines{"Plan.doc"});
    EXPECT_EQ(controlA_.Request("bench"), Lines{"Plan.doc"});
    EXPECT_EQ(Rows(a_.StartFolder(), "KelvoCabinets", "Address_File_Association", "Parent_id", ids_.doomed, fields),
              tilesLeft);

    StopAWithoutSaving();
    EXPECT_TRUE(Rows(a_.StartFolder(), "KelvoDesktop", "DeskItems", "Obj_Type", dkNE, {"Id"}).empty());
    EXPECT_EQ(Rows(a_.StartFolder(), "KelvoDesktop", "DeskItems", "Obj_Type", dkTile, {"Alias"}).size(), 2u);
    EXPECT_EQ(b_.Terminate(), 0) << b_.Output();
}

}  // namespace
