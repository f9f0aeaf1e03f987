#pragma once
// TSavedLists: the main window's commands of the saved lists. "Save this
// Spill Configuration" and "Save this Cabinet Configuration" (SaveLists,
// SaveThisList) ask for a name in the name dialog and save the spill lines or
// the configuration panels under it; the manage and reorder items
// (ManageList) show the list manager for the desktop pages, the cabinets,
// the saved spill configurations or the saved cabinet configurations and
// apply what the user accepted. The store does the saving and applying
// (desktop/store/SavedLists.h); this class asks and puts the result on screen.

#include <QObject>

#include <functional>

#include <string>
#include <vector>

class QAction;
class QMenu;
class QWidget;
class TDesktop;
struct TListEntry;

namespace views {
class TCabinetPage;
class TDesktopPage;
class TSpillPage;
}  // namespace views

namespace wizards {
class TManageLists;
class TRenameForm;
}  // namespace wizards

class TSavedLists : public QObject {
    Q_OBJECT
public:
    // The parts of the main window the commands reach.
    struct TWindowParts {
        QWidget* Window = nullptr;
        std::function<wizards::TRenameForm&()> RenameForm;
        wizards::TManageLists* ManageLists = nullptr;
        views::TDesktopPage* DesktopPage = nullptr;
        // The cabinet and spill views, built when first reached.
        std::function<views::TCabinetPage&()> CabinetsPage;
        std::function<views::TSpillPage&()> SpillPage;
        // The spill configurations' menus (Spills1 with its three fixed items) and their manage item.
        QMenu* Spills1 = nullptr;
        QMenu* Spills2 = nullptr;
        QAction* ManagemySpills1 = nullptr;
        QAction* ManagemyConfigurations1 = nullptr;
    };

    TSavedLists(TDesktop& desk, const TWindowParts& parts, QObject* parent = nullptr);

    // The click of a save button or item: SaveThisList with its Tag.
    void SaveLists(QObject* sender);
    // Kind 8 saves the spill configuration, 9 the cabinet configuration; other kinds do nothing.
    void SaveThisList(int kind);
    // The click of a manage or reorder item: the list manager for its Tag.
    void ManageList(QObject* sender);
    void ManageList(int tag);

    // Removes the saved items of the spill menus and lists the saved spill configurations anew.
    void RebuildSpillsMenus();

private:
    void SaveSpill();
    void SaveCabinetConfiguration();
    // Asks for the name in the name dialog, starting with `current` and
    // completing from the saved names; "" when cancelled or blank.
    std::string AskName(const std::string& current, const std::vector<std::string>& saved);
    // Places the list manager over the main window: its height and top, centred across it.
    void PlaceManager();
    void ApplyPages();
    void ApplyCabinets();
    void ApplyConfigurations(int tag);
    // The list manager's rows as they stand.
    std::vector<TListEntry> ListShown() const;
    void ShowCurrentConfiguration();

    TDesktop& desk_;
    TWindowParts parts_;
};
