#pragma once
// The process-wide state of the desktop program that many procedures read:
// the folder variables (set once at start-up), the working copy of the
// settings text with the setting variables, the tile-creation step marker and
// the id of the change message. One place, one header.
//
// Folders that the original wrote with a trailing backslash end with "/".

#include <string>

#include "desktop/store/Settings.h"
#include "desktop/store/SettingsText.h"

// The current directory when the program started.
extern std::string StartFolder;
// StartFolder + "/Thumbnails/": tile pictures by tile id.
extern std::string ThumbnailsFolder;
// ThumbnailsFolder + "Desk/": desk and bench item pictures by desk id (the
// two id counters are independent, so their pictures are kept apart).
extern std::string DeskThumbnailsFolder;
// StartFolder + "/Shapes/".
extern std::string ShapesFolder;
// The install root read from the registry, else StartFolder.
extern std::string InstallRootFolder;
// InstallRootFolder + "/Programs": the link programs.
extern std::string ProgramsFolder;
// InstallRootFolder + "/Data/Files in System/": the store folder.
extern std::string FilesInSystemFolder;
// StartFolder + "/My Bench/".
extern std::string BenchFolder;
// The folder of the current desktop page.
extern std::string PageFolder;

// The working copy of the settings text (the original's hidden memo).
extern TSettingsText DesktopSettings;
// The setting variables, named after their keys.
extern TSettingValues SettingVars;

// The step marker that tile creation sets and a failed link-file import shows.
extern std::string LastImportStep;

// The id of the registered window message "Quillmar Kelvo".
extern unsigned ChangeNotifyMessage;
// True from the main window's creation until the end of its first show.
extern bool StartingUp;

// The product's version texts.
inline constexpr const char* kVersionText = "2.0.38";
