// TSpillPage: its line trees in the NE tree table, and its tile list under
// SpillNEName, filled by the tile grids and worked by the tile commands.
#include <QLabel>
#include <QStackedWidget>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/StringGrid.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/ui/views/TileCommands.h"
#include "desktop/ui/drag/NETreeDrag.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/views/SpillPage.h"

namespace views {

void TSpillPage::InstallTrees(TDragService& drags)
{
    for (int line = 1; line <= 5; ++line) {
        desktop::components::TKelvoTreeView* tree = Lines[static_cast<size_t>(line - 1)].Tree;
        SetNETree(views_, kFirstSpillTree + line - 1, tree);
        tree->SetImages(&desktop::pictures::ImagesButtons());
        AddNETreeDragSource(drags, tree);
    }
}

void TSpillPage::AttachTileCommands(TTileCommands& commands)
{
    commands.AttachTileGrid(SpillGridTiles);
    // The tile list's columns follow its width, as the cabinet view's do.
    FitTileListColumns(*SpillGridTiles);
    SpillGridTiles->installEventFilter(this);
    UseTilePopup(commands.PopupTileGridSpill);
    TileViews = commands.TileViews;
    commands.TileRowDeleted = [this] { RefillCurrentLine(); };
}

void TSpillPage::ShowTileListNE(int treeIndex, const std::string& name, int neId)
{
    _SpillNotebook->show();
    if (treeIndex < 1 || treeIndex > 5)
        return;
    TSpillLineWidgets& spillLine = Lines[static_cast<size_t>(treeIndex - 1)];
    spillLine.NE = neId;
    spillLine.Title->setProperty("Tag", neId);
    spillLine.Title->setText(QString::fromStdString(name));
    spillLine.Title->setToolTip(QString::fromStdString(name));
}

}  // namespace views
