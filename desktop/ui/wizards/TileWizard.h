#pragma once
// TTileWizard ("Creating Tiles"): makes one tile per pending file in an NE
// that the user picks in a cabinet. Pages: "ChooseCab", "ChooseLoc" (the tree
// `TileWizardTree`, entry 19 of the NE tree table) and "Create"; the tiles are
// made when "Next" leaves "ChooseLoc".

#include <string>
#include <vector>

#include "desktop/ui/wizards/WizardForm.h"

namespace wizards {

class TTileWizard : public TWizardForm {
    Q_OBJECT
public:
    TTileWizard(TDesktop& desk, TDeskViews& views, QWidget* parent = nullptr);

    // The paths (or web addresses) of the files to make tiles of; the item
    // popup fills it before it shows the wizard.
    std::vector<std::string> PendingFiles;
    // "Add this File as a Tile in a Knowledge Element" of the item popup: the
    // cabinet list is loaded when it was not, and the wizard runs for the file.
    void ConvertFileClick(const std::string& file);

    desktop::components::TKelvoTreeView* TileWizardTree = nullptr;

protected:
    bool NextFrom(int page) override;
};

}  // namespace wizards
