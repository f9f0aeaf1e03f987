/*
 * Manages page rows, page names and the page folder and picture file on disk. Each lookup first
 * moves the DeskPages cursor with Locate, and ReadPageRow then copies whatever row the cursor
 * stands on. Every name is checked with DesktopNameAllowed before it is joined into a path. A
 * rename moves the folder, then the picture file, then rewrites the rows in one transaction. A
 * delete removes the records first and the files last, so a name that cannot be used still loses
 * its records.
 */
#include "desktop/store/DeskPages.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/PageImageList.h"
#include "platform/db/Session.h"
#include "platform/paths/Paths.h"
#include "platform/shell/FileOps.h"
#include "platform/vcl/Dialogs.h"

namespace paths = platform::paths;

namespace {

// The nine characters a page name must not hold.
constexpr const char* kForbidden = "\\/:*?\"<>|";

// Reads the current DeskPages row only: callers must Locate the row, or Post it, right before
// calling.
TDeskPage ReadPageRow(TDesktop& desk)
{
    auto& pages = desk.Data().DeskPages;
    TDeskPage page;
    page.Id = pages.FieldByName("Id").AsInteger();
    page.Name = pages.FieldByName("Page_Name").AsString();
    page.Order = pages.FieldByName("Order").AsInteger();
    // Only the exact text "1" marks a folder page; any other value, including an empty one, is a
    // plain page.
    page.FolderPage = pages.FieldByName("type").AsString() == "1";
    page.FolderPath = pages.FieldByName("thepath").AsString();
    return page;
}

}  // namespace

std::optional<TDeskPage> FindDeskPage(TDesktop& desk, const std::string& name)
{
    auto& pages = desk.Data().DeskPages;
    // The bench row is never returned, even when its Page_Name matches the name asked for.
    if (!pages.Locate("Page_Name", name) || pages.FieldByName("Id").AsInteger() == BenchPageId)
        return std::nullopt;
    return ReadPageRow(desk);
}

std::optional<TDeskPage> FindDeskPageById(TDesktop& desk, int id)
{
    if (id == BenchPageId || !desk.Data().DeskPages.Locate("Id", id))
        return std::nullopt;
    return ReadPageRow(desk);
}

std::string MyPagesFolder(TDesktop& desk) { return paths::Join(desk.StartFolder, "My Pages"); }

std::string PageFolderOf(TDesktop& desk, const std::string& name) { return paths::WithSep(paths::Join(MyPagesFolder(desk), name)); }

std::string InvalidDesktopNameText()
{
    // The forbidden characters follow on a new line after a fixed run of spaces, each followed by
    // one space.
    std::string text = "A desktop name cannot contain any of the following characters:\r" + std::string(34, ' ');
    for (const char* c = kForbidden; *c; ++c)
        text += std::string(1, *c) + " ";
    return text;
}

bool DesktopNameAllowed(TDesktop& desk, const std::string& name)
{
    // Beyond the forbidden characters and IsSafeName, the joined path must still lie inside My
    // Pages, so a name that would lead out of that folder is refused.
    if (name.find_first_of(kForbidden) != std::string::npos || !paths::IsSafeName(name))
        return false;
    return paths::IsInside(MyPagesFolder(desk), paths::Join(MyPagesFolder(desk), name));
}

bool StoredPageNameUsable(TDesktop& desk, const std::string& name)
{
    if (DesktopNameAllowed(desk, name))
        return true;
    WriteActivityLog(desk, UnusablePageNameText(name));
    return false;
}

std::string UnusablePageNameText(const std::string& name)
{
    std::string shown;
    for (const char c : name)
        shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    return "The desktop page \"" + shown + "\" has a stored name that cannot name a folder: its folder and "
           "pictures are left untouched";
}

namespace {

// The message that "." or ".." is a name the file system keeps for itself.
std::string ReservedDesktopNameText(const std::string& name)
{
    return "Sorry the name \"" + name + "\" is reserved:\r" +
           (name == "." ? "it stands for the folder itself" : "it stands for the folder above");
}

}  // namespace

bool IsValidDesktopName(TDesktop& desk, const std::string& name)
{
    if (DesktopNameAllowed(desk, name))
        return true;
    // "." and ".." hold no forbidden character: they are names the file system keeps for itself.
    platform::vcl::ShowMessage(name == "." || name == ".." ? ReservedDesktopNameText(name) : InvalidDesktopNameText());
    return false;
}

// The comparison is done after ASCII upper-casing, so "bench" and "BeNcH" are reserved as well.
bool IsReservedPageName(const std::string& name) { return paths::UpperAscii(name) == "BENCH"; }

bool PageNameTaken(TDesktop& desk, const std::string& name) { return desk.Data().DeskPages.Locate("Page_Name", name); }

TPageNameCheck CheckPageName(TDesktop& desk, const std::string& name, const std::string& current,
                             const std::function<bool(const std::string&)>& taken)
{
    // The order of the checks matters: the reserved check comes before the unchanged one, so
    // "Bench" is refused even as the current name. The unchanged check comes before the taken one,
    // so keeping "Notes" as "Notes" is not refused because "Notes" exists.
    if (name.empty())
        return TPageNameCheck::Refused;
    if (IsReservedPageName(name)) {
        platform::vcl::ShowMessage("Sorry the Bench is reserved");
        return TPageNameCheck::Refused;
    }
    if (name == current)
        return TPageNameCheck::Unchanged;
    if (taken(name)) {
        platform::vcl::ShowMessage("Duplicates not permitted");
        return TPageNameCheck::Refused;
    }
    return IsValidDesktopName(desk, name) ? TPageNameCheck::Accepted : TPageNameCheck::Refused;
}

bool AcceptNewPageName(TDesktop& desk, const std::string& name)
{
    // With an empty current name, every non-empty name that is not reserved goes on to the taken
    // check.
    const auto taken = [&desk](const std::string& n) { return PageNameTaken(desk, n); };
    return CheckPageName(desk, name, {}, taken) == TPageNameCheck::Accepted;
}

TDeskPage CreateDeskPageRow(TDesktop& desk, const std::string& name, const std::string& folderImportPath)
{
    auto& pages = desk.Data().DeskPages;
    // Scans every row, the bench included. Orders 1, 3 and 2 give the new page 4, and an empty
    // table gives 1.
    int largest = 0;
    for (pages.First(); !pages.Eof(); pages.Next())
        largest = std::max(largest, pages.FieldByName("Order").AsInteger());
    pages.Append();
    pages.FieldByName("Page_Name").SetAsString(name);
    pages.FieldByName("Id").SetAsInteger(desk.Data().NextDesktopId());
    pages.FieldByName("Order").SetAsInteger(largest + 1);
    if (!folderImportPath.empty()) {
        pages.FieldByName("type").SetAsString("1");
        pages.FieldByName("thepath").SetAsString(paths::WithSep(folderImportPath));
    }
    pages.Post();
    // This relies on the cursor standing on the row just posted, so that its stored values, the Id
    // included, are returned.
    return ReadPageRow(desk);
}

bool CreatePageFolder(TDesktop& desk, const std::string& name)
{
    const std::string folder = paths::Join(MyPagesFolder(desk), name);
    // The name is checked again here, so an unchecked name never becomes a folder path.
    if (!DesktopNameAllowed(desk, name) || !paths::CreateFolders(folder)) {
        platform::vcl::ShowMessage("Unable to create the folder of the Desktop:\r" + folder);
        return false;
    }
    WriteActivityLog(desk, "Created Directory: " + folder, true);
    return true;
}

namespace {

// Renames a file or folder that exists; true when there is nothing to rename
// or it was renamed.
bool RenameIfPresent(const std::string& from, const std::string& to)
{
    // A missing source counts as success, so a page that has no folder or no picture file can
    // still be renamed.
    if (!paths::PathExists(from))
        return true;
    const platform::shell::ShellResult result = platform::shell::MoveFile(from, to);
    if (result.ok)
        return true;
    platform::vcl::ShowMessage("Unable to rename\r" + from + "\rto\r" + to);
    return false;
}

// The location moved from the old page folder into the new one; any other location stays.
std::string MovedLocation(const std::string& location, const std::string& oldFolder, const std::string& newFolder)
{
    if (!paths::IsInside(oldFolder, location))
        return location;
    // Example: old "/S/My Pages/A/", new "/S/My Pages/B/", location "/S/My Pages/A/x.txt" gives
    // "/S/My Pages/B/x.txt". The min keeps substr within the location's length.
    return newFolder + location.substr(std::min(location.size(), oldFolder.size()));
}

}  // namespace

bool RenameDeskPage(TDesktop& desk, const std::string& oldName, const std::string& newName)
{
    const std::optional<TDeskPage> page = FindDeskPage(desk, oldName);
    // These refusals return false without a message.
    if (!page || newName == oldName || PageNameTaken(desk, newName) || !DesktopNameAllowed(desk, newName))
        return false;
    // The old name becomes paths just below, so a damaged stored name stops the rename here, with
    // a message.
    if (!StoredPageNameUsable(desk, oldName)) {
        platform::vcl::ShowMessage(UnusablePageNameText(oldName));
        return false;
    }
    const std::string oldFolder = paths::Join(MyPagesFolder(desk), oldName);
    const std::string newFolder = paths::Join(MyPagesFolder(desk), newName);
    const std::string oldPictures = PageImageListFile(desk, oldName);
    const std::string newPictures = PageImageListFile(desk, newName);
    // The folder and the picture file first: when either cannot be renamed,
    // nothing else changes (a renamed folder is put back).
    if (!RenameIfPresent(oldFolder, newFolder))
        return false;
    // A picture file of the new name belongs to no page (the name is free):
    // one left by a deleted folder page must not stand in the way, nor give
    // the renamed page its pictures.
    std::error_code ec;
    std::filesystem::remove(newPictures, ec);
    if (!RenameIfPresent(oldPictures, newPictures)) {
        // Puts the already renamed folder back; the result of that move is not checked.
        if (paths::PathExists(newFolder))
            platform::shell::MoveFile(newFolder, oldFolder);
        return false;
    }
    WriteActivityLog(desk, "Renamed Directory " + newFolder, true);

    // The page row and the item locations change together, and only after both file renames have
    // succeeded.
    platform::db::TTransaction transaction(desk.Data().Session());
    auto& pages = desk.Data().DeskPages;
    if (pages.Locate("Id", page->Id)) {
        pages.Edit();
        pages.FieldByName("Page_Name").SetAsString(newName);
        pages.Post();
    }
    auto& items = desk.Data().DeskItems;
    items.SetFiltered(false);
    // Only the items of this page are visited; the range is cancelled again before the commit.
    items.SetRange({page->Id}, {page->Id});
    for (items.First(); !items.Eof(); items.Next()) {
        const int kind = items.FieldByName("Obj_Type").AsInteger();
        if (kind != dkFile && kind != dkFolder)
            continue;
        const std::string location = items.FieldByName("Location").AsString();
        const std::string moved = MovedLocation(location, paths::WithSep(oldFolder), paths::WithSep(newFolder));
        // A location outside the old folder comes back unchanged and is not written.
        if (moved == location)
            continue;
        items.Edit();
        items.FieldByName("Location").SetAsString(moved);
        items.Post();
    }
    items.CancelRange();
    transaction.Commit();
    return true;
}

void DeletePageRecords(TDesktop& desk, int pageId, bool deleteTargets)
{
    auto& items = desk.Data().DeskItems;
    items.SetFiltered(false);
    // Each pass deletes the first remaining row of the page until none is found. The second Locate
    // puts the cursor back on that row, because DeleteDeskItemTarget works on the table before the
    // Delete.
    while (items.Locate("Parent_Page", pageId)) {
        if (deleteTargets)
            DeleteDeskItemTarget(desk);
        items.Locate("Parent_Page", pageId);
        items.Delete();
    }
    auto& lines = desk.Data().DeskLines;
    while (lines.Locate("Parent_Page", pageId))
        lines.Delete();
}

void DeleteDeskPage(TDesktop& desk, const std::string& name)
{
    const std::optional<TDeskPage> page = FindDeskPage(desk, name);
    if (!page)
        return;
    // The records and the row go before the name is checked, so an unusable name still loses them.
    // A folder page keeps its targets.
    DeletePageRecords(desk, page->Id, !page->FolderPage);
    if (desk.Data().DeskPages.Locate("Id", page->Id))
        desk.Data().DeskPages.Delete();
    if (page->FolderPage)
        return;
    // Only the picture file and the folder depend on the name, so they are the parts left
    // untouched here.
    if (!StoredPageNameUsable(desk, name)) {
        platform::vcl::ShowMessage(UnusablePageNameText(name));
        return;
    }
    std::error_code ec;
    // The error code is ignored, so a page without a picture file deletes without complaint.
    std::filesystem::remove(PageImageListFile(desk, name), ec);
    const std::string folder = paths::Join(MyPagesFolder(desk), name);
    if (paths::DirectoryExists(folder))
        DeleteFolderTree(desk, folder);
}
