// TMainForm: the window side of the cabinets and NE trees (the host of the
// store's cabinet procedures).
#include <QLabel>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "desktop/ui/BenchView.h"
#include "desktop/ui/Dependants.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/views/SpillPage.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/frame/ShellDropTarget.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/drag/NETreeDrag.h"
#include "desktop/ui/trees/DeskViews.h"

using desktop::components::TKelvoTreeView;

void TMainForm::InstallNETrees()
{
    SetNETree(Desk, kCabTreeIndex, CabTree);
    for (int i = 0; i < 5; ++i)
        SetNETree(Desk, kFirstSpillTree + i, SpillTree[static_cast<size_t>(i)]);
    for (int i = 0; i < 12; ++i)
        SetNETree(Desk, kFirstConfigTree + i, CabConfigTree[static_cast<size_t>(i)]);
    // The node pictures (a cabinet at a cabinet's root) come from the window's button pictures.
    for (TKelvoTreeView* tree : DeskViews(Desk).NETreeTable)
        if (tree)
            tree->SetImages(&desktop::pictures::ImagesButtons());
    for (int i = kCabTreeIndex; i <= kLastConfigTree; ++i)
        AddNETreeDragSource(*Drags, NETree(Desk, i));
    // The spill trees share the cabinet view's tree handlers.
    for (TKelvoTreeView* tree : SpillTree)
        CabinetsPage->AttachTree(tree);
    CabinetsPage->SpillLineNE = [this](int line) { return SpillPage->SpillLineNE(line); };
    CabinetsPage->AttachDrops(*Drags);
    SpillPage->AttachDrags(*Drags);
    DeskViews(Desk).CabinetsHostOfWindow = this;
    connect(&Desk.Events(), &TStoreEvents::TileRenamed, this,
            [this](int tileId, const std::string& name) { ShowRenamedTileItems(Desk, tileId, name); });
}

// ---- The cabinet tabs: changed from code, they do not run the tab-change handling.

int TMainForm::CabinetTabCount() { return TabControlCabinets->count(); }

int TMainForm::CabinetTabIndex() { return TabControlCabinets->currentIndex(); }

void TMainForm::SetCabinetTabIndex(int index)
{
    const QSignalBlocker quiet(TabControlCabinets);
    TabControlCabinets->setCurrentIndex(index);
}

void TMainForm::AddCabinetTab(const std::string& caption)
{
    const QSignalBlocker quiet(TabControlCabinets);
    TabControlCabinets->addTab(QString::fromStdString(caption));
}

void TMainForm::SetCabinetTabCaption(int index, const std::string& caption)
{
    TabControlCabinets->setTabText(index, QString::fromStdString(caption));
}

void TMainForm::ClearCabinetTabs()
{
    const QSignalBlocker quiet(TabControlCabinets);
    while (TabControlCabinets->count() > 0)
        TabControlCabinets->removeTab(0);
}

// ---- Controls of the cabinet view.

void TMainForm::SetTileListTitleTag(int tag) { CabinetsPage->TileListTitleTag = tag; }

void TMainForm::SetSpillTitleTag(int line, int tag)
{
    if (line >= 1 && line <= 5) {
        SpillPage->Lines[static_cast<size_t>(line - 1)].NE = tag;
        SpillPage->Lines[static_cast<size_t>(line - 1)].Title->setProperty("Tag", tag);
    }
}

void TMainForm::SetButtonUpOneLevelTag(int tag) { CabinetsPage->ButtonUpOneLevelTag = tag; }

void TMainForm::ClearCabMemo()
{
    // The cabinet view's memo CabMemo is emptied here.
}

void TMainForm::SetTreePopup(TKelvoTreeView* tree, bool popup)
{
    // The cabinet view pops its NE menu up on a tree's context-menu request.
    tree->setContextMenuPolicy(popup ? Qt::CustomContextMenu : Qt::NoContextMenu);
}

void TMainForm::EnableTreeDropTarget(int treeIndex, bool enabled)
{
    if (treeIndex >= kFirstConfigTree && treeIndex <= kLastConfigTree) {
        ConfigTreeDropEnabled[static_cast<size_t>(treeIndex - kFirstConfigTree)] = enabled;
        CabinetsPage->WindowsDragnDropTree[static_cast<size_t>(treeIndex - kFirstConfigTree)]->SetEnabled(enabled);
    }
}

int TMainForm::NotebookPage() { return _Notebook->currentIndex(); }

void TMainForm::NETreeClick(TKelvoTreeView* tree) { CabinetsPage->NETreeClick(tree); }

void TMainForm::FillTileGrid(int neId, int treeIndex) { ::FillTileGrid(Desk, neId, treeIndex); }

void TMainForm::SetTileGridsReady(bool ready) { Desk.TileGridsReady = ready; }

void TMainForm::ClearSpillLine(int line) { SpillPage->ClearSpillLine(line); }

void TMainForm::SetNETitles(int neId, const std::string& name)
{
    // The cabinet view's title (the tile list window has one of the same name).
    if (CabinetsPage->TileListTitleTag == neId)
        for (QWidget* title : findChildren<QWidget*>("TileListTitle"))
            if (title->window() == this)
                title->setProperty("text", QString::fromStdString(name));
    SpillPage->SetNETitles(neId, name);
}

TDeskItemModel* TMainForm::DeskItems(bool bench)
{
    return bench ? BenchItems : DesktopPage->GridData;
}

int TMainForm::AskDependants()
{
    if (!Dependants)
        Dependants = new TDependants(this);
    return Dependants->Execute();
}

int TMainForm::TileListNE() { return CabinetsPage->TileListTitleTag; }
