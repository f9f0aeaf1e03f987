// TCabinetPage: how the view follows the store's events. A change of this
// copy and one taken in from another copy arrive by the same events; they
// differ where the view shows them differently (the origin says which).
#include <QLabel>
#include <QTabBar>

#include "desktop/components/StringGrid.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/NETreesFollower.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "desktop/ui/views/CabinetPage.h"

namespace views {

namespace {

// The characters of the tile list's title when another copy renamed its NE.
constexpr int kTitleLength = 20;

}  // namespace

void TCabinetPage::FollowStore()
{
    std::vector<int> trees{kCabTreeIndex};
    for (int index = kFirstConfigTree; index <= kLastConfigTree; ++index)
        trees.push_back(index);
    new TNETreesFollower(views_, std::move(trees), this);
    connect(&views_, &TDeskViews::TreeFilling, this, &TCabinetPage::TreeFilling);
    connect(&views_, &TDeskViews::TreeCleared, this, &TCabinetPage::TreeCleared);

    TStoreEvents& events = desk_.Events();
    connect(&events, &TStoreEvents::CabinetCreated, this,
            [this](int id, const std::string& name) { AddCabinet(id, name); });
    connect(&events, &TStoreEvents::NERenamed, this, &TCabinetPage::ShowRenamedNE);
    connect(&events, &TStoreEvents::TilesOfNEChanged, this, &TCabinetPage::ShowTilesOfNE);
    connect(&events, &TStoreEvents::TileRenamed, this,
            [this](int tileId, const std::string& name, TChangeOrigin) { ShowRenamedTile(tileId, name); });
    connect(&events, &TStoreEvents::ShownIdsWanted, this, [this](TShownIds& shown) {
        if (TileList.NE > 0)
            shown.NEs.push_back(TileList.NE);
    });
}

void TCabinetPage::ShowRenamedNE(int id, const std::string& name, TChangeOrigin origin)
{
    const QString caption = QString::fromStdString(name);
    if (origin == TChangeOrigin::OtherCopy) {
        // The title shows the first characters of the name; the tabs follow
        // when the cabinet list is read again.
        if (TileList.NE == id)
            TileListTitle->setText(caption.left(kTitleLength));
        return;
    }
    // The cabinet's row and tab, and the title, with the whole name.
    const int row = CabGrid.FindRow(1, std::to_string(id), 0);
    if (row >= 0 && row < CabGrid.RowCount() - 1) {
        CabGrid.SetCells(0, row, name);
        if (row < TabControlCabinets->count())
            TabControlCabinets->setTabText(row, caption);
    }
    if (TileList.NE == id)
        TileListTitle->setText(caption);
}

void TCabinetPage::ShowTilesOfNE(int neId, TChangeOrigin origin)
{
    if (neId <= 0 || TileList.NE != neId)
        return;
    // Filled again from the tree it was filled from.
    const int tree = TileList.Tree;
    if (origin == TChangeOrigin::ThisCopy) {
        FillTileGrid(views_, neId, tree);
        return;
    }
    // Another copy's change leaves the user where they were.
    const TKeepShownTileLists keep(views_);
    RefillTileList(views_, neId, tree, 0);
}

void TCabinetPage::ShowRenamedTile(int tileId, const std::string& name)
{
    const QString id = QString::number(tileId);
    for (int row = 1; row < CabGridTiles->RowCount(); ++row)
        if (CabGridTiles->Cells(0, row) == id)
            CabGridTiles->SetCells(4, row, QString::fromStdString(name));
}

}  // namespace views
