// TMainForm: the menus of the frame: the popups of the menu strip and of the
// section pictures, the lists of pages and saved configurations they fill,
// the tray menu and the shell view's styles; the window's keys and the desk
// items' commands of the menus.
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <QShortcut>
#include <QStackedWidget>

#include <functional>

#include "desktop/components/pictures/Pictures.h"
#include "desktop/ui/views/DeskMenus.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/ItemPictures.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/views/SpillPage.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/ui/views/DeskKeys.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/views/IOPage.h"
#include "desktop/ui/views/ShellListView.h"
#include "desktop/ui/views/ShellPage.h"

namespace pictures = desktop::pictures;

namespace {

// Creates an empty menu parented to the owner, so Qt deletes it together with the owner; the
// object name is the only thing that distinguishes the many menus made here.
QMenu* Popup(QWidget* owner, const char* name, const char* title = "")
{
    auto* menu = new QMenu(title, owner);
    menu->setObjectName(name);
    return menu;
}

// A menu item with its name, caption, picture (ImagesButtons; -1 none) and Tag.
QAction* Item(QMenu* menu, const char* name, const char* caption, int image = -1, int tag = 0)
{
    // The caption goes into a new action owned by the menu, and the tag is stored as the action's
    // data, so any handler given the item itself can read it back.
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setData(tag);
    // Only a non-negative index sets a picture; the default of -1 leaves the item without one.
    if (image >= 0)
        SetMenuItemImageIndex(item, image);
    return item;
}

QAction* Separator(QMenu* menu, const char* name)
{
    QAction* separator = menu->addSeparator();
    separator->setObjectName(name);
    return separator;
}

// A key shown beside the item; the main window's keys (BuildKeys) act on it.
QAction* ShowKey(QAction* item, const QKeySequence& key)
{
    // The key is for display beside the caption only; the keys themselves are handled by the
    // preview object made in BuildKeys.
    item->setShortcut(key);
    // With a widget context the shortcut fires only when the action's own widget has focus, so
    // showing it in a menu does not also register a window-wide key that would compete with
    // BuildKeys.
    item->setShortcutContext(Qt::WidgetShortcut);
    return item;
}

}  // namespace

void TMainForm::BuildMenus()
{
    // Connects an item to a handler with the form as context, so the connection is dropped when
    // the form is destroyed; the handler is moved into the slot lambda.
    auto on = [this](QAction* item, std::function<void()> handler) {
        connect(item, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    };

    // "Desktop": the desktop page commands (their handlers are the desktop page tabs').
    PopupDesktop = Popup(this, "PopupDesktop");
    // The desktop page handlers below capture this raw pointer, so they depend on the desktop view
    // living as long as these menus.
    views::TDesktopPage* page = &views_->Desktop();
    on(Item(PopupDesktop, "MenuNewDesktop", "New Desktop", pictures::biDesktopPage), [page] { page->actNewExecute(); });
    on(Item(PopupDesktop, "MenuRenameDesktop", "Rename this Desktop", pictures::biRename),
       [page] { page->ActRenameExecute(); });
    // ManageList and SaveLists are shared by several menus and receive the item itself; the data
    // tag (0 here, 2 for cabinets, 9 for cabinet configurations, 8 for spills, 12 for benches) is
    // what sets those items apart.
    QAction* reorderPages = Item(PopupDesktop, "ReorderPages", "Reorder Desktops", pictures::biManageLists, 0);
    on(reorderPages, [this, reorderPages] { ManageList(reorderPages); });
    on(Item(PopupDesktop, "OpenthisDesktopFolder", "Open Desktop Folder", pictures::biOpen),
       [page] { page->OpenthisDesktopFolderClick(); });
    on(Item(PopupDesktop, "FileDeleteItem", "Delete this Desktop", pictures::biDelete),
       [page] { page->FileDeleteItemClick(); });
    Separator(PopupDesktop, "N1");
    on(Item(PopupDesktop, "ms_desktop", "Import a Windows Folder to the Desktop", pictures::biOpen),
       [page] { page->ms_desktopClick(); });
    Separator(PopupDesktop, "N4");
    // Ctrl+A goes to FileSelectAll1Click, which moves focus to the desktop page before selecting;
    // the key preview calls SelectAllDeskItems directly instead.
    on(ShowKey(Item(PopupDesktop, "FileSelectAll1", "Select All", pictures::biSelectAll), QKeySequence("Ctrl+A")),
       [this] { FileSelectAll1Click(); });
    on(Item(PopupDesktop, "FileClearAllItem", "Clear this Desktop", pictures::biClear),
       [page] { page->FileClearAllItemClick(); });
    on(Item(PopupDesktop, "FileClearAllConnectingLines", "Remove All Connecting Lines", pictures::biDrawLine),
       [page] { page->FileClearAllConnectingLinesClick(); });
    on(ShowKey(Item(PopupDesktop, "Refresh1", "Refresh", pictures::biRefresh), QKeySequence(Qt::Key_F5)),
       [this] { Refresh1Click(); });
    Separator(PopupDesktop, "N5");
    on(Item(PopupDesktop, "ShowActivityLog1", "Show Activity Log (test purposes)", pictures::biActivityLog),
       [this] { ShowActivityLog1Click(); });
    Separator(PopupDesktop, "N6");
    on(Item(PopupDesktop, "FileExitItem", "E&xit", pictures::biExit), [this] { FileExitItemClick(); });
    // A menu with no parent menu: the desktop page holds the same pointer, and it must exist
    // before the Favorites loop adds it as a submenu.
    Desktops2 = Popup(this, "Desktops2", "Desktops");
    page->Desktops2 = Desktops2;

    // "Cabinets": the saved configurations and the cabinet commands.
    PopupCabinets = Popup(this, "PopupCabinets");
    // Made as a child of PopupCabinets and inserted with addMenu only after its own items are
    // added.
    Configurations1 = Popup(PopupCabinets, "Configurations1", "Configurations");
    Configurations1->setIcon(frame::ButtonIcon(pictures::biCabinetConfiguration));
    QAction* saveConfiguration =
        Item(Configurations1, "SaveThisCabinetConfiguration1", "Save this Cabinet Configuration", pictures::biSave, 9);
    on(saveConfiguration, [this, saveConfiguration] { SaveLists(saveConfiguration); });
    // CabinetViewItems gathers the cabinet menu's items, including separators, so they can be
    // handled as one group.
    CabinetViewItems.push_back(saveConfiguration);
    ManagemyConfigurations1 =
        Item(Configurations1, "ManagemyConfigurations1", "Manage my Cabinet Configurations", pictures::biManageLists, 9);
    on(ManagemyConfigurations1, [this] { ManageList(ManagemyConfigurations1); });
    // Starts disabled; nothing in this method enables it.
    ManagemyConfigurations1->setEnabled(false);
    CabinetViewItems.push_back(ManagemyConfigurations1);
    CabinetViewItems.push_back(Separator(Configurations1, "N7"));
    PopupCabinets->addMenu(Configurations1);
    QAction* clearPanels = Item(PopupCabinets, "NewCabinetConfiguration1", "Clear Panels", pictures::biClearPanels);
    CabinetViewItems.push_back(clearPanels);
    CabinetViewItems.push_back(Separator(PopupCabinets, "N8"));
    QAction* newCabinet = Item(PopupCabinets, "MenuNewCabinet", "New Cabinet", pictures::biNewCabinet);
    QAction* renameCabinet = Item(PopupCabinets, "MenuRenameCabinet", "Rename Cabinet", pictures::biRename);
    QAction* reorderCabinets = Item(PopupCabinets, "ReorderCabinets", "Reorder Cabinets", pictures::biManageLists, 2);
    on(reorderCabinets, [this, reorderCabinets] { ManageList(reorderCabinets); });
    QAction* deleteCabinet = Item(PopupCabinets, "MenuDeleteCabinet", "Delete this Cabinet", pictures::biDeleteCabinet);
    // Wired to the cabinet view when it is built (PlaceLateViews); they show only in that view.
    cabinetMenuItems_ = {newCabinet, renameCabinet, deleteCabinet, clearPanels};
    // Clear Panels was already added to CabinetViewItems above, so the loop adds only the
    // remaining four.
    for (QAction* item : {newCabinet, renameCabinet, reorderCabinets, deleteCabinet})
        CabinetViewItems.push_back(item);
    CabinetViewItems.push_back(Separator(PopupCabinets, "N9"));
    QAction* exit1 = Item(PopupCabinets, "Exit1", "E&xit", pictures::biExit);
    // Both Exit items of the cabinet and spill menus call Exit1Click, while the desktop menu's
    // Exit calls FileExitItemClick.
    on(exit1, [this] { Exit1Click(); });
    CabinetViewItems.push_back(exit1);
    // Like Desktops2, this is a stand-alone list menu that later becomes a submenu of Favorites.
    Configurations2 = Popup(this, "Configurations2", "Cabinet Configurations");

    // "Spill": the saved spill configurations and "Clear Spill".
    PopupSpill = Popup(this, "PopupSpill");
    Spills1 = Popup(PopupSpill, "Spills1", "Configurations");
    Spills1->setIcon(frame::ButtonIcon(pictures::biSpillConfiguration));
    QAction* saveSpill = Item(Spills1, "SaveThisSpill1", "Save this Spill Configuration", pictures::biSave, 8);
    on(saveSpill, [this, saveSpill] { SaveLists(saveSpill); });
    SpillViewItems.push_back(saveSpill);
    ManagemySpills1 = Item(Spills1, "ManagemySpills1", "Manage my Spill Configurations", pictures::biManageLists, 8);
    on(ManagemySpills1, [this] { ManageList(ManagemySpills1); });
    ManagemySpills1->setEnabled(false);
    SpillViewItems.push_back(ManagemySpills1);
    SpillViewItems.push_back(Separator(Spills1, "N10"));
    PopupSpill->addMenu(Spills1);
    // Captures the form rather than the spill page, so the spill view is looked up on each click.
    on(Item(PopupSpill, "ClearSpill1", "Clear Spill", pictures::biClear), [this] { views_->Spill().ClearSpill1Click(); });
    Separator(PopupSpill, "N11");
    QAction* exit2 = Item(PopupSpill, "Exit2", "E&xit", pictures::biExit);
    on(exit2, [this] { Exit1Click(); });
    SpillViewItems.push_back(exit2);
    Spills2 = Popup(this, "Spills2", "Spill Configurations");

    // "Internet Manager" and the saved browse sessions: the web recorder's commands, the view's own.
    views_->IO().BuildMenus(this);

    // "Settings": the settings dialog, the add-ins installer and the window placement.
    PopupSettings = Popup(this, "PopupSettings");
    on(Item(PopupSettings, "ApplicationDefaults1", "Application Defaults", pictures::biSettings),
       [this] { Settings1Click(); });
    on(Item(PopupSettings, "KelvoAddIns1", "Kelvo Add-Ins", pictures::biAddIns), [this] { KelvoAddIns1Click(); });
    Separator(PopupSettings, "N12");
    // The Settings menu reuses the tray menu's handlers for Move To top left, Resize and Move, but
    // has its own Center2Click.
    on(Item(PopupSettings, "MoveTotopleft2", "Move To top left", pictures::biMoveWindow),
       [this] { MoveTotopleft1Click(); });
    on(Item(PopupSettings, "Center2", "Center"), [this] { Center2Click(); });
    on(Item(PopupSettings, "Resize2", "Resize"), [this] { Resize1Click(); });
    on(Item(PopupSettings, "Move2", "Move"), [this] { Move1Click(); });

    // The tray icon's menu.
    HiddenMenu = Popup(this, "HiddenMenu");
    on(Item(HiddenMenu, "MoveTotopleft1", "Move To top left", pictures::biMoveWindow), [this] { MoveTotopleft1Click(); });
    on(Item(HiddenMenu, "Center1", "Center"), [this] { Center1Click(); });
    on(Item(HiddenMenu, "Resize1", "Resize"), [this] { Resize1Click(); });
    on(Item(HiddenMenu, "Move1", "Move"), [this] { Move1Click(); });

    // "Bench".
    PopupBench = Popup(this, "PopupBench");
    SaveThisBench1 = Item(PopupBench, "SaveThisBench1", "Save this Bench", pictures::biSave, 12);
    on(SaveThisBench1, [this] { SaveLists(SaveThisBench1); });
    // Both bench list items start disabled, and Manage my Benches is also hidden.
    SaveThisBench1->setEnabled(false);
    ManagemyBenches1 = Item(PopupBench, "ManagemyBenches1", "Manage my Benches", pictures::biManageLists, 12);
    on(ManagemyBenches1, [this] { ManageList(ManagemyBenches1); });
    ManagemyBenches1->setEnabled(false);
    ManagemyBenches1->setVisible(false);
    on(Item(PopupBench, "CleartheBench1", "Clear the Bench", pictures::biClear), [this] { CleartheBench1Click(); });
    // F5 appears in both the desktop and bench menus, and both call Refresh1Click, which redraws
    // only while the notebook shows page 0.
    on(ShowKey(Item(PopupBench, "Refresh2", "Refresh", pictures::biRefresh), QKeySequence(Qt::Key_F5)),
       [this] { Refresh1Click(); });
    Separator(PopupBench, "N13");
    on(Item(PopupBench, "ShowActivityLog2", "Show Activity Log (test purposes)", pictures::biActivityLog),
       [this] { ShowActivityLog1Click(); });

    // "Favorites": the saved pages, configurations and browse sessions in one place, and the local maps.
    PopupFavorites = Popup(this, "PopupFavorites");
    // All four list menus must exist by now; IO2 is created by the IO view's BuildMenus call
    // above.
    for (QMenu* list : {Desktops2, Configurations2, Spills2, views_->IO().IO2})
        PopupFavorites->addMenu(list);
    Separator(PopupFavorites, "N16");
    on(Item(PopupFavorites, "LocalMaps1", "Local Maps", pictures::biMap), [this] { SwitchView(ViewId::Maps); });
    // The icons are set after the menus have been added; a submenu's entry shows its menu's icon,
    // so the order does not matter.
    Desktops2->setIcon(frame::ButtonIcon(pictures::biDesktopPage));
    Configurations2->setIcon(frame::ButtonIcon(pictures::biCabinetConfiguration));
    Spills2->setIcon(frame::ButtonIcon(pictures::biSpillConfiguration));
    views_->IO().IO2->setIcon(frame::ButtonIcon(pictures::biInternetManager));

    // The shell view's styles.
    WindowsViewMenu = Popup(this, "PopupWindows", "View");
    // An action group is exclusive by default, so checking one view style unchecks the other
    // three.
    auto* styles = new QActionGroup(WindowsViewMenu);
    const char* styleNames[] = {"Large Icons", "Small Icons", "List", "Details"};
    // Four styles fill Win[0] to Win[3], with object names Win1 to Win4.
    for (int i = 0; i < 4; ++i) {
        // The temporary byte array lasts through the call, and setObjectName copies the name into
        // a QString.
        Win[i] = Item(WindowsViewMenu, QString("Win%1").arg(i + 1).toUtf8().constData(), styleNames[i]);
        Win[i]->setCheckable(true);
        styles->addAction(Win[i]);
        QAction* item = Win[i];
        // All four styles go to the same Win4Click handler, which is told which one was picked by
        // receiving the item itself.
        on(item, [this, item] { Win4Click(item); });
    }

    // "Windows": the special folders; the places that have no counterpart here are not offered.
    PopupMicrosoft = Popup(this, "PopupMicrosoft");
    // Each place keeps its shell tag as the item's data; the tags are 2, 3, 5, 6, 7 and 8, and 4
    // is not among them. An image of -1 means no picture.
    const struct {
        const char* name;
        const char* caption;
        int tag;
        int image;
    } places[] = {{"MSDesktop1", "Desktop", 2, pictures::biDesktopPage},
                  {"MyComputer1", "My Computer", 3, pictures::biOfficePrograms},
                  {"MyDocuments1", "My Documents", 5, pictures::biOpen},
                  {"Printers1", "Printers", 6, -1},
                  {"RecycleBin1", "Recycle Bin", 7, pictures::biDelete},
                  {"ControlPanel1", "Control Panel", 8, -1}};
    for (const auto& place : places) {
        QAction* item = Item(PopupMicrosoft, place.name, place.caption, place.image, place.tag);
        // An item stays visible only if SpecialFolder gives a non-empty path for its tag; for
        // example, if tag 6 maps to an empty path, Printers is hidden but still built.
        item->setVisible(!views::TShellPage::SpecialFolder(place.tag).isEmpty());
        // Every place goes to KelvoModeMenuClick with its own item, so the handler has the tag
        // available from the item's data.
        on(item, [this, item] { KelvoModeMenuClick(item); });
    }
    Separator(PopupMicrosoft, "N14");
    PopupMicrosoft->addMenu(WindowsViewMenu);

    // "Search for .......": the search window's pages (OpenSearchClick of the search window opens them).
    PopupSearch = Popup(this, "PopupSearch");
    // These three search items are connected to nothing here; their tags 1, 2 and 0 are the only
    // thing that tells them apart.
    Item(PopupSearch, "SearchTiles1", "Tiles", pictures::biTile, 1);
    Item(PopupSearch, "SearchNEs1", "NEs", pictures::biKnowledgeElement, 2);
    Item(PopupSearch, "OpenLastSearch1", "Open Last Search", pictures::biSearch, 0);
    Separator(PopupSearch, "N17");
    on(Item(PopupSearch, "WebSearch1", "Web Search", pictures::biSearch), [this] { WebSearch1Click(); });

    // "Plug-ins": filled at start-up from the plug-ins folder.
    PopupPlugins = Popup(this, "PopupPlugins");
    // The menu starts with only a separator, and the plug-in entries are added at start-up.
    PopupPlugins->addSeparator();

    // "Help".
    PopupHelp = Popup(this, "PopupHelp");
    on(Item(PopupHelp, "Contents1", "Contents", pictures::biHelp), [this] { Contents1Click(); });
    on(Item(PopupHelp, "Subdocuments1", "Subdocuments and the Add-Ins", pictures::biAddIns),
       [this] { KelvoAddinsClick(); });
    on(Item(PopupHelp, "CheckforUpdates1", "Check for Updates", pictures::biRefresh),
       [this] { CheckforUpdates1Click(); });
    Separator(PopupHelp, "N15");
    on(Item(PopupHelp, "HelpAboutItem", "About", pictures::biHelp), [this] { HelpAboutItemClick(); });

    // Must run last, because the key preview needs the desktop view and the Contents handler that
    // the menus use as well.
    BuildKeys();
}

void TMainForm::BuildKeys()
{
    // The window sees its keys before the focused control (the original's
    // key preview); keys typed into a text field stay with the field.
    DeskKeys = new TDeskKeyPreview(this, Desk, views_->Desktop(), this);
    // Page 0 of the notebook is taken to be the desktop, the same test used by SelectAllDeskItems
    // and RedrawAllDeskItems.
    DeskKeys->DesktopShown = [this] { return _Notebook->currentIndex() == 0; };
    DeskKeys->Help = [this] { Contents1Click(); };
    // The key goes straight to SelectAllDeskItems, so unlike the menu item it does not move focus
    // first.
    DeskKeys->SelectAll = [this] { SelectAllDeskItems(); };
    DeskKeys->Refresh = [this] { RedrawAllDeskItems(); };
}

// --- The desk items' commands --------------------------------------------------

void TMainForm::FileSelectAll1Click()
{
    // Focus moves to the desktop page's control before selecting, so a later Ctrl+A or arrow key
    // acts on the desk and not on the menu's previous focus.
    views_->Desktop().test->setFocus();
    SelectAllDeskItems();
}

void TMainForm::Refresh1Click() { RedrawAllDeskItems(); }

void TMainForm::SelectAllDeskItems()
{
    // Outside the desktop page, for example when the bench is shown, selecting does nothing.
    if (_Notebook->currentIndex() != 0)
        return;
    views_->Desktop().SelectAllDeskItems();
}

void TMainForm::RedrawAllDeskItems()
{
    // The same guard as SelectAllDeskItems: F5 from the bench menu redraws only when page 0 is
    // current.
    if (_Notebook->currentIndex() != 0)
        return;
    views_->Desktop().RedrawAllDeskItems();
}

void TMainForm::CleartheBench1Click()
{
    views_->Bench().CleartheBench1Click();
}

