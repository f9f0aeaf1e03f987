// Saved lists on a real store: spill and cabinet configurations saved under a
// name, and what the list manager's result does to them, to the desktop
// pages and to the cabinets.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/DeskPages.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/NERecords.h"
#include "desktop/store/NERows.h"
#include "desktop/store/PageImageList.h"
#include "desktop/store/SavedLists.h"
#include "desktop/store/SpillLines.h"
#include "desktop/store/tests/StoreFixture.h"
#include "platform/vcl/Dialogs.h"

namespace fs = std::filesystem;
using kelvo::test::WriteFile;

namespace {

// Each test starts with an empty activity log and one top-level cabinet NE, under which the tests
// add their NEs.
class SavedLists : public testing::Test {
protected:
    SavedLists()
    {
        ClearActivityLog(Desk());
        cabinet_ = store_.AddNE("Cabinet", 0, 0);
    }

    TDesktop& Desk() { return store_.Desk(); }
    TCab_Data& Data() { return store_.Data(); }

    // The (line, NE) rows of a saved spill configuration, all of them.
    std::vector<std::vector<int>> SpillRows(int tileId)
    {
        std::vector<std::vector<int>> rows;
        // Every row of the table is scanned and filtered by parent, so a range left set elsewhere
        // does not hide rows.
        auto& s = Data().StriptoFile_Ref;
        for (s.First(); !s.Eof(); s.Next())
            if (s.FieldByName("Parent_Id").AsInteger() == tileId)
                rows.push_back({s.FieldByName("val1").AsInteger(), s.FieldByName("val2").AsInteger(),
                                s.FieldByName("val3").AsInteger(), s.FieldByName("val4").AsInteger()});
        return rows;
    }
    int Count(platform::db::TTable& table)
    {
        // The range is cancelled first, so a range left by the code under test cannot lower the
        // count.
        table.CancelRange();
        return table.RecordCount();
    }
    std::string TileText(int id, const char* field)
    {
        // EXPECT rather than ASSERT: a missing row is reported, and the field is still read from
        // wherever the table stands.
        EXPECT_TRUE(Data().TileSearch.Locate("ID", id));
        return Data().TileSearch.FieldByName(field).AsString();
    }
    int ConfigBox(int id, const char* field)
    {
        EXPECT_TRUE(Data().CabConfig.Locate("ID", id));
        return Data().CabConfig.FieldByName(field).AsInteger();
    }

    StoreFixture store_;
    platform::vcl::RecordingDialogs dialogs_;
    int cabinet_ = 0;
};

// Lines are numbered from 1 and empty lines are skipped. So {ne10, 0, ne20, 0, 0} becomes the rows
// {1, ne10} and {3, ne20}, with val3 and val4 zero.
TEST_F(SavedLists, ASpillConfigurationIsATileWithOneRowPerLineThatShowsAnNE)
{
    const int ne10 = store_.AddNE("Ten", 1, cabinet_);
    const int ne20 = store_.AddNE("Twenty", 1, cabinet_);
    const int ne30 = store_.AddNE("Thirty", 1, cabinet_);
    const int tiles = Count(Data().TileSearch);

    const int s1 = SaveSpillConfiguration(Desk(), "S1", {ne10, 0, ne20, 0, 0});
    ASSERT_NE(s1, 0);
    EXPECT_EQ(Count(Data().TileSearch), tiles + 1);
    EXPECT_EQ(TileText(s1, "file_long_name"), "S1");
    EXPECT_EQ(TileText(s1, "Alias"), "S1");
    auto& t = Data().TileSearch;
    EXPECT_EQ(t.FieldByName("file_type").AsInteger(), ftSpillSet);
    EXPECT_EQ(t.FieldByName("Order").AsInteger(), 0);
    // Parent_id -1 and Order 0 mark the tile as a saved configuration and not a tile under an NE.
    EXPECT_EQ(t.FieldByName("Parent_id").AsInteger(), -1);
    EXPECT_EQ(t.FieldByName("stop_time").AsFloat(), 0);
    EXPECT_TRUE(Data().Fields.Locate("Parent_Id", s1));  // the new tile's form record
    EXPECT_EQ(SpillRows(s1), (std::vector<std::vector<int>>{{1, ne10, 0, 0}, {3, ne20, 0, 0}}));
    // Saving also makes the new configuration the current one.
    EXPECT_EQ(Desk().SettingVars.CurrentSpillConfig, s1);
    EXPECT_EQ(ReadSpillConfiguration(Desk(), s1), (std::vector<std::pair<int, int>>{{1, ne10}, {3, ne20}}));
    EXPECT_EQ(SpillConfigurationName(Desk(), s1), "S1");

    // Saved again by its name (blanks around it trimmed): the same tile, only the new lines.
    Desk().SettingVars.CurrentSpillConfig = 0;
    // The trimmed name finds the existing tile. Its old rows are replaced, not added to, and it
    // becomes current again.
    EXPECT_EQ(SaveSpillConfiguration(Desk(), "  S1 ", {0, ne30, 0, 0, 0}), s1);
    EXPECT_EQ(Count(Data().TileSearch), tiles + 1);
    EXPECT_EQ(SpillRows(s1), (std::vector<std::vector<int>>{{2, ne30, 0, 0}}));
    EXPECT_EQ(Desk().SettingVars.CurrentSpillConfig, s1);

    // All five lines empty: the configuration keeps no lines.
    EXPECT_EQ(SaveSpillConfiguration(Desk(), "S1", {0, 0, 0, 0, 0}), s1);
    EXPECT_TRUE(SpillRows(s1).empty());

    // The name is compared exactly as written: "s1" is a configuration of its own.
    const int other = SaveSpillConfiguration(Desk(), "s1", {ne10, 0, 0, 0, 0});
    EXPECT_NE(other, s1);
    EXPECT_EQ(SpillRows(other).size(), 1u);

    // A blank name saves nothing.
    for (const char* blank : {"", "   "}) {
        // A blank name returns 0. It neither adds a tile nor changes the current configuration
        // away from "s1".
        EXPECT_EQ(SaveSpillConfiguration(Desk(), blank, {ne10, 0, 0, 0, 0}), 0);
        EXPECT_EQ(Count(Data().TileSearch), tiles + 2);
        EXPECT_EQ(Desk().SettingVars.CurrentSpillConfig, other);
    }

    // A name longer than the Alias keeps is saved by its first 50 characters and found again by them.
    const std::string longName(70, 'y');
    // 70 'y' characters are cut to 50. Saving the same long name again finds that tile, so the
    // count grows by one only.
    const int cut = SaveSpillConfiguration(Desk(), longName, {ne10, 0, 0, 0, 0});
    EXPECT_EQ(SpillConfigurationName(Desk(), cut), std::string(50, 'y'));
    EXPECT_EQ(SaveSpillConfiguration(Desk(), longName, {0, ne20, 0, 0, 0}), cut);
    EXPECT_EQ(Count(Data().TileSearch), tiles + 3);
}

TEST_F(SavedLists, ACabinetConfigurationKeepsTheNEOfEachPanelInItsBox)
{
    std::array<int, kSavedConfigurationPanels> panels{};
    // Panel k is tree k + 6: row k / 4 + 1, column k % 4 + 1.
    panels[0] = store_.AddNE("Top left", 1, cabinet_);
    panels[5] = store_.AddNE("Middle", 1, cabinet_);
    panels[11] = store_.AddNE("Bottom right", 1, cabinet_);
    const int c1 = SaveCabinetConfiguration(Desk(), " C1 ", panels);
    ASSERT_NE(c1, 0);
    EXPECT_EQ(CabinetConfigurationName(Desk(), c1), "C1");
    EXPECT_EQ(Desk().SettingVars.CurrentCabConfig, c1);
    // With panels 0, 5 and 11: 5 / 4 + 1 = 2 and 5 % 4 + 1 = 2 give Box22, and 11 / 4 + 1 = 3 and
    // 11 % 4 + 1 = 4 give Box34. Boxes for empty panels hold 0.
    const struct {
        const char* box;
        int ne;
    } boxes[] = {{"Box11", panels[0]}, {"Box12", 0}, {"Box14", 0},        {"Box21", 0},
                 {"Box22", panels[5]}, {"Box33", 0}, {"Box34", panels[11]}};
    for (const auto& b : boxes)
        EXPECT_EQ(ConfigBox(c1, b.box), b.ne) << b.box;

    // Saved again by its name: the same row takes the panels.
    panels[0] = 0;
    Desk().SettingVars.CurrentCabConfig = 0;
    EXPECT_EQ(SaveCabinetConfiguration(Desk(), "C1", panels), c1);
    // The re-save by name wrote to the one existing row, so the table still holds one
    // configuration.
    EXPECT_EQ(Count(Data().CabConfig), 1);
    EXPECT_EQ(ConfigBox(c1, "Box11"), 0);
    EXPECT_EQ(ConfigBox(c1, "Box22"), panels[5]);
    EXPECT_EQ(Desk().SettingVars.CurrentCabConfig, c1);

    // A blank name returns 0, and a different name makes a second row.
    EXPECT_EQ(SaveCabinetConfiguration(Desk(), " ", panels), 0);
    EXPECT_NE(SaveCabinetConfiguration(Desk(), "C2", panels), c1);
    EXPECT_EQ(Count(Data().CabConfig), 2);

    // A name longer than the store keeps is saved by its first 50 characters and found again by them.
    const std::string longName = std::string(49, 'x') + "\u00e9\u00e9 and more";
    const int cut = SaveCabinetConfiguration(Desk(), longName, panels);
    EXPECT_EQ(CabinetConfigurationName(Desk(), cut), std::string(49, 'x') + "\u00e9");
    EXPECT_EQ(SaveCabinetConfiguration(Desk(), longName, panels), cut);
    EXPECT_EQ(Count(Data().CabConfig), 3);
}

// The manager's entries come from different places. Page names come from the page rows, cabinets
// from the desk's name and id lists with the ids read as numbers, and configurations from their
// saved rows.
TEST_F(SavedLists, TheManagerListsPagesCabinetsAndSavedConfigurations)
{
    CreateDeskPageRow(Desk(), "One");
    CreateDeskPageRow(Desk(), "Two");
    const int s = SaveSpillConfiguration(Desk(), "Spill A", {});
    const int c = SaveCabinetConfiguration(Desk(), "Office A", {});
    Desk().CabinetNames = {"First", "Second"};
    Desk().CabinetIds = {"11", "12"};

    const auto pages = ManagedListEntries(Desk(), lkDesktopPages);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].Name, "One");
    EXPECT_EQ(pages[1].Name, "Two");
    EXPECT_EQ(ManagedListEntries(Desk(), lkCabinets), (std::vector<TListEntry>{{11, "First"}, {12, "Second"}}));
    EXPECT_EQ(ManagedListEntries(Desk(), lkSpillConfigurations), (std::vector<TListEntry>{{s, "Spill A"}}));
    EXPECT_EQ(ManagedListEntries(Desk(), lkCabinetConfigurations), (std::vector<TListEntry>{{c, "Office A"}}));
    // No benches exist in this store, so their list is empty.
    EXPECT_TRUE(ManagedListEntries(Desk(), lkBenches).empty());
}

// Page names are told apart by case, like the tabs, but "Bench" is refused in any case.
// Configuration duplicates are also told apart by case, and a name equal to the entry's own name
// is accepted.
TEST_F(SavedLists, RenamesInTheManagerAreCheckedAsTheirKindAsks)
{
    fs::create_directories(MyPagesFolder(Desk()));
    const std::vector<TListEntry> pages{{1, "A"}, {2, "B"}};
    const std::vector<TListEntry> configurations{{1, "Spring"}, {2, "Summer"}};
    const int locked = store_.AddNE("My Knowledge Elements", 0, 0, true);
    const std::vector<TListEntry> cabinets{{locked, "My Knowledge Elements"}, {cabinet_, "Cabinet"}};
    const struct {
        int kind;
        const std::vector<TListEntry>* list;
        int index;
        const char* name;
        bool accepted;
        const char* message;
    } cases[] = {
        {lkDesktopPages, &pages, 0, "Z", true, ""},
        {lkDesktopPages, &pages, 0, "A", true, ""},  // unchanged
        {lkDesktopPages, &pages, 0, "b", true, ""},  // differs only in case: a name of its own, as on the tabs
        {lkDesktopPages, &pages, 0, "B", false, "Duplicates not permitted"},
        {lkDesktopPages, &pages, 0, "Bench", false, "Sorry the Bench is reserved"},
        {lkDesktopPages, &pages, 0, "bENCH", false, "Sorry the Bench is reserved"},
        {lkDesktopPages, &pages, 0, "..", false, "Sorry the name \"..\" is reserved"},
        {lkDesktopPages, &pages, 0, "a/b", false, "A desktop name cannot contain"},
        {lkSpillConfigurations, &configurations, 0, "Autumn", true, ""},
        {lkSpillConfigurations, &configurations, 0, "Summer", false, "Duplicates not permitted"},
        {lkSpillConfigurations, &configurations, 1, "Summer", true, ""},
        {lkCabinetConfigurations, &configurations, 1, "Spring", false, "Duplicates not permitted"},
        {lkCabinetConfigurations, &configurations, 1, "spring", true, ""},
        {lkCabinets, &cabinets, 1, "Renamed", true, ""},
        {lkCabinets, &cabinets, 0, "Mine", false, "Sorry, this Cabinet is locked and cannot be renamed"},
        {lkCabinets, &cabinets, 0, "My Knowledge Elements", true, ""},
    };
    for (const auto& c : cases) {
        // The trace names the case, because the loop runs every kind through one assertion.
        SCOPED_TRACE(std::string(c.name) + " as kind " + std::to_string(c.kind));
        // Dialogs are cleared per case, so last() and texts() see only this rename's message.
        dialogs_.clear();
        EXPECT_EQ(AcceptListRename(Desk(), c.kind, *c.list, c.index, c.name), c.accepted);
        // Only the start of the message is checked, through rfind at position 0, since some
        // messages go on with details.
        if (*c.message)
            EXPECT_EQ(dialogs_.last().rfind(c.message, 0), 0u) << dialogs_.last();
        else
            EXPECT_TRUE(dialogs_.texts().empty());
    }
}

TEST_F(SavedLists, AcceptedConfigurationListsRenameAndDeleteWhatWasSaved)
{
    const int ne = store_.AddNE("Plans", 1, cabinet_);
    const int s1 = SaveSpillConfiguration(Desk(), "S1", {ne, 0, ne, 0, 0});
    const int s2 = SaveSpillConfiguration(Desk(), "S2", {0, ne, 0, 0, 0});
    const int c1 = SaveCabinetConfiguration(Desk(), "C1", {ne});
    const int c2 = SaveCabinetConfiguration(Desk(), "C2", {ne});
    Desk().SettingVars.CurrentSpillConfig = s1;
    Desk().SettingVars.CurrentCabConfig = c1;

    // The list accepted as shown changes nothing.
    const auto spills = ManagedListEntries(Desk(), lkSpillConfigurations);
    // Applying the list with nothing changed must leave every entry as it was.
    ApplySavedConfigurations(Desk(), lkSpillConfigurations, spills, spills);
    EXPECT_EQ(ManagedListEntries(Desk(), lkSpillConfigurations), spills);

    // S2 renamed: only its Alias; S1 deleted with its lines and its form record.
    ApplySavedConfigurations(Desk(), lkSpillConfigurations, spills, {{s2, "Renamed"}});
    EXPECT_EQ(ManagedListEntries(Desk(), lkSpillConfigurations), (std::vector<TListEntry>{{s2, "Renamed"}}));
    EXPECT_EQ(TileText(s2, "Alias"), "Renamed");
    EXPECT_EQ(TileText(s2, "file_long_name"), "S2");
    EXPECT_FALSE(Data().TileSearch.Locate("ID", s1));
    EXPECT_TRUE(SpillRows(s1).empty());
    EXPECT_EQ(SpillRows(s2).size(), 1u);
    EXPECT_FALSE(Data().Fields.Locate("Parent_Id", s1));
    EXPECT_TRUE(Data().Fields.Locate("Parent_Id", s2));
    // The current spill configuration was the deleted S1, so it is reset to 0.
    EXPECT_EQ(Desk().SettingVars.CurrentSpillConfig, 0);
    // The form's deletion is complete: no note of it is left for the next opening.
    EXPECT_EQ(Count(Data().CascadeIntent), 0);

    // The last one deleted: none left.
    ApplySavedConfigurations(Desk(), lkSpillConfigurations, {{s2, "Renamed"}}, {});
    EXPECT_TRUE(ManagedListEntries(Desk(), lkSpillConfigurations).empty());

    // Cabinet configurations: C1 renamed, C2 deleted.
    ApplySavedConfigurations(Desk(), lkCabinetConfigurations, {{c1, "C1"}, {c2, "C2"}}, {{c1, "Office"}});
    EXPECT_EQ(ManagedListEntries(Desk(), lkCabinetConfigurations), (std::vector<TListEntry>{{c1, "Office"}}));
    EXPECT_EQ(ConfigBox(c1, "Box11"), ne);
    EXPECT_EQ(Desk().SettingVars.CurrentCabConfig, c1);
    ApplySavedConfigurations(Desk(), lkCabinetConfigurations, {{c1, "Office"}}, {});
    EXPECT_EQ(Count(Data().CabConfig), 0);
    EXPECT_EQ(Desk().SettingVars.CurrentCabConfig, 0);
}

// The base constructor still creates the activity log state and the cabinet; SetUp adds only the
// pages folder.
class SavedPageLists : public SavedLists {
protected:
    void SetUp() override { fs::create_directories(MyPagesFolder(Desk())); }

    // A page with its folder, its picture file and a file item in its folder.
    int NewPage(const std::string& name)
    {
        EXPECT_TRUE(CreatePageFolder(Desk(), name));
        TDeskItemModel items(0);
        const int id = SaveDesktopPage(Desk(), items, name);
        const std::string file = PageFolderOf(Desk(), name) + "note.txt";
        WriteFile(file, name);
        TDeskItem item;
        item.Kind = dkFile;
        item.Location = file;
        item.Bounds = QRect(0, 0, 48, 48);
        item.Caption = "note";
        QImage picture(48, 48, QImage::Format_RGB32);
        picture.fill(Qt::red);
        SaveDeskItem(Desk(), items, items.Append(item, picture), true);
        SaveDesktopPage(Desk(), items, name);
        itemOf_[id] = items.Item(1).DeskId;
        return id;
    }
    // The Bench page's row is left out, so only the user's pages and their Order values are
    // compared.
    std::vector<std::pair<std::string, int>> PagesInOrder()
    {
        std::vector<std::pair<std::string, int>> pages;
        auto& t = Data().DeskPages;
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName("Id").AsInteger() != BenchPageId)
                pages.emplace_back(t.FieldByName("Page_Name").AsString(), t.FieldByName("Order").AsInteger());
        return pages;
    }
    std::string ItemLocation(int pageId)
    {
        EXPECT_TRUE(Data().DeskItems.Locate("Id", itemOf_[pageId]));
        return Data().DeskItems.FieldByName("Location").AsString();
    }
    // Where the page's own note lies and what it says.
    void ExpectPageFiles(const std::string& name, const std::string& note)
    {
        EXPECT_TRUE(fs::exists(PageImageListFile(Desk(), name))) << name;
        EXPECT_EQ(kelvo::test::ReadFile(PageFolderOf(Desk(), name) + "note.txt"), note) << name;
    }

    std::map<int, int> itemOf_;
};

// Pages are renumbered in two passes. First each gets 1000 plus its new position, then its final
// position, so no two pages share an Order at any moment. For C, A, B that writes 1001, 1002,
// 1003, then 1, 2, 3.
TEST_F(SavedPageLists, MovingAPageUpOrdersThePagesOneToN)
{
    const int a = NewPage("A");
    const int b = NewPage("B");
    const int c = NewPage("C");
    // Every Order written on the way: no two pages ever share one.
    std::map<int, int> orders{{a, 1}, {b, 2}, {c, 3}};
    std::vector<int> written;
    // Runs after each post and checks that all known Orders are still distinct, so a clash during
    // the rewrite is reported at the write that made it.
    Data().DeskPages.AfterPost = [&](platform::db::TTable& t) {
        orders[t.FieldByName("Id").AsInteger()] = t.FieldByName("Order").AsInteger();
        written.push_back(t.FieldByName("Order").AsInteger());
        std::set<int> distinct;
        for (const auto& [id, order] : orders)
            distinct.insert(order);
        EXPECT_EQ(distinct.size(), orders.size()) << "after writing " << written.back();
    };
    ApplyDesktopPageList(Desk(), {{c, "C"}, {a, "A"}, {b, "B"}});
    // The hook refers to this test's locals, so it is removed before the second reorder and before
    // those locals go away.
    Data().DeskPages.AfterPost = {};
    EXPECT_EQ(written, (std::vector<int>{1001, 1002, 1003, 1, 2, 3}));
    EXPECT_EQ(PagesInOrder(), (std::vector<std::pair<std::string, int>>{{"C", 1}, {"A", 2}, {"B", 3}}));
    ApplyDesktopPageList(Desk(), {{c, "C"}, {b, "B"}, {a, "A"}});
    EXPECT_EQ(PagesInOrder(), (std::vector<std::pair<std::string, int>>{{"C", 1}, {"B", 2}, {"A", 3}}));
}

TEST_F(SavedPageLists, ARenamedPageTakesItsFolderPictureFileAndItemsAlong)
{
    const int a = NewPage("A");
    const int b = NewPage("B");
    // Renaming A to Z moves its folder, its picture list file and its item's location. Nothing
    // named A is left.
    ApplyDesktopPageList(Desk(), {{a, "Z"}, {b, "B"}});
    EXPECT_EQ(PagesInOrder(), (std::vector<std::pair<std::string, int>>{{"Z", 1}, {"B", 2}}));
    ExpectPageFiles("Z", "A");
    EXPECT_FALSE(fs::exists(PageImageListFile(Desk(), "A")));
    EXPECT_FALSE(fs::exists(PageFolderOf(Desk(), "A")));
    EXPECT_EQ(ItemLocation(a), PageFolderOf(Desk(), "Z") + "note.txt");
    TDeskItemModel shown(0);
    // The page loaded by its new name still finds its item and that item's red picture.
    LoadDesktopPage(Desk(), shown, "Z");
    ASSERT_EQ(shown.Count(), 1);
    EXPECT_EQ(shown.Pictures().Bitmap(0).pixelColor(24, 24), QColor(Qt::red));

    // Two pages that swap their names keep their own folders and items.
    ApplyDesktopPageList(Desk(), {{b, "Z"}, {a, "B"}});
    EXPECT_EQ(PagesInOrder(), (std::vector<std::pair<std::string, int>>{{"Z", 1}, {"B", 2}}));
    EXPECT_EQ(FindDeskPage(Desk(), "Z")->Id, b);
    EXPECT_EQ(FindDeskPage(Desk(), "B")->Id, a);
    ExpectPageFiles("Z", "B");
    ExpectPageFiles("B", "A");
    EXPECT_EQ(ItemLocation(a), PageFolderOf(Desk(), "B") + "note.txt");
    EXPECT_EQ(ItemLocation(b), PageFolderOf(Desk(), "Z") + "note.txt");

    // A rename the file system refuses leaves that page as it was.
    fs::create_directories(PageFolderOf(Desk(), "Blocked") + "inside");
    dialogs_.clear();
    ApplyDesktopPageList(Desk(), {{b, "Blocked"}, {a, "B"}});
    EXPECT_EQ(dialogs_.last().rfind("Unable to rename", 0), 0u);
    EXPECT_EQ(FindDeskPage(Desk(), "Z")->Id, b);
    ExpectPageFiles("Z", "B");
}

// A cabinet's position is its place in the accepted list, counted from 1. Its name is written as
// given, and the desk's name and id lists are rebuilt in that order, with ids as text.
TEST_F(SavedLists, AReorderedCabinetListWritesPositionsAndNames)
{
    const int second = store_.AddNE("Second", 0, 0);
    const int third = store_.AddNE("Third", 0, 0);
    ApplyCabinetList(Desk(), {{third, "Third"}, {cabinet_, "Cabinet"}, {second, "Renamed"}});
    const struct {
        int id;
        const char* name;
        int position;
    } expected[] = {{third, "Third", 1}, {cabinet_, "Cabinet", 2}, {second, "Renamed", 3}};
    ASSERT_EQ(Desk().CabinetNames.size(), 3u);
    ASSERT_EQ(Desk().CabinetIds.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const auto& e = expected[i];
        SCOPED_TRACE(e.name);
        const auto row = LocateNERow(Desk(), e.id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->name, e.name);
        EXPECT_EQ(row->CabPosition, e.position);
        EXPECT_EQ(Desk().CabinetNames[static_cast<size_t>(i)], e.name);
        EXPECT_EQ(Desk().CabinetIds[static_cast<size_t>(i)], std::to_string(e.id));
    }
}

}  // namespace
