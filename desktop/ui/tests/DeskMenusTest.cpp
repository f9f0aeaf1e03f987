// The desktop, configuration and spill menus built from a real store.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTabBar>

#include <string>
#include <vector>

#include "desktop/components/pictures/Pictures.h"
#include "desktop/ui/views/DeskMenus.h"
#include "desktop/store/tests/StoreFixture.h"

namespace {

struct Item {
    std::string caption;
    int tag;
    int image;
    bool operator==(const Item&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Item& item)
{
    return out << '{' << item.caption << ", " << item.tag << ", " << item.image << '}';
}

// The menu's items from `from` on (separators read as "-").
std::vector<Item> Items(const QMenu& menu, int from = 0)
{
    std::vector<Item> out;
    const QList<QAction*> actions = menu.actions();
    for (int i = from; i < actions.size(); ++i)
        out.push_back({actions[i]->isSeparator() ? "-" : actions[i]->text().toStdString(), MenuItemTag(actions[i]),
                       MenuItemImageIndex(actions[i])});
    return out;
}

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

QImage Picture(const QIcon& icon) { return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32); }

}  // namespace

TEST(DeskMenus, DesktopPagesInOrderWithoutTheBench)
{
    StoreFixture store;
    AddPage(store, "Second", 20, 2);
    AddPage(store, "Bench", -1, 0);
    AddPage(store, "First", 10, 1);
    QMenu desktops2;
    desktops2.addAction("left over");
    std::vector<int> clicked;
    BuildDesktopsMenu(store.Desk(), desktops2, [&](QAction* item) { clicked.push_back(MenuItemTag(item)); });
    EXPECT_EQ(Items(desktops2), (std::vector<Item>{{"First", 10, 44}, {"Second", 20, 44}}));
    desktops2.actions()[1]->trigger();
    EXPECT_EQ(clicked, std::vector<int>{20});

    // A rebuild lists the pages again, not twice.
    BuildDesktopsMenu(store.Desk(), desktops2, {});
    EXPECT_EQ(desktops2.actions().size(), 2);
}

TEST(DeskMenus, OnlyPageBesidesTheBench)
{
    StoreFixture store;
    AddPage(store, "Bench", -1, 0);
    AddPage(store, "Default", 5, 1);
    QMenu desktops2;
    BuildDesktopsMenu(store.Desk(), desktops2, {});
    EXPECT_EQ(Items(desktops2), (std::vector<Item>{{"Default", 5, 44}}));
}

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
    ASSERT_NE(current, other);

    for (const int id : {2, 3}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(store.Data().DeskPages.Locate("Id", id));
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
    EXPECT_FALSE(manage->isEnabled());
    EXPECT_EQ(configurations1.actions().size(), 3);
    EXPECT_TRUE(configurations2.actions().isEmpty());

    const int office = AddConfiguration(store, "Office");
    const int archive = AddConfiguration(store, "Archive");
    int clicked = 0;
    BuildConfigurationsMenus(store.Desk(), configurations1, configurations2, *manage,
                             [&](QAction* item) { clicked = MenuItemTag(item); });
    EXPECT_TRUE(manage->isEnabled());
    // Index order is by ConfigName: k = 0 is "Archive".
    const std::vector<Item> expected{{"Archive", archive, 12}, {"Office", office, 12}};
    EXPECT_EQ(Items(configurations1, 3), expected);
    EXPECT_EQ(Items(configurations1, 0)[2].caption, "-");
    EXPECT_EQ(Items(configurations2), expected);
    configurations2.actions()[1]->trigger();
    EXPECT_EQ(clicked, office);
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
    store.AddTile(5, "Retired", 45000.5, 0, 40);
    const int evening = store.AddTile(2, "Evening", 0, 0, 40);
    auto& tiles = store.Data().TileSearch;
    ASSERT_TRUE(tiles.Locate("ID", evening));
    tiles.Edit();
    tiles.FieldByName("Alias").SetAsString("Evening lines");
    tiles.Post();
    int clicked = 0;
    BuildSpillsMenus(store.Desk(), spills1, spills2, *manage, [&](QAction* item) { clicked = MenuItemTag(item); });
    const std::vector<Item> expected{{"Evening lines", evening, 29}, {"Morning", morning, 29}};
    EXPECT_EQ(Items(spills1, 3), expected);
    EXPECT_EQ(Items(spills2), expected);
    spills1.actions()[4]->trigger();
    EXPECT_EQ(clicked, morning);
}
