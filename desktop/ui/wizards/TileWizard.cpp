/*
 * Builds the tile wizard from the base wizard with only the Create page added. All its work
 * happens when Next leaves the location page: it makes tiles for PendingFiles in the selected NE,
 * lists the new ones in the memo and signals that the NE's tiles changed.
 */
#include "desktop/ui/wizards/TileWizard.h"

#include <QPlainTextEdit>

#include <exception>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/store/WizardCreation.h"
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "platform/vcl/Dialogs.h"

namespace wizards {

TTileWizard::TTileWizard(TDesktop& desk, TDeskViews& views, QWidget* parent)
    : TWizardForm(desk, views, "Creating Tiles",
                  {{"Choose a Category (Cabinet)"},
                   {"Select a Location (Knowledge Element)"},
                   {"Create Tiles from Files"},
                   {"Open / Close", true}},
                  kTileWizardTree, "TileWizardTree", parent)
{
    setObjectName("TileWizard");
    TileWizardTree = WizardTree;
    // Page 2 and the last, so reaching it disables Next, Previous and Cancel.
    AddCreatePage();
}

void TTileWizard::ConvertFileClick(const std::string& file)
{
    if (!desk_.CabinetsLoaded && Calls.LoadCabinetList)
        Calls.LoadCabinetList();
    // The one file replaces any pending list.
    PendingFiles.assign(1, file);
    Execute();
}

bool TTileWizard::NextFrom(int page)
{
    // Only leaving the location page, page 1, does work; the cabinet page is handled by the base
    // class.
    if (page != 1)
        return true;
    const int neId = SelectedTreeNE();
    if (neId == 0)
        return false;
    const std::string neName = NodeNE(TileWizardTree->Selected())->name;
    std::vector<NewTile> tiles;
    try {
        // On an exception, the message is shown and false keeps the wizard on the location page.
        tiles = CreateTilesForFiles(desk_, neId, PendingFiles);
    } catch (const std::exception& e) {
        platform::vcl::ShowMessage("The Tiles could not be created in " + neName + "; nothing was changed.\r" + e.what());
        return false;
    }
    Memo1->clear();
    Memo1->appendPlainText(QString::fromStdString("Created Tile(s) in Knowledge Element: " + neName));
    // Only tiles marked Created are listed.
    for (const NewTile& tile : tiles)
        if (tile.Created)
            Memo1->appendPlainText(QString::fromStdString(tile.TileName));
    // Emitted through the desk's events object, so anything showing this NE's tiles can refresh.
    emit desk_.Events().TilesOfNEChanged(neId);
    return true;
}

}  // namespace wizards
