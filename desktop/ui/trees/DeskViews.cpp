#include "desktop/ui/trees/DeskViews.h"

#include <stdexcept>

#include "desktop/components/StringGrid.h"
#include "desktop/components/KelvoTreeView.h"
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/ui/trees/NETrees.h"

TDeskViews::TDeskViews(TDesktop& desk) : QObject(&desk.Events()) {}

TCabinetsHost& TDeskViews::CabinetsHost()
{
    if (!CabinetsHostOfWindow)
        throw std::logic_error("The cabinet procedures run without a main window");
    return *CabinetsHostOfWindow;
}

void TDeskViews::NoteTileListTree(int treeIndex)
{
    if (treeIndex >= kFirstSpillTree && treeIndex <= kLastSpillTree)
        SpillTileListTree = treeIndex;
    else if (treeIndex == kCabTreeIndex || (treeIndex >= kFirstConfigTree && treeIndex <= kLastConfigTree))
        CabinetTileListTree = treeIndex;
}

int TDeskViews::SearchNEId() const
{
    if (!SearchNEsGrid || SearchNEsGrid->Row() < 1)
        return 0;
    bool isNumber = false;
    const int id = SearchNEsGrid->Cells(0, SearchNEsGrid->Row()).toInt(&isNumber);
    return isNumber ? id : 0;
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
