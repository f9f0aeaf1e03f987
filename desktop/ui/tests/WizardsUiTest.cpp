// The wizards in the running window: the wizards' trees in the NE tree table,
// and the local-tree window, which a change of view hides.
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/NERows.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/tests/FrameFixture.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/views/DeskPageView.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/wizards/LocalTree.h"
#include "desktop/ui/wizards/NEWizard.h"
#include "desktop/ui/wizards/TileWizard.h"

namespace fs = std::filesystem;
using desktop::components::TKelvoDeskImage;
using desktop::components::TKelvoTreeView;
using desktop::components::TTreeNode;
using kelvo::test::WriteFile;

namespace {

class WizardsUi : public FrameTest {};

TEST_F(WizardsUi, TheWizardTreesAreInTheTableAndTheSpillTreesInTheLocalTreeWindow)
{
    EXPECT_EQ(NETree(Trees(), kNEWizardTree), Views().NEWizard().NEWizardTree);
    EXPECT_EQ(NETree(Trees(), kTileWizardTree), Views().TileWizard().TileWizardTree);
    EXPECT_EQ(NETreeIndex(Views().TileWizard().TileWizardTree), kNEWizardTree);
    for (const views::TSpillLineWidgets& line : Spill().Lines)
        EXPECT_EQ(line.Tree->parentWidget(), Views().LocalTree().MainPanel);

    // A change of view hides the local-tree window.
    Views().LocalTree().ShowTree("Line 1", Spill().Lines[0].Tree);
    EXPECT_TRUE(Views().LocalTree().isVisible());
    Form().SwitchView(ViewId::Cabinets);
    EXPECT_FALSE(Views().LocalTree().isVisible());
}

}  // namespace
