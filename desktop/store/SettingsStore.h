#pragma once
// The store's half of loading and saving the settings: the folders and the
// first desktop page that loading makes sure of, and the settings text
// written back into the DeskMisc row. The main window applies the values to
// its controls and gathers them before a save.

#include <string>
#include <vector>

#include "desktop/store/Settings.h"

class TDesktop;

// Creates StartFolder's "My Pages" and "My Bench" (one level each) and sets BenchFolder.
void EnsureSettingFolders(TDesktop& desk);
// Appends the page "Default" (Order 1) when DeskPages is empty.
void EnsureDefaultDeskPage(TDesktop& desk);
// The names of the desktop pages in tab order (the bench's row excluded),
// creating each page's folder under "My Pages" when it is missing.
std::vector<std::string> LoadDeskPageNames(TDesktop& desk);

// Reads the setting variables from the working copy of the settings text.
const TSettingValues& LoadSettingValues(TDesktop& desk, int desktopWidth, int desktopHeight);
// Puts the values into the working copy and writes it into DeskMisc.Settings.
void SaveSettingsText(TDesktop& desk, const TSettingValues& values);
