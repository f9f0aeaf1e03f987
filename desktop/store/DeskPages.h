#pragma once
// Desktop pages as the desk tables hold them: the DeskPages rows (found by
// their name, the tab's caption), the page folders "<Start>/My Pages/<page>/"
// and picture files "<Start>/<page>.deskimages1028", the checks of a page
// name, and the page commands' work on the store: creating, renaming and
// deleting a page. The page's items are desktop/store/DeskPageItems.h.

#include <functional>
#include <optional>
#include <string>

class TDesktop;

struct TDeskPage {
    int Id = 0;
    std::string Name;
    int Order = 0;
    // A page made from a folder (type "1"): its items are that folder's files.
    bool FolderPage = false;
    std::string FolderPath;  // the folder with a trailing "/"
    bool operator==(const TDeskPage&) const = default;
};

// The page row of that name (exact comparison); never the bench's row.
std::optional<TDeskPage> FindDeskPage(TDesktop& desk, const std::string& name);
std::optional<TDeskPage> FindDeskPageById(TDesktop& desk, int id);

// StartFolder + "/My Pages".
std::string MyPagesFolder(TDesktop& desk);
// The folder of a page: MyPagesFolder() + "/" + name + "/".
std::string PageFolderOf(TDesktop& desk, const std::string& name);

// --- Page names ---

// The message of IsValidDesktopName.
std::string InvalidDesktopNameText();
// Whether a name may name a page: none of the nine characters \ / : * ? " < > |,
// not "." or "..", no control character, and its folder lies inside "My Pages".
bool DesktopNameAllowed(TDesktop& desk, const std::string& name);
// Whether a page name read from the store may become a path, as a typed name
// must (DesktopNameAllowed). A damaged desk table may hold any text: a name
// that may not is written to the activity log, and its page's folder and
// picture file are left alone.
bool StoredPageNameUsable(TDesktop& desk, const std::string& name);
// The message that a stored page name cannot name a folder.
std::string UnusablePageNameText(const std::string& name);
// DesktopNameAllowed; a name that is not shows InvalidDesktopNameText() first,
// or for "." and ".." that the name is reserved.
bool IsValidDesktopName(TDesktop& desk, const std::string& name);
// "Bench" in any letter case: the bench's own row.
bool IsReservedPageName(const std::string& name);
// Whether a page of that name exists (exact comparison: names differing only
// in case are other pages, with folders and picture files of their own).
bool PageNameTaken(TDesktop& desk, const std::string& name);
// What the checks of a page name found.
enum class TPageNameCheck { Refused, Unchanged, Accepted };
// The checks of a page's name, each refusal said in its message: an empty
// name (refused silently), a reserved one ("Sorry the Bench is reserved"), the
// page's own name `current` (Unchanged; "" for a new page), one `taken` by
// another page ("Duplicates not permitted"), an invalid one (IsValidDesktopName).
TPageNameCheck CheckPageName(TDesktop& desk, const std::string& name, const std::string& current,
                             const std::function<bool(const std::string&)>& taken);
// The checks of a new page's name against the stored pages (PageNameTaken).
bool AcceptNewPageName(TDesktop& desk, const std::string& name);

// --- Page commands ---

// Appends the page row: a new desktop id, Order one above the largest; a
// folder page gets type "1" and its folder (with a trailing "/").
TDeskPage CreateDeskPageRow(TDesktop& desk, const std::string& name, const std::string& folderImportPath = {});
// Creates the page's folder and logs "Created Directory: "; a folder that
// cannot be made is said in a message and false returned.
bool CreatePageFolder(TDesktop& desk, const std::string& name);

// Renames a page: its folder, its picture file, its row, and the locations of
// its file and folder items that lie inside its old folder. A folder or file
// that cannot be renamed is said in a message and nothing is changed; so is
// a stored old name that cannot name a folder (StoredPageNameUsable).
bool RenameDeskPage(TDesktop& desk, const std::string& oldName, const std::string& newName);

// Deletes the DeskItems rows of a page, with deleteTargets also what they
// stand for in the program's own folders (DeleteDeskItemTarget), and its lines.
void DeletePageRecords(TDesktop& desk, int pageId, bool deleteTargets);

// Deletes a page: its items (with their files and folders, unless it is a
// folder page), its lines and its row; unless it is a folder page also its
// picture file and its folder. A stored name that cannot name a folder
// (StoredPageNameUsable) is said in a message, and only the records go.
void DeleteDeskPage(TDesktop& desk, const std::string& name);
