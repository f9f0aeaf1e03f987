#pragma once
// The local maps: drawing files "*.kelvopmap" in the install root's
// "Backups" folder, as the map list shows them (name, date, full path), and
// the one-time hint of the shape tool window kept in "HintCenter.ini".

#include <string>
#include <vector>

class TDesktop;

// One map file of the list.
struct TMapFile {
    std::string Name;  // the file name without its extension
    std::string Date;  // last modified, "yyyy-mm-dd"
    std::string Path;  // the full path
};

// InstallRootFolder + "/Backups".
std::string MapsFolder(const TDesktop& desk);

// The map files of a folder: plain files (no folders, no hidden files) whose
// extension is ".kelvopmap" without regard to case, by name. A folder that
// is missing or unreadable has none.
std::vector<TMapFile> ListMapFiles(const std::string& folder);

// The index in `maps` of the file whose path equals `fileName` without
// regard to case; -1 when none does.
int FindMapFile(const std::vector<TMapFile>& maps, const std::string& fileName);

// "HintCenter.ini" in the start folder: whether section "Hint_<page>", key
// "Show" asks for the hint (the default "True"), and turning it off for good.
bool HintWanted(const TDesktop& desk, int page);
void HintNeverAgain(const TDesktop& desk, int page);
// The same for a given "HintCenter.ini" file.
std::string HintCenterFile(const TDesktop& desk);
bool HintWanted(const std::string& iniFile, int page);
void HintNeverAgain(const std::string& iniFile, int page);
