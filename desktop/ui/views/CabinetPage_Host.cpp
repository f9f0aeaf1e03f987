// TCabinetPage: what the cabinet and NE-tree procedures reach on screen, the menus of saved configurations and the cache of the NE table.
#include <QAction>
#include <QMenu>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/NERows.h"
#include "desktop/ui/DeskMenus.h"
#include "desktop/ui/Dependants.h"
#include "desktop/ui/frame/ShellDropTarget.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "desktop/ui/views/CabinetPage.h"
#include "platform/vcl/Application.h"

namespace views {

using desktop::components::TKelvoTreeView;

TCabinetPage::~TCabinetPage()
{
    TDeskViews& views = DeskViews(desk_);
    if (views.CabinetTileList == this)
        views.CabinetTileList = nullptr;
    if (views.CabinetsHostOfWindow == this)
        views.CabinetsHostOfWindow = nullptr;
}

// The tabs changed from code do not run the tab-change handling.

int TCabinetPage::CabinetTabCount() { return TabControlCabinets->count(); }

int TCabinetPage::CabinetTabIndex() { return TabControlCabinets->currentIndex(); }

void TCabinetPage::SetCabinetTabIndex(int index)
{
    const QSignalBlocker quiet(TabControlCabinets);
    TabControlCabinets->setCurrentIndex(index);
}

void TCabinetPage::AddCabinetTab(const std::string& caption)
{
    const QSignalBlocker quiet(TabControlCabinets);
    TabControlCabinets->addTab(QString::fromStdString(caption));
}

void TCabinetPage::SetCabinetTabCaption(int index, const std::string& caption)
{
    TabControlCabinets->setTabText(index, QString::fromStdString(caption));
}

void TCabinetPage::ClearCabinetTabs()
{
    const QSignalBlocker quiet(TabControlCabinets);
    while (TabControlCabinets->count() > 0)
        TabControlCabinets->removeTab(0);
}

void TCabinetPage::SetSpillTitleTag(int line, int tag)
{
    if (SetSpillLineNE && line >= kFirstSpillTree && line <= kLastSpillTree)
        SetSpillLineNE(line, tag);
}

void TCabinetPage::SetTreePopup(TKelvoTreeView* tree, bool popup)
{
    // A tree pops the NE menu up on a context-menu request only while it has the menu.
    tree->setContextMenuPolicy(popup ? Qt::CustomContextMenu : Qt::NoContextMenu);
}

void TCabinetPage::EnableTreeDropTarget(int treeIndex, bool enabled)
{
    if (treeIndex >= kFirstConfigTree && treeIndex <= kLastConfigTree)
        WindowsDragnDropTree[static_cast<size_t>(treeIndex - kFirstConfigTree)]->SetEnabled(enabled);
}

int TCabinetPage::NotebookPage()
{
    const auto* notebook = qobject_cast<QStackedWidget*>(parentWidget());
    return notebook ? notebook->currentIndex() : -1;
}

void TCabinetPage::FillTileGrid(int neId, int treeIndex) { ::FillTileGrid(desk_, neId, treeIndex); }

void TCabinetPage::SetTileGridsReady(bool ready) { desk_.TileGridsReady = ready; }

int TCabinetPage::AskDependants()
{
    if (!Dependants)
        Dependants = new TDependants(window());
    return Dependants->Execute();
}

void TCabinetPage::ProcessMessages() { platform::vcl::ProcessMessages(); }

// ---- The menus of saved configurations

void TCabinetPage::WireConfigurationsMenus(QMenu* configurations1, QMenu* configurations2, QAction* manageConfigurations)
{
    configurations1_ = configurations1;
    configurations2_ = configurations2;
    manageConfigurations_ = manageConfigurations;
    connect(&desk_.Events(), &TStoreEvents::CabinetConfigurationsChanged, this, [this] { RebuildConfigurationsMenus(); });
}

void TCabinetPage::RebuildConfigurationsMenus()
{
    if (!configurations1_ || !configurations2_ || !manageConfigurations_)
        return;
    // The first three items of Configurations1 are fixed ("Save ...", "Manage ...", a separator).
    const QList<QAction*> first = configurations1_->actions();
    for (qsizetype i = 3; i < first.size(); ++i) {
        configurations1_->removeAction(first[i]);
        first[i]->deleteLater();
    }
    for (QAction* item : configurations2_->actions()) {
        configurations2_->removeAction(item);
        item->deleteLater();
    }
    BuildConfigurationsMenus(desk_, *configurations1_, *configurations2_, *manageConfigurations_,
                             [this](QAction* item) { Configurations1Click(item); });
}

// ---- The cache of the NE table

void TCabinetPage::FillAddressCache()
{
    ::FillAddressCache(desk_);
    ReloadCabinetPanels();
}

void TCabinetPage::ReloadCabinetPanels()
{
    if (SectionCabinetsTrigger)
        SectionCabinetsTrigger->setEnabled(false);
    // Each row names its panel's tree: rows are kept in load order, which is
    // not the order of the panels.
    const platform::vcl::RowGrid& panels = desk_.CabinetGrid;
    for (int row = 0; row < panels.RowCount() - 1; ++row) {
        try {
            const int tree = std::stoi(panels.Cells(1, row));
            const int ne = std::stoi(panels.Cells(2, row));
            if (tree >= kFirstConfigTree && tree <= kLastConfigTree && ne != 0)
                FillNETree(desk_, desk_.SettingVars.Cabinet_Last, tree, ne, ne, true);
        } catch (const std::exception&) {
            // A panel that cannot be filled again stays as it is; the others go on.
        }
    }
    if (SectionCabinetsTrigger)
        SectionCabinetsTrigger->setEnabled(true);
}

}  // namespace views
