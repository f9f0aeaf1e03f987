// TDesktopPage: the page commands: the tabs, new, rename, delete, clear,
// importing a folder as a page, the page list, the page's folder, and the
// item popup and keys of the page's items.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QTabBar>
#include <QToolButton>

#include <stdexcept>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/store/Bench.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskLines.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/DeskMenus.h"
#include "desktop/store/DeskPages.h"
#include "desktop/store/FolderPages.h"
#include "desktop/store/OpenTiles.h"
#include "desktop/ui/views/DeskMenus.h"
#include "desktop/ui/trees/NECommands.h"
#include "desktop/ui/viewers/TileViewers.h"
#include "desktop/ui/views/DeskPageView.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/views/ItemProperties.h"
#include "platform/paths/Paths.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StrUtils.h"

namespace views {

using desktop::components::TKelvoDeskImage;
using platform::vcl::Answer;
using platform::vcl::Buttons;
using platform::vcl::Icon;

// Keeps a tab bar in step with the stored desktop pages, loads the chosen page into GridData and
// GridConnLines, and runs the item popup's commands. Each tab's caption is a page name, and
// shownPage_ names the page now loaded. SaveDesktopPage writes the grid under that name, so each
// command that leaves a page saves first, and clearing shownPage_ keeps a page from being written
// under an old or deleted name. quietTabs_ is raised around tab moves made by code. The popup is
// built once, and its "Tag" property (1 for a page item, 2 for a bench item) chooses the model
// that PopupItem and FileOptionsClick read.
void TDesktopPage::SetItemOpening(TTileViewers* tileViews, std::function<void(int)> showNETiles)
{
    ItemsView->TileViews = tileViews;
    ItemsView->ShowNETiles = std::move(showNETiles);
}

// Compares captions exactly and returns the first tab that matches, or -1 when no tab has the
// name.
int TDesktopPage::TabOf(const std::string& name) const
{
    for (int i = 0; i < TabControlKelvo->count(); ++i)
        if (TabControlKelvo->tabText(i).toStdString() == name)
            return i;
    return -1;
}

// quietTabs_ is raised only for the length of the setCurrentIndex call, marking the move as made
// by code.
void TDesktopPage::SetTabQuietly(int index)
{
    quietTabs_ = true;
    TabControlKelvo->setCurrentIndex(index);
    quietTabs_ = false;
}

// An index out of range, such as -1, keeps the current tab. The page is loaded through
// TabControlKelvoChange in either case, after showing_ is set.
void TDesktopPage::StartShowing(int tabIndex)
{
    if (tabIndex >= 0 && tabIndex < TabControlKelvo->count())
        SetTabQuietly(tabIndex);
    showing_ = true;
    TabControlKelvoChange();
}

// Nothing is saved when no page is loaded (shownPage_ empty, as after a delete or a rebuilt tab
// list) or when there are no tabs, so an emptied grid never overwrites a stored page.
void TDesktopPage::SaveDesktopPage()
{
    if (shownPage_.empty() || TabControlKelvo->count() == 0)
        return;
    ::SaveDesktopPage(desk_, *GridData, shownPage_);
}

// Loads the grid and its lines for the current tab's caption, or for an empty name when no tab is
// current. Undo is cleared and disabled because its steps belong to the page that was left.
void TDesktopPage::LoadDesktopPage()
{
    const int index = TabControlKelvo->currentIndex();
    const std::string name = index < 0 ? std::string() : TabControlKelvo->tabText(index).toStdString();
    UndoDesktop->setEnabled(false);
    GridUndo.Clear();
    ::LoadDesktopPage(desk_, *GridData, name);
    LoadDeskLines(desk_, *GridData, *GridConnLines);
    shownPage_ = name;
    // A stored name that cannot name a folder gives the page none: nothing is dropped into it.
    PageFolder = name.empty() || !StoredPageNameUsable(desk_, name) ? std::string() : PageFolderOf(desk_, name);
    // -1 means no item is selected. The popup commands test this row with IsRow and do nothing for
    // it.
    ItemsView->SelectedDeskRow = -1;
    ItemsView->UpdateDesktopScrollHints();
    EnableArrangeButtons(false, false);
    ResetDesktopTools();
    // The page list may be missing, and it is only marked when it exists.
    if (Desktops2) {
        FindDeskPage(desk_, name);  // the page list marks the row the table stands on
        MarkCurrentDesktopMenu(desk_, *TabControlKelvo, *Desktops2);
    }
}

// Saving on the changing signal stores the old page while the current index still names it.
void TDesktopPage::TabControlKelvoChanging() { SaveDesktopPage(); }

// For a folder page, files newly found in its folder are added first, laid out across the
// background's width, so the load that follows shows them.
void TDesktopPage::TabControlKelvoChange()
{
    const int index = TabControlKelvo->currentIndex();
    if (index >= 0)
        if (const std::optional<TDeskPage> page = FindDeskPage(desk_, TabControlKelvo->tabText(index).toStdString());
            page && page->FolderPage)
            AddNewFolderPageFiles(desk_, *page, PanelGridBackground->width());
    LoadDesktopPage();
}

// Rebuilds the page list menu, with each entry routed to Desktops2Click, then marks the entry of
// the page shown.
void TDesktopPage::BuildDesktopsMenu()
{
    if (!Desktops2)
        return;
    ::BuildDesktopsMenu(desk_, *Desktops2, [this](QAction* item) { Desktops2Click(item); });
    FindDeskPage(desk_, shownPage_);
    MarkCurrentDesktopMenu(desk_, *TabControlKelvo, *Desktops2);
}

// Makes the tabs match the stored entries in order: surplus tabs are removed from the end,
// existing ones are renamed and missing ones are added. The tab whose entry Tag equals pageId
// becomes current. With no match the first tab is current, and with no entries none is. For
// example, tags 4, 7, 9 and pageId 7 select tab 1.
void TDesktopPage::ShowPagesFromStore(int pageId)
{
    const std::vector<TMenuEntry> pages = DesktopPageEntries(desk_);
    const int count = static_cast<int>(pages.size());
    quietTabs_ = true;
    while (TabControlKelvo->count() > count)
        TabControlKelvo->removeTab(TabControlKelvo->count() - 1);
    int current = 0;
    for (int i = 0; i < count; ++i) {
        const QString caption = QString::fromStdString(pages[static_cast<size_t>(i)].Caption);
        if (i < TabControlKelvo->count())
            TabControlKelvo->setTabText(i, caption);
        else
            TabControlKelvo->addTab(caption);
        if (pages[static_cast<size_t>(i)].Tag == pageId)
            current = i;
    }
    TabControlKelvo->setCurrentIndex(count > 0 ? current : -1);
    quietTabs_ = false;
    // The page shown may have a new name: it is loaded afresh, nothing saved under the old one.
    shownPage_.clear();
    LoadDesktopPage();
    BuildDesktopsMenu();
}

// A cancelled box gives an empty name. A name that AcceptNewPageName refuses also comes back
// empty, so callers treat it as cancelled.
std::string TDesktopPage::AskNewPageName()
{
    const std::optional<std::string> answer = platform::vcl::InputBox("New Desktop", "Desktop Name", "");
    const std::string name = answer ? platform::vcl::Trim(*answer) : std::string();
    return AcceptNewPageName(desk_, name) ? name : std::string();
}

// The old page is saved under its own name. The grid and lines are then cleared without deleting
// their records, and shownPage_ is cleared so no save lands on the new name early. Only then is
// the tab added and quietly selected, and the empty page stored. Returns false only when the
// folder cannot be made.
bool TDesktopPage::AddPage(const std::string& name, const std::string& folderImportPath)
{
    // The folder first: a page whose folder cannot be made is not made at all.
    if (!CreatePageFolder(desk_, name))
        return false;
    SaveDesktopPage();
    ClearDesktopPage(desk_, *GridData, false);
    ClearPageLines(false);
    ResetDesktopTools();
    shownPage_.clear();
    const int index = TabControlKelvo->addTab(QString::fromStdString(name));
    PageFolder = PageFolderOf(desk_, name);
    SetTabQuietly(index);
    ::SaveDesktopPage(desk_, *GridData, name, folderImportPath);
    shownPage_ = name;
    BuildDesktopsMenu();
    return true;
}

void TDesktopPage::actNewExecute()
{
    const std::string name = AskNewPageName();
    if (!name.empty())
        AddPage(name, {});
}

// A cancelled or empty folder choice, or a refused name, stops before anything is made. The page
// is created first, then the folder's items are imported into it and the page is reloaded to show
// them.
void TDesktopPage::ms_desktopClick()
{
    platform::vcl::FileRequest request;
    request.kind = platform::vcl::FileDialogKind::Folder;
    request.caption = "Import a Windows Folder to the Desktop";
    const std::optional<std::string> folder = platform::vcl::Dialogs().ChooseFile(request);
    if (!folder || folder->empty())
        return;
    const std::string name = AskNewPageName();
    if (name.empty())
        return;
    // Lets pending events run, such as the closed dialogs' repaint, before the longer work.
    platform::vcl::ProcessMessages();
    if (!AddPage(name, *folder))
        return;
    if (const std::optional<TDeskPage> page = FindDeskPage(desk_, name))
        ImportFolderItems(desk_, *page, *folder, PanelGridBackground->width());
    platform::vcl::ProcessMessages();
    LoadDesktopPage();
}

// A cancel or a refused name changes nothing. An unchanged name only rebuilds the menu.
void TDesktopPage::ActRenameExecute()
{
    const std::string current = shownPage_;
    if (current.empty())
        return;
    const std::optional<std::string> answer = platform::vcl::InputBox("Rename Desktop", "Desktop Name", current);
    if (!answer)
        return;
    const std::string name = platform::vcl::Trim(*answer);
    const auto taken = [this](const std::string& n) { return PageNameTaken(desk_, n); };
    switch (CheckPageName(desk_, name, current, taken)) {
    case TPageNameCheck::Refused:
        return;
    case TPageNameCheck::Unchanged:
        BuildDesktopsMenu();
        return;
    case TPageNameCheck::Accepted:
        break;
    }
    // The page as shown is stored first, so that its pictures and any
    // arrow-key moves go along with the renamed page.
    SaveDesktopPage();
    if (!RenameDeskPage(desk_, current, name))
        return;
    // The tab is renamed only after the store accepts the rename, and the page is then reloaded
    // under the new name.
    TabControlKelvo->setTabText(TabControlKelvo->currentIndex(), QString::fromStdString(name));
    LoadDesktopPage();
    BuildDesktopsMenu();
}

void TDesktopPage::FileDeleteItemClick()
{
    // Refuses while one tab or fewer remains, so this command cannot remove the last page.
    if (TabControlKelvo->count() <= 1) {
        platform::vcl::ShowMessage("Cannot delete the last Desktop");
        return;
    }
    const std::string name = shownPage_;
    if (platform::vcl::MessageDlg("Press OK to confirm deletion\rof the current Desktop\r[" + name + "]",
                                  Icon::Question, Buttons::OkCancel)
        != Answer::Ok)
        return;
    DeleteDeskPage(desk_, name);
    // The page's items are gone from the store: nothing of it is saved again.
    GridData->Pictures().Clear();
    GridData->Clear();
    GridConnLines->Clear();
    shownPage_.clear();
    // The tab is found by name rather than by the current index. The first tab then becomes
    // current and is loaded after the menu is rebuilt.
    const int index = TabOf(name);
    quietTabs_ = true;
    if (index >= 0)
        TabControlKelvo->removeTab(index);
    TabControlKelvo->setCurrentIndex(0);
    quietTabs_ = false;
    BuildDesktopsMenu();
    LoadDesktopPage();
}

void TDesktopPage::FileClearAllItemClick()
{
    if (platform::vcl::MessageDlg("Press Yes to clear all objects from this desktop", Icon::Question,
                                  Buttons::YesCancel)
        != Answer::Yes)
        return;
    // After confirmation, lines and items are cleared with their records deleted, and then the
    // emptied page's pictures are saved.
    ClearPageLines(true);
    ClearDesktopPage(desk_, *GridData, true);
    SaveDeskItemPictures(desk_, *GridData);
    ResetDesktopTools();
    ItemsView->UpdateDesktopScrollHints();
}

void TDesktopPage::Desktops2Click(QAction* item)
{
    if (ShowDesktopView)
        ShowDesktopView();
    // An unknown tag, or the entry of the page already shown, stops here after only the desktop
    // view is shown.
    const std::optional<TDeskPage> page = FindDeskPageById(desk_, MenuItemTag(item));
    if (!page || page->Name == shownPage_)
        return;
    // The page shown is saved before another is shown, as a change of tab does.
    SaveDesktopPage();
    const int index = TabOf(page->Name);
    if (index >= 0)
        SetTabQuietly(index);
    // The tab moved quietly, so the page is loaded by this explicit call, which also picks up a
    // folder page's new files.
    TabControlKelvoChange();
}

void TDesktopPage::OpenthisDesktopFolderClick()
{
    // Nothing opens for a page without a folder, as when its stored name could not name one.
    if (!PageFolder.empty())
        OpenFolderWithUsersProgram(PageFolder);
}

// --- The item popup -----------------------------------------------------------

void TDesktopPage::ClearPageLines(bool deleteRecords)
{
    // Clears the lines of the page that GridData holds. deleteRecords chooses whether the stored
    // line records are removed as well.
    ClearDeskLines(desk_, *GridConnLines, GridData->PageId(), deleteRecords);
}

void TDesktopPage::FileClearAllConnectingLinesClick()
{
    ClearPageLines(true);
}

// Each entry's data holds its tag. Entries with a tag of 0 or more call FileOptionsClick(tag),
// while Copy (-1) has its own slot. The Disconnect From submenu carries 8, and PreparePopup fills
// it for each item.
void TDesktopPage::BuildItemPopup()
{
    MapFilePopup = new QMenu(this);
    MapFilePopup->setObjectName("MapFilePopup");
    // 1 marks the popup as a page item's. PopupItem and FileOptionsClick read 2 as a bench item's.
    MapFilePopup->setProperty("Tag", 1);
    const auto entry = [this](QAction** item, const char* name, const char* caption, int tag) {
        QAction* action = MapFilePopup->addAction(caption);
        action->setObjectName(name);
        action->setData(tag);
        if (tag >= 0)
            connect(action, &QAction::triggered, this, [this, tag] { FileOptionsClick(tag); });
        *item = action;
    };
    entry(&Open1, "Open1", "Open", 0);
    entry(&Rename1, "Rename1", "Rename", 1);
    entry(&Delete1, "Delete1", "Delete", 2);
    entry(&FindTarget1, "FindTarget1", "Find Target", 3);
    entry(&Properties1, "Properties1", "Properties", 4);
    entry(&Copy1, "Copy1", "Copy", -1);
    connect(Copy1, &QAction::triggered, this, &TDesktopPage::Copy1Click);
    MapFilePopup->addSeparator();
    entry(&Disconnect1, "Disconnect1", "Disconnect", 5);
    DisconnectFrom1 = new QMenu("Disconnect From...", MapFilePopup);
    DisconnectFrom1->setObjectName("DisconnectFrom1");
    DisconnectFrom1->menuAction()->setObjectName("DisconnectFrom1Item");
    DisconnectFrom1->menuAction()->setData(8);
    MapFilePopup->addMenu(DisconnectFrom1);
    entry(&SelectallConnectedShapes1, "SelectallConnectedShapes1", "Select all Connected Shapes", 9);
    MapFilePopup->addSeparator();
    entry(&ConvertFolder1, "ConvertFolder1", "Add this Folder as a Knowledge Element", 10);
    entry(&ConvertFile1, "ConvertFile1", "Add this File as a Tile in a Knowledge Element", 11);
    // No item pressed yet: the line entries show once an item with lines is pressed.
    for (QAction* action : {Disconnect1, DisconnectFrom1->menuAction(), SelectallConnectedShapes1})
        action->setVisible(false);
    // The bench's items have no lines: their entries hide while the popup is the bench's.
    connect(MapFilePopup, &QMenu::aboutToShow, this, [this] {
        // An invalid row gives kind 0, which hides Find Target, Properties and both wizard
        // entries.
        const auto [kind, location] = PopupItem();
        const bool fileOrFolder = kind == dkFile || kind == dkFolder;
        FindTarget1->setVisible(fileOrFolder);
        Properties1->setVisible(fileOrFolder);
        // The wizards turn a folder item into an NE and a file item into a tile.
        ConvertFolder1->setVisible(kind == dkFolder);
        ConvertFile1->setVisible(kind == dkFile);
        if (MapFilePopup->property("Tag").toInt() == 2)
            for (QAction* action : {Disconnect1, DisconnectFrom1->menuAction(), SelectallConnectedShapes1})
                action->setVisible(false);
    });
}

// Picks the bench's current item when Tag is 2, otherwise the grid's selected row. Returns kind 0
// with an empty location when the bench is missing or the row is not valid.
std::pair<int, std::string> TDesktopPage::PopupItem() const
{
    const bool bench = MapFilePopup->property("Tag").toInt() == 2;
    const TDeskItemModel* items = bench ? (BenchItems ? &BenchItems->Model() : nullptr) : GridData;
    const int row = bench ? BenchItems && BenchItems->CurrentDeskItem ? BenchItems->CurrentDeskItem->Tag() : -1
                          : ItemsView->SelectedDeskRow;
    if (!items || !items->IsRow(row))
        return {0, {}};
    return {items->Item(row).Kind, items->Item(row).Location};
}

void TDesktopPage::FileOptionsClick(int tag)
{
    // Unlike PopupItem, a Tag of 2 with no bench falls back to the grid and its selected row.
    const bool bench = MapFilePopup->property("Tag").toInt() == 2 && BenchItems;
    TDeskItemModel& items = bench ? BenchItems->Model() : *GridData;
    const int row = bench ? (BenchItems->CurrentDeskItem ? BenchItems->CurrentDeskItem->Tag() : -1)
                          : ItemsView->SelectedDeskRow;
    switch (tag) {
    case 0:
        // A page item opens through ItemsView. A bench item is opened through the store and shown
        // in the tile viewers, when those are set.
        if (!bench)
            ItemsView->OpenDeskItem(row);
        else if (items.IsRow(row) && ItemsView->TileViews)
            ItemsView->TileViews->Show(::OpenDeskItem(desk_, ItemsView->TileViews->AppLink(), items.Item(row),
                                                      ItemsView->ShowNETiles));
        break;
    case 1:
        if (items.IsRow(row)) {
            const std::optional<std::string> answer =
                platform::vcl::InputBox("Rename Desktop Item", "New Name", items.Item(row).Caption);
            // An NE item's NE takes the name too, with the trees and items that show it.
            if (answer && RenameDeskItem(desk_, items, row, *answer) && items.Item(row).Kind == dkNE) {
                try {
                    RenameNE(desk_, items.Item(row).LocationId(), *answer);
                } catch (const std::invalid_argument&) {
                    // An item whose location is no id names no NE.
                }
            }
        }
        break;
    case 2:
        if (bench) {
            // Walks from the last row to the first so a deletion does not shift rows still to be
            // checked. With rows 1 and 3 selected, row 3 goes first, then row 1.
            for (int r = items.Count(); r >= 1; --r)
                if (const auto* control = BenchItems->Control(r); control && control->Selected())
                    DeleteBenchItem(desk_, items, r, true);
        } else {
            DeleteSelectedDeskItems();
        }
        break;
    case 3:
        if (items.IsRow(row))
            ShowDeskItemInExplorer(items.Item(row));
        break;
    case 4:
        if (items.IsRow(row))
            ShowProperties(items.Item(row).Location);
        break;
    case 5:
        if (!bench && GridData->IsRow(row)) {
            // Passes 0 as the other id, where the Disconnect From entries pass the id of the item
            // chosen.
            DisconnectDeskItem(desk_, *GridConnLines, GridData->Item(row).DeskId, 0);
            ClearDeskSelection(false);
        }
        break;
    case 9:
        if (!bench) {
            // The current item is kept across the clear and becomes primary along with every item
            // its lines reach. Arrange buttons then need one and two selected items, size buttons
            // one.
            TKelvoDeskImage* current = ItemsView->CurrentDeskItem;
            ClearDeskSelection(true);
            ItemsView->CurrentDeskItem = current;
            SelectConnectedItems(current, true);
            const int n = static_cast<int>(ItemsView->SelectedRows().size());
            EnableArrangeButtons(n >= 1, n >= 2);
            EnableSizeButtons(n >= 1);
        }
        break;
    case 10:
        if (items.IsRow(row) && OpenNEWizard)
            OpenNEWizard(bench ? 2 : 1, items.Item(row));
        break;
    case 11:
        if (items.IsRow(row) && OpenTileWizard)
            OpenTileWizard(items.Item(row));
        break;
    default:
        break;
    }
}

void TDesktopPage::DisconnectOptionsClick(int otherId)
{
    const int row = ItemsView->SelectedDeskRow;
    if (!GridData->IsRow(row))
        return;
    DisconnectDeskItem(desk_, *GridConnLines, GridData->Item(row).DeskId, otherId);
    ClearDeskSelection(false);
}

void TDesktopPage::ShowProperties(const std::string& location)
{
    // Parented to the page, so Qt deletes the window with it, while the Window flag shows it on
    // its own.
    auto* properties = new TItemProperties(location, this);
    properties->setWindowFlag(Qt::Window);
    properties->show();
}

void TDesktopPage::Copy1Click()
{
    const auto [kind, location] = PopupItem();
    // Only a file or a folder is a file the file manager can take.
    if (kind != dkFile && kind != dkFolder)
        return;
    auto* data = new QMimeData;
    // Any trailing separator is dropped before the path becomes a file URL. The clipboard takes
    // ownership of the mime data.
    data->setUrls({QUrl::fromLocalFile(QString::fromStdString(platform::paths::WithoutSep(location)))});
    QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace views
