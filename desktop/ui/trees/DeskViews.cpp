/*
 * Holds the search grid's NE-id lookup and the scoped guard around ActingTree. The guard saves the
 * earlier value and restores it when destroyed, so guards can nest.
 */
#include "desktop/ui/trees/DeskViews.h"

#include "desktop/components/StringGrid.h"

TDeskViews::TDeskViews(TDesktop& desk, QObject* parent) : QObject(parent), desk_(desk) {}

int TDeskViews::SearchNEId() const
{
    if (!SearchNEsGrid || SearchNEsGrid->Row() < 1)
        return 0;
    bool isNumber = false;
    // A cell that does not parse as a number gives 0, the same as having no grid or a row below 1.
    const int id = SearchNEsGrid->Cells(0, SearchNEsGrid->Row()).toInt(&isNumber);
    return isNumber ? id : 0;
}

TActingTree::TActingTree(TDeskViews& views, int treeIndex) : views_(views), before_(views_.ActingTree)
{
    views_.ActingTree = treeIndex;
}

TActingTree::~TActingTree() { views_.ActingTree = before_; }
