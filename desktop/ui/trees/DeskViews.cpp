#include "desktop/ui/trees/DeskViews.h"

#include <stdexcept>

#include "desktop/components/StringGrid.h"
#include "desktop/components/KelvoTreeView.h"
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/TileGridViews.h"

using desktop::components::TKelvoTreeView;
using desktop::components::TTreeNode;

TDeskViews::TDeskViews(TDesktop& desk) : QObject(&desk.Events()) { FollowStore(desk); }

TCabinetsHost& TDeskViews::CabinetsHost()
{
    if (!CabinetsHostOfWindow)
        throw std::logic_error("The cabinet procedures run without a main window");
    return *CabinetsHostOfWindow;
}

int TDeskViews::SearchNEId() const
{
    if (!SearchNEsGrid || SearchNEsGrid->Row() < 1)
        return 0;
    bool isNumber = false;
    const int id = SearchNEsGrid->Cells(0, SearchNEsGrid->Row()).toInt(&isNumber);
    return isNumber ? id : 0;
}

void TDeskViews::FollowStore(TDesktop& desk)
{
    TStoreEvents& events = desk.Events();
    TDesktop* context = &desk;
    // A new NE shows in every other tree that shows its parent.
    connect(&events, &TStoreEvents::NECreated, this, [this, context](int, int parentId, int, const std::string&) {
        if (parentId != 0)
            RefreshTreesShowingNE(*context, parentId, ActingTree);
    });
    connect(&events, &TStoreEvents::CabinetCreated, this, [this](int, const std::string& name) {
        if (CabinetsHostOfWindow)
            CabinetsHostOfWindow->AddCabinetTab(name);
    });
    connect(&events, &TStoreEvents::NERenamed, this,
            [this, context](int id, const std::string& name) { ShowRenamedNE(*context, id, name); });
    connect(&events, &TStoreEvents::NEsRemoved, this,
            [this, context](const std::vector<int>& ids) { PurgeNEsFromViews(*context, ActingTree, ids); });
    connect(&events, &TStoreEvents::NELiftedOut, this,
            [this, context](int id, int parentId) { ShowNELiftedOut(*context, ActingTree, id, parentId); });
    connect(&events, &TStoreEvents::TilesOfNEChanged, this,
            [context](int neId) { RefreshGridsShowingNE(*context, neId); });
    connect(&events, &TStoreEvents::TileRenamed, this,
            [context](int tileId, const std::string& name) { ShowRenamedTile(*context, tileId, name); });
}

TDeskViews& DeskViews(TDesktop& desk)
{
    // A child of the context's events, so that it ends with the context.
    QObject& owner = desk.Events();
    if (auto* views = owner.findChild<TDeskViews*>(QString(), Qt::FindDirectChildrenOnly))
        return *views;
    return *new TDeskViews(desk);
}

TActingTree::TActingTree(TDesktop& desk, int treeIndex) : views_(DeskViews(desk)), before_(views_.ActingTree)
{
    views_.ActingTree = treeIndex;
}

TActingTree::~TActingTree() { views_.ActingTree = before_; }
