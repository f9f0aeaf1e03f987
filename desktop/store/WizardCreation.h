#pragma once
// The creation work of the tile and NE wizards: the plain files of a folder
// that the NE wizard offers, the tiles the tile wizard makes in an NE, and the
// NE the NE wizard makes from a folder with its tiles. Each creation runs in
// one transaction: all of it is made, or nothing.

#include <functional>
#include <string>
#include <vector>

#include "desktop/store/Desktop_Constants.h"

class TDesktop;

// The names of the plain files of a folder: no folders, no hidden files
// (names beginning with "."), nothing but regular files; sorted by name
// without regard to case. None for a folder that cannot be read.
std::vector<std::string> FolderPlainFiles(const std::string& folder);

// Creates one tile per file (path or web address) in the NE, in the order
// given, and returns what each creation made. On a failure nothing is
// created and the error passes on.
std::vector<NewTile> CreateTilesForFiles(TDesktop& desk, int neId, const std::vector<std::string>& files);

// Makes the row of a new NE (name, level, parent) and returns its id.
using TNECreator = std::function<int(const std::string& name, int level, int parentId)>;

// A folder turned into an NE: the NE's name, where it goes and which files
// of the folder become its tiles.
struct TFolderNERequest {
    std::string Name;
    int ParentId = 0;
    int Level = 1;  // the parent's level + 1
    std::string Folder;
    std::vector<std::string> FileNames;  // names inside Folder, in list order
};

struct TFolderNE {
    int NEId = 0;
    std::vector<NewTile> Tiles;
    // The tiles made (a link file that could not be taken in makes none).
    int CreatedCount() const;
};

// Creates the NE and one tile per listed file; on a failure nothing is
// created and the error passes on.
TFolderNE CreateNEFromFolder(TDesktop& desk, const TFolderNERequest& request, const TNECreator& createNE);
