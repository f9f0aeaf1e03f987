// The desktop, configuration and spill menus built from a real store.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTabBar>

#include <functional>
#include <string>
#include <vector>

#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/DeskMenus.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/TileRecords.h"
#include "desktop/ui/views/DeskMenus.h"
#include "desktop/store/tests/StoreFixture.h"
#include "platform/db/Session.h"

namespace {

// One menu action reduced to its caption, tag and image index, compared as a value so that a whole
// menu can be checked in one EXPECT_EQ.
struct Item {
    std::string caption;
    int tag;
    int image;
    bool operator==(const Item&) const = default;
};

// Lets gtest print mismatched items readably.
std::ostream& operator<<(std::ostream& out, const Item& item)
{
    return out << '{' << item.caption << ", " << item.tag << ", " << item.image << '}';
}

// The menu's items from `from` on (separators read as "-").
std::vector<Item> Items(const QMenu& menu, int from = 0)
{
    std::vector<Item> out;
    const QList<QAction*> actions = menu.actions();
    // Starting at `from` lets the tests skip the fixed items at the top of a popup.
    for (int i = from; i < actions.size(); ++i)
        out.push_back({actions[i]->isSeparator() ? "-" : actions[i]->text().toStdString(), MenuItemTag(actions[i]),
                       MenuItemImageIndex(actions[i])});
    return out;
}

// Appends and posts a DeskPages row. The id is set here, not generated, so the value passed in is
// the one returned.
int AddPage(StoreFixture& store, const std::string& name, int id, int order)
{
    auto& pages = store.Data().DeskPages;
    pages.Append();
    pages.FieldByName("Id").SetAsInteger(id);
    pages.FieldByName("Page_Name").SetAsString(name);
    pages.FieldByName("Order").SetAsInteger(order);
    pages.Post();
    return id;
}

// ID is not set before Post. It is read back afterwards, so it is whatever value the store gave
// the row.
int AddConfiguration(StoreFixture& store, const std::string& name)
{
    auto& configs = store.Data().CabConfig;
    configs.Append();
    configs.FieldByName("ConfigName").SetAsString(name);
    configs.Post();
    return configs.FieldByName("ID").AsInteger();
}

// A popup with the three fixed items the configuration and spill submenus start with.
void AddFixedItems(QMenu& menu, QAction*& manage)
{
    menu.addAction("Save");
    manage = menu.addAction("Manage");
    menu.addSeparator();
}

// Gives the icon as a 16x16 ARGB32 image, so a tab's icon can be compared with the images drawn
// from ImagesButtons.
QImage Picture(const QIcon& icon) { return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32); }

}  // namespace

// Pages are listed by their Order field, not by insertion or id. The page with id -1 is left out,
// and the action already in the menu is removed; every listed page gets image 44.
TEST(DeskMenus, DesktopPagesInOrderWithoutTheBench)
{
    StoreFixture store;
    AddPage(store, "Second", 20, 2);
    AddPage(store, "Bench", -1, 0);
    AddPage(store, "First", 10, 1);
    QMenu desktops2;
    desktops2.addAction("left over");
    std::vector<int> clicked;
    // The callback receives the triggered action. Triggering index 1 ("Second") must report tag
    // 20.
    BuildDesktopsMenu(store.Desk(), desktops2, [&](QAction* item) { clicked.push_back(MenuItemTag(item)); });
    EXPECT_EQ(Items(desktops2), (std::vector<Item>{{"First", 10, 44}, {"Second", 20, 44}}));
    desktops2.actions()[1]->trigger();
    EXPECT_EQ(clicked, std::vector<int>{20});

    // A rebuild lists the pages again, not twice.
    BuildDesktopsMenu(store.Desk(), desktops2, {});
    EXPECT_EQ(desktops2.actions().size(), 2);
}

// With only the bench and one other page, that page is the whole menu.
TEST(DeskMenus, OnlyPageBesidesTheBench)
{
    StoreFixture store;
    AddPage(store, "Bench", -1, 0);
    AddPage(store, "Default", 5, 1);
    QMenu desktops2;
    BuildDesktopsMenu(store.Desk(), desktops2, {});
    EXPECT_EQ(Items(desktops2), (std::vector<Item>{{"Default", 5, 44}}));
}

// MarkCurrentDesktopMenu uses the DeskPages row the table is positioned on. It gives image 45 to
// that page's item and 44 to the others, and marks the tab icons the same way.
TEST(DeskMenus, MarksThePageTheTableStandsOn)
{
    StoreFixture store;
    AddPage(store, "One", 1, 1);
    AddPage(store, "Two", 2, 2);
    AddPage(store, "Three", 3, 3);
    QMenu desktops2;
    QTabBar tabs;
    for (const char* name : {"One", "Two", "Three"})
        tabs.addTab(name);
    BuildDesktopsMenu(store.Desk(), desktops2, {});
    const auto& images = desktop::pictures::ImagesButtons();
    const QImage current = images.DrawImage(45);
    const QImage other = images.DrawImage(44);
    // The two pictures must differ, or the tab check below could not tell the current tab from the
    // others.
    ASSERT_NE(current, other);

    for (const int id : {2, 3}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(store.Data().DeskPages.Locate("Id", id));
        // The tabs were added in the same order as ids 1 to 3, so tab id - 1 shows the located
        // page.
        tabs.setCurrentIndex(id - 1);
        MarkCurrentDesktopMenu(store.Desk(), tabs, desktops2);
        std::vector<Item> expected{{"One", 1, 44}, {"Two", 2, 44}, {"Three", 3, 44}};
        expected[id - 1].image = 45;
        EXPECT_EQ(Items(desktops2), expected);
        for (int i = 0; i < tabs.count(); ++i)
            EXPECT_EQ(Picture(tabs.tabIcon(i)), i == id - 1 ? current : other) << "tab " << i;
    }
}

TEST(DeskMenus, ConfigurationItemsFollowTheFixedItems)
{
    StoreFixture store;
    QMenu configurations1, configurations2;
    QAction* manage = nullptr;
    AddFixedItems(configurations1, manage);

    // No configuration: nothing added and nothing to manage.
    BuildConfigurationsMenus(store.Desk(), configurations1, configurations2, *manage, {});
    // With an empty configuration table, "Manage" is disabled and neither menu gets an item.
    EXPECT_FALSE(manage->isEnabled());
    EXPECT_EQ(configurations1.actions().size(), 3);
    EXPECT_TRUE(configurations2.actions().isEmpty());

    const int office = AddConfiguration(store, "Office");
    const int archive = AddConfiguration(store, "Archive");
    int clicked = 0;
    // Both menus get the same entries: each tag is the configuration's ID and each image is 12.
    BuildConfigurationsMenus(store.Desk(), configurations1, configurations2, *manage,
                             [&](QAction* item) { clicked = MenuItemTag(item); });
    EXPECT_TRUE(manage->isEnabled());
    // Index order is by ConfigName: k = 0 is "Archive".
    const std::vector<Item> expected{{"Archive", archive, 12}, {"Office", office, 12}};
    EXPECT_EQ(Items(configurations1, 3), expected);
    // Index 2 is the separator added by AddFixedItems.
    EXPECT_EQ(Items(configurations1, 0)[2].caption, "-");
    EXPECT_EQ(Items(configurations2), expected);
    configurations2.actions()[1]->trigger();
    EXPECT_EQ(clicked, office);
    // The configuration items are plain actions and cannot be checked.
    EXPECT_FALSE(configurations2.actions()[0]->isCheckable());

    // The operation only adds: items left in the menus stay after the new ones.
    BuildConfigurationsMenus(store.Desk(), configurations1, configurations2, *manage, {});
    EXPECT_EQ(Items(configurations1, 3),
              (std::vector<Item>{{"Archive", archive, 12}, {"Office", office, 12}, {"Archive", archive, 12},
                                 {"Office", office, 12}}));
    EXPECT_EQ(configurations2.actions().size(), 4);
}

TEST(DeskMenus, SavedSpillConfigurationsAreTheLiveTilesOfTheirType)
{
    StoreFixture store;
    QMenu spills1, spills2;
    QAction* manage = nullptr;
    AddFixedItems(spills1, manage);

    // A tile table without rows: nothing to list or to manage.
    BuildSpillsMenus(store.Desk(), spills1, spills2, *manage, {});
    EXPECT_FALSE(manage->isEnabled());
    EXPECT_EQ(spills1.actions().size(), 3);

    // Any tile at all makes the configurations manageable.
    store.AddTile(7, "Report.doc", 0, 1, 7);
    BuildSpillsMenus(store.Desk(), spills1, spills2, *manage, {});
    EXPECT_TRUE(manage->isEnabled());
    EXPECT_TRUE(spills2.actions().isEmpty());

    // The tile table's order is by NE, so the later tile of NE 2 comes first.
    const int morning = store.AddTile(5, "Morning", 0, 0, 40);
    // A non-zero stop time marks this tile as past, so it is not listed.
    store.AddTile(5, "Retired", 45000.5, 0, 40);
    const int evening = store.AddTile(2, "Evening", 0, 0, 40);
    auto& tiles = store.Data().TileSearch;
    ASSERT_TRUE(tiles.Locate("ID", evening));
    tiles.Edit();
    // An alias replaces the tile's name as the menu caption.
    tiles.FieldByName("Alias").SetAsString("Evening lines");
    tiles.Post();
    int clicked = 0;
    BuildSpillsMenus(store.Desk(), spills1, spills2, *manage, [&](QAction* item) { clicked = MenuItemTag(item); });
    const std::vector<Item> expected{{"Evening lines", evening, 29}, {"Morning", morning, 29}};
    EXPECT_EQ(Items(spills1, 3), expected);
    EXPECT_EQ(Items(spills2), expected);
    // Indices 0 to 2 are the fixed items and 3 is "Evening lines", so 4 is "Morning".
    spills1.actions()[4]->trigger();
    EXPECT_EQ(clicked, morning);
}

namespace {

// The saved spill configurations as a walk over every row of the tile table
// finds them: each live tile of their type, in the table's order.
std::vector<TMenuEntry> WalkedSpillEntries(TDesktop& desk)
{
    // The reference walk keeps every row of the spill type whose stop time reads as 0. The cases
    // below also expect a null stop time to count as live.
    std::vector<TMenuEntry> entries;
    auto& tiles = desk.Data().TileSearch;
    for (tiles.First(); !tiles.Eof(); tiles.Next())
        if (tiles.FieldByName("file_type").AsInteger() == ftSpillSet && tiles.FieldByName("stop_time").AsFloat() == 0)
            entries.push_back({TileCaption(desk), tiles.FieldByName("ID").AsInteger(), kSpillConfigurationPicture});
    return entries;
}

std::vector<std::string> Captions(const std::vector<TMenuEntry>& entries)
{
    std::vector<std::string> captions;
    for (const TMenuEntry& e : entries)
        captions.push_back(e.Caption);
    return captions;
}

}  // namespace

TEST(DeskMenus, SpillConfigurationsFoundByTheirTypeAreWhatAWalkOfEveryTileFinds)
{
    StoreFixture store;
    auto& tiles = store.Data().TileSearch;
    // Thousands of other tiles around them, so that a walk crosses many batches.
    {
        // One transaction around the 3000 inserts, committed once.
        platform::db::TTransaction transaction(store.Data().Session());
        for (int i = 0; i < 3000; ++i)
            store.AddTile(1 + i % 40, "Document " + std::to_string(i), i % 4 == 0 ? 45000.5 : 0, i % 7,
                          i % 3 ? 7 : 37);
        transaction.Commit();
    }
    // Locates the row by ID, sets one field and posts. A failed ASSERT here returns from the
    // lambda only, and the case goes on.
    const auto setField = [&](int id, const char* field, const platform::db::TValue& value) {
        ASSERT_TRUE(tiles.Locate("ID", id));
        tiles.Edit();
        tiles.FieldByName(field).SetValue(value);
        tiles.Post();
    };
    const auto remove = [&](int id) {
        ASSERT_TRUE(tiles.Locate("ID", id));
        tiles.Delete();
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> captions;  // what the menus list, in order
    };
    // The cases' lambdas fill these ids as they run, and later cases edit or delete rows made by
    // earlier ones. The cases must therefore run in the order listed.
    int morning = 0, evening = 0, noNE = 0, unstopped = 0, weekend = 0;
    const std::vector<Case> cases = {
        {"no spill configuration", [] {}, {}},
        {"one of NE 30", [&] { morning = store.AddTile(30, "Morning", 0, 0, ftSpillSet); }, {"Morning"}},
        // The table's order is by NE, then by ID: NE 5's comes before NE 30's.
        {"one of an NE before", [&] { evening = store.AddTile(5, "Evening", 0, 0, ftSpillSet); },
         {"Evening", "Morning"}},
        {"a later one of the same NE", [&] { weekend = store.AddTile(5, "Weekend", 0, 0, ftSpillSet); },
         {"Evening", "Weekend", "Morning"}},
        {"a past one is left out", [&] { store.AddTile(5, "Retired", 45000.5, 0, ftSpillSet); },
         {"Evening", "Weekend", "Morning"}},
        {"a tile without an NE comes first", [&] {
             noNE = store.AddTile(0, "Loose", 0, 0, ftSpillSet);
             setField(noNE, "Parent_id", platform::db::TValue());
         },
         {"Loose", "Evening", "Weekend", "Morning"}},
        {"an empty stop time is live", [&] {
             unstopped = store.AddTile(12, "Unstopped", 0, 0, ftSpillSet);
             setField(unstopped, "stop_time", platform::db::TValue());
         },
         {"Loose", "Evening", "Weekend", "Unstopped", "Morning"}},
        {"an alias is the caption", [&] { setField(evening, "Alias", "Evening lines"); },
         {"Loose", "Evening lines", "Weekend", "Unstopped", "Morning"}},
        {"retired in place", [&] { setField(weekend, "stop_time", 45001.0); },
         {"Loose", "Evening lines", "Unstopped", "Morning"}},
        {"another type in place", [&] { setField(unstopped, "file_type", 7); }, {"Loose", "Evening lines", "Morning"}},
        {"a deleted row is gone", [&] { remove(morning); }, {"Loose", "Evening lines"}},
        {"moved to another NE", [&] { setField(noNE, "Parent_id", 99); }, {"Evening lines", "Loose"}},
    };
    // Each case changes the state left by the cases before it; none is undone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        const std::vector<TMenuEntry> walked = WalkedSpillEntries(store.Desk());
        EXPECT_EQ(Captions(walked), c.captions);
        // The lookup by type must match the full walk entry for entry, order included.
        EXPECT_EQ(SpillConfigurationEntries(store.Desk()), walked);
        // The filler rows keep the table non-empty in every case.
        EXPECT_TRUE(HasTileRows(store.Desk()));
    }

    // The menus show them in that order, after the fixed items.
    QMenu spills1, spills2;
    QAction* manage = nullptr;
    AddFixedItems(spills1, manage);
    BuildSpillsMenus(store.Desk(), spills1, spills2, *manage, {});
    EXPECT_TRUE(manage->isEnabled());
    // After the last case, only "Evening lines" (NE 5) and "Loose" (moved to NE 99) remain, in NE
    // order.
    EXPECT_EQ(Items(spills2),
              (std::vector<Item>{{"Evening lines", evening, kSpillConfigurationPicture}, {"Loose", noNE, kSpillConfigurationPicture}}));
    EXPECT_EQ(Items(spills1, 3), Items(spills2));
}

TEST(DeskMenus, SpillConfigurationsCanBeManagedWhileTheTileTableHoldsAnyRow)
{
    StoreFixture store;
    QMenu spills1, spills2;
    QAction* manage = nullptr;
    AddFixedItems(spills1, manage);
    // Only a past configuration: nothing listed, yet the table holds a row.
    const int retired = store.AddTile(3, "Retired", 45000.5, 0, ftSpillSet);
    BuildSpillsMenus(store.Desk(), spills1, spills2, *manage, {});
    EXPECT_TRUE(manage->isEnabled());
    EXPECT_TRUE(spills2.actions().isEmpty());
    // Once the last row is deleted there is nothing to manage.
    auto& tiles = store.Data().TileSearch;
    ASSERT_TRUE(tiles.Locate("ID", retired));
    // Deleting that row empties the table, so the next build disables "Manage".
    tiles.Delete();
    BuildSpillsMenus(store.Desk(), spills1, spills2, *manage, {});
    EXPECT_FALSE(manage->isEnabled());
}
