#pragma once
// Files and folders dropped on an NE tree become NEs and tiles: each dropped
// folder a new NE under the NE of the tree's selected node, each file a tile,
// and, when the user wants all levels, every sub-folder an NE below the NE of
// its folder with its files as tiles. Tiles link to the files where they lie,
// or refer to copies made in the store folder.
//
// The work comes in three steps so that the slow ones can run away from the
// window's thread: the listing of the folders (CollectDroppedPaths,
// WalkSubFolders) and the copies into the store (CopyImportFiles) touch only
// the file system; the rows are then made in one transaction
// (CreateImportedTree). Symbolically linked folders are listed but never
// walked, so a link loop ends.

#include <atomic>
#include <string>
#include <vector>

class TDesktop;

// The names of a folder's sub-folders (links to folders among them) and of
// its files, hidden ones included, each sorted by name without regard to
// case; both empty for a folder that cannot be read.
struct TFolderListing {
    std::vector<std::string> Folders;
    std::vector<std::string> Files;
};
TFolderListing ListFolderEntries(const std::string& folder);

// A folder of the import (the original's `foldergrid` row).
struct TImportFolder {
    std::string Path;
    int Level = 0;
    int ParentRow = -1;     // the row of its folder; -1: a dropped folder, under the selected NE
    bool Walked = false;    // its sub-folders and files are listed
    bool Linked = false;    // a symbolic link to a folder: never walked, never an NE
};

// A file of the import (the original's `filegrid` row).
struct TImportFile {
    std::string Path;
    int FolderRow = -1;     // -1: dropped itself, a tile of the selected NE
    std::string StoredPath; // the copy in the store folder, once made
};

struct TFolderTreePlan {
    std::vector<TImportFolder> Folders;
    std::vector<TImportFile> Files;
    // A dropped folder with sub-folders: the user is asked whether they become NEs too.
    bool HasSubFolders() const;
};

// Lists the dropped paths: each file, and each folder with its direct
// sub-folders and files (sorted by name). `parentLevel` is the level of the
// NE the drop goes under. Paths that do not exist are left out.
TFolderTreePlan CollectDroppedPaths(const std::vector<std::string>& dropped, int parentLevel);

// Lists every folder below the dropped ones, at all depths, with its files.
// Stops early (leaving rows unwalked) when `cancel` is set.
void WalkSubFolders(TFolderTreePlan& plan, const std::atomic<bool>* cancel = nullptr);

// The rows of the import: with allLevels every folder and file; without, the
// dropped folders, the dropped files and the files of the dropped folders.
std::vector<int> ImportedFolderRows(const TFolderTreePlan& plan, bool allLevels);
std::vector<int> ImportedFileRows(const TFolderTreePlan& plan, bool allLevels);

// Copies the imported files into the store folder, each under its own name
// or the first free "~n" name, and notes the copy in StoredPath. Files that
// cannot be copied are listed in the result (they get no tile).
std::vector<std::string> CopyImportFiles(TFolderTreePlan& plan, bool allLevels, const std::string& storeFolder,
                                         const std::atomic<bool>* cancel = nullptr);

struct TTreeImportResult {
    std::vector<int> NEs;    // the NEs made, parents before children
    std::vector<int> Tiles;  // the tiles made
};

// Makes the NEs and tiles of the import under `parentNE` in one transaction:
// all of them or, on a failure, none (the error passes on). With `copies` the
// tiles refer to the copies in the store (files without one are left out),
// else to the files where they lie. Logs "creating tile: " for each tile.
TTreeImportResult CreateImportedTree(TDesktop& desk, const TFolderTreePlan& plan, int parentNE, bool allLevels, bool copies);

// Removes the store copies of a plan whose import was not made.
void RemoveImportCopies(const TFolderTreePlan& plan);
