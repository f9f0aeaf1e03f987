#pragma once
// The parts of the desktop program's start-up and shut-down that need no
// window: the product key's registry values, the first-run decisions, the
// tutorial pages, the plug-in folders and the settings file sections.

#include <array>
#include <string>
#include <vector>

namespace startup {

// Registry keys (HKEY_CURRENT_USER).
inline constexpr const char* kProductKey = "\\Software\\QUILLMAR Inc\\Kelvo Desktop";
inline constexpr const char* kMakerKey = "\\Software\\QUILLMAR Inc\\Kelvo";

// A text value of the product key; "" when it is missing or cannot be read.
std::string ReadProductValue(const char* name);

// "FirstRun" of the product key: "" when missing, "false" when it cannot be read.
std::string ReadFirstRun();
// The first-run set-up (tutorial pages, sample bench items, default panels
// and spill lines) runs unless the value is exactly "false".
bool FirstRunSetupDue(const std::string& firstRun);
// The add-ins installer runs when the value is empty after trimming or exactly "True".
bool InstallerDue(const std::string& firstRun);
// Writes "FirstRun" := "false" after the installer was started.
void WriteFirstRunDone();

// The install root on record: INSTALLROOT of the maker's "Kelvo" key, else
// of the product key (where INSTALLROOT and InstallRoot are one value);
// errors count as empty. "" when none is recorded.
std::string ReadRecordedInstallRoot();
// The recorded install root, else StartFolder.
std::string ReadInstallRoot(const std::string& startFolder);
// Writes InstallRoot := the install root the program runs on, Version and
// Release into the product key; called once a start-up has succeeded.
void WriteProductValues(const std::string& installRoot);
// DesktopLeft and DesktopTop at close.
void WriteWindowPosition(int left, int top);
// "2" and "0.38" of the version text "2.0.38".
std::string VersionPart(const std::string& versionText);
std::string ReleasePart(const std::string& versionText);

// The tutorial table: page file, desk item Id, player file.
struct TutorialEntry {
    const char* pageFile;
    int deskItemId;
    const char* playerFile;
};
const std::vector<TutorialEntry>& TutorialTable();
// The text of one tutorial page (every line ends with CR LF).
std::string TutorialPageText(const std::string& playerFile);

// First-run defaults: the NE of configuration panels 1 to 12 and of spill lines 1 to 5.
inline constexpr std::array<int, 12> kFirstRunPanels = {39, 36, 0, 0, 0, 0, 42, 0, 0, 48, 5720, 0};
inline constexpr std::array<int, 5> kFirstRunSpillLines = {301, 306, 311, 5748, 5757};
// The panel and spill-line NEs of "KelvoSettings.ini" (0 for a missing key or file).
std::array<int, 12> ReadPanelNEs(const std::string& iniFile);
std::array<int, 5> ReadSpillLineNEs(const std::string& iniFile);

// The plug-ins of a "plugins" folder: each sub-folder not beginning with "."
// that holds a program of its own name, in name order, at most `limit`.
std::vector<std::string> FindPlugins(const std::string& pluginsFolder, size_t limit = 25);

// The message of a start-up that cannot use the database engine's private folder.
std::string PrivateDirectoryMessage(const std::string& folder);

// The five lines of the application-wide error report, joined by CR.
std::string ExceptionReportText(const std::string& className, const std::string& message);

}  // namespace startup
