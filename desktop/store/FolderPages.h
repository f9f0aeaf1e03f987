#pragma once
// Folder pages: desktop pages made from a folder of the user's. Importing the
// folder makes an item for each of its files and sub-folders; each later
// visit of the page adds items for the files that came since. The items
// point at the user's own files, which the program never deletes.

#include <QPoint>

#include <string>
#include <vector>

class TDesktop;

struct TDeskPage;

// The plain files of a folder, without hidden (dot) files, in name order.
std::vector<std::string> FolderFileNames(const std::string& folder);
// The sub-folders of a folder whose names do not begin with ".", in name order.
std::vector<std::string> SubFolderNames(const std::string& folder);

// Where imported items go: 60 pixels apart along a line from x = 5, y = 5;
// an item that would pass the page background's width starts a new line 70
// pixels lower.
class TImportPlacement {
public:
    explicit TImportPlacement(int backgroundWidth) : width_(backgroundWidth) {}
    QPoint Next();

private:
    int width_;
    int x_ = -55;
    int y_ = 5;
};

// Stores the items of a new folder page: one per file of the folder (caption
// the file name up to its first "."), then one per sub-folder (its name),
// each 48 by 48, placed by TImportPlacement. Returns how many were stored.
int ImportFolderItems(TDesktop& desk, const TDeskPage& page, const std::string& folder, int backgroundWidth);

// Stores an item (caption the whole file name) for every file of a folder
// page's folder that the page has no item for yet. Returns how many.
int AddNewFolderPageFiles(TDesktop& desk, const TDeskPage& page, int backgroundWidth);
