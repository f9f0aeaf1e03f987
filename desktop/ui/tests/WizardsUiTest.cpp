// The wizards in the running window: the wizards' trees in the NE tree table,
// and the local-tree window, which a change of view hides.
#include "desktop/components/KelvoTreeView.h"
#include "desktop/ui/tests/FrameFixture.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/wizards/LocalTree.h"
#include "desktop/ui/wizards/NEWizard.h"
#include "desktop/ui/wizards/TileWizard.h"

namespace {

class WizardsUi : public FrameTest {};

TEST_F(WizardsUi, TheWizardTreesAreInTheTableAndTheSpillTreesInTheLocalTreeWindow)
{
    // The wizards are made when first opened; their trees join the table then.
    EXPECT_EQ(NETree(Trees(), kNEWizardTree), nullptr);
    desktop::components::TKelvoTreeView* neWizardTree = Views().NEWizard().NEWizardTree;
    desktop::components::TKelvoTreeView* tileWizardTree = Views().TileWizard().TileWizardTree;
    EXPECT_EQ(NETree(Trees(), kNEWizardTree), neWizardTree);
    EXPECT_EQ(NETree(Trees(), kTileWizardTree), tileWizardTree);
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
