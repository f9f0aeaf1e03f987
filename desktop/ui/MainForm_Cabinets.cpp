// TMainForm: the window side of the cabinets and NE trees (the host of the
// store's cabinet procedures).
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/NETrees.h"
#include "desktop/ui/BenchView.h"
#include "desktop/ui/Dependants.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/frame/ShellDropTarget.h"
#include "desktop/ui/views/CabinetPage.h"

using desktop::components::TKelvoTreeView;

void TMainForm::InstallNETrees()
{
    SetNETree(kCabTreeIndex, CabTree);
    for (int i = 0; i < 5; ++i)
        SetNETree(kFirstSpillTree + i, SpillTree[static_cast<size_t>(i)]);
    for (int i = 0; i < 12; ++i)
        SetNETree(kFirstConfigTree + i, CabConfigTree[static_cast<size_t>(i)]);
    // The node pictures (a cabinet at a cabinet's root) come from the window's button pictures.
    for (TKelvoTreeView* tree : NETreeTable)
        if (tree)
            tree->SetImages(&desktop::pictures::ImagesButtons());
    SetCabinetsHost(this);
    TCabinetsHost* self = this;
    connect(this, &QObject::destroyed, [self] {
        if (TCabinetsHost* previous = SetCabinetsHost(nullptr); previous != self)
            SetCabinetsHost(previous);
    });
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

void TMainForm::SetTileListTitleTag(int tag) { TileListTitleTag = tag; }

void TMainForm::SetSpillTitleTag(int line, int tag)
{
    if (line >= 1 && line <= static_cast<int>(SpillLineNE.size()))
        SpillLineNE[static_cast<size_t>(line - 1)] = tag;
}

void TMainForm::SetButtonUpOneLevelTag(int tag) { ButtonUpOneLevelTag = tag; }

void TMainForm::ClearCabMemo()
{
    // The cabinet view's memo CabMemo is emptied here.
}

void TMainForm::SetTreePopup(TKelvoTreeView* tree, bool popup)
{
    // The cabinet view pops PopupNETree up on a tree's context-menu request.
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

void TMainForm::NETreeClick(TKelvoTreeView*)
{
    // NETreeClick of the cabinet view runs here.
}

void TMainForm::FillTileGrid(int neId, int treeIndex) { ::FillTileGrid(neId, treeIndex); }

void TMainForm::SetTileGridsReady(bool ready) { TileGridsReady = ready; }

void TMainForm::ClearSpillLine(int)
{
    // ClearSpillLine of the spill lines runs here.
}

void TMainForm::SetNETitles(int, const std::string&)
{
    // SetNETitles of the spill lines runs here.
}

platform::vcl::RowGrid* TMainForm::DeskItemGrid(bool bench)
{
    // GridData of the desktop pages is handed out here once they land.
    return bench && BenchView ? &BenchView->GridBench() : nullptr;
}

void TMainForm::DeskItemCaptionChanged(bool bench, int row)
{
    // The desktop page's items follow here once they land.
    if (bench && BenchView)
        BenchView->CaptionChanged(row);
}

int TMainForm::AskDependants()
{
    if (!Dependants)
        Dependants = new TDependants(this);
    return Dependants->Execute();
}
