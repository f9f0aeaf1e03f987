/*
 * Defines the folder paths, settings and start-up flags that the store's code shares across the
 * program.
 */
#include "desktop/store/Globals.h"

std::string StartFolder;
std::string ThumbnailsFolder;
std::string DeskThumbnailsFolder;
std::string ShapesFolder;
std::string InstallRootFolder;
std::string ProgramsFolder;
std::string FilesInSystemFolder;
std::string BenchFolder;
std::string PageFolder;

TSettingsText DesktopSettings;
TSettingValues SettingVars;

std::string LastImportStep;

unsigned ChangeNotifyMessage = 0;
bool StartingUp = false;
