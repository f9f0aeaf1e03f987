#pragma once
// TDesktop: the context of the desktop program. It holds what many
// procedures of the store read and write: the folders (set once at start-up),
// the working copy of the settings text with the setting values, the data
// module, the activity log, the store's events, the cabinet lists, the state
// of the NE trees and tile grids, and the pauses and clock of the intake. The
// program body builds one and passes it by reference to whatever needs it; a
// test builds its own in a temp folder.
//
// Folders that the original wrote with a trailing backslash end with "/".

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "desktop/store/ActivityLogFile.h"
#include "desktop/store/IntakeState.h"
#include "desktop/store/Settings.h"
#include "desktop/store/SettingsText.h"
#include "desktop/store/StoreEvents.h"
#include "desktop/store/TilePauses.h"
#include "platform/vcl/RowGrid.h"


class TCab_Data;

namespace platform::db {
class TSession;
}
namespace platform::vcl {
class DialogService;
}
namespace platform::shell {
class Starter;
}
namespace platform::winmsg {
class MessageBus;
}

// The product's version text.
inline constexpr const char* kVersionText = "2.0.38";

// The twenty NE tree views of the program (NETrees.h).
inline constexpr int kNETreeCount = 20;

class TDesktop {
public:
    // The data module is made over the session; its tables are opened later (TCab_Data::OpenStore).
    explicit TDesktop(platform::db::TSession& session);
    ~TDesktop();
    TDesktop(const TDesktop&) = delete;
    TDesktop& operator=(const TDesktop&) = delete;

    // The data module that owns every table.
    TCab_Data& Data() { return *data_; }
    const TCab_Data& Data() const { return *data_; }
    platform::db::TSession& Session() { return session_; }
    // What the store announces; views listen here.
    TStoreEvents& Events() { return events_; }
    // The dialog service and the program starter in force.
    platform::vcl::DialogService& Dialogs() const;
    platform::shell::Starter& Shell() const;
    // The change messages between running copies (made when first asked for).
    platform::winmsg::MessageBus& Bus();

    // --- Folders ---
    // The current directory when the program started.
    std::string StartFolder;
    // StartFolder + "/Thumbnails/": tile pictures by tile id.
    std::string ThumbnailsFolder;
    // ThumbnailsFolder + "Desk/": desk and bench item pictures by desk id (the
    // two id counters are independent, so their pictures are kept apart).
    std::string DeskThumbnailsFolder;
    // StartFolder + "/Shapes/".
    std::string ShapesFolder;
    // The install root read from the registry, else StartFolder.
    std::string InstallRootFolder;
    // InstallRootFolder + "/Programs": the link programs.
    std::string ProgramsFolder;
    // InstallRootFolder + "/Data/Files in System/": the store folder.
    std::string FilesInSystemFolder;
    // StartFolder + "/My Bench/".
    std::string BenchFolder;
    // The folder of the current desktop page.
    std::string PageFolder;
    // Sets StartFolder and the thumbnail folders below it.
    void SetStartFolder(const std::string& folder);

    // --- Settings ---
    // The working copy of the settings text (the original's hidden memo).
    TSettingsText DesktopSettings;
    // The setting values, named after their keys.
    TSettingValues SettingVars;

    // The step marker that tile creation sets and a failed link-file import shows.
    std::string LastImportStep;
    // The id of the registered window message "Quillmar Kelvo".
    unsigned ChangeNotifyMessage = 0;
    // True from the main window's creation until the end of its first show.
    bool StartingUp = false;
    // Deletions of NEs under way (a long one lets events run between its steps).
    int LongDeletions = 0;

    // --- Activity log ---
    // Every line written this run (WriteActivityLog).
    std::vector<std::string> ActivityLogLines;
    // Appends "[hh:nn:ss] " and the message to the lines and announces it
    // (LogLineWritten); with `showInStatusBar` the message is also announced
    // for the status bar (StatusMessage). Procedures call WriteActivityLog.
    void WriteLog(const std::string& message, bool showInStatusBar);

    // --- Cabinets ---
    // One row per loaded configuration panel in load order, plus an empty last
    // row: column 0 "0", 1 the tree index 6..17, 2 the NE id, 3 "1" for a panel
    // loaded at start-up, "0" for one loaded from a saved configuration.
    platform::vcl::RowGrid CabinetGrid{4, 1};
    // The cache of the NE table (DbGridAddress), one row per row of "Address"
    // in index order: ID, start_time, stop_time, ne_long_name, level,
    // Published, Locked, Parent_Id, CabPosition, ViewMode, Descript as text
    // and the 0-based record number (FillAddressCache).
    platform::vcl::RowGrid DbGridAddress{12, 1};
    // The name and the decimal id of every cabinet, in tab order (the cabinet
    // view's tabs and its grid CabGrid show them).
    std::vector<std::string> CabinetNames;
    std::vector<std::string> CabinetIds;
    // The cabinet list and tree 0 are loaded.
    bool CabinetsLoaded = false;
    // The ID of the locked NE "My Bench" (0 when there is none).
    int MyBenchId = 0;
    // --- Pauses and waits ---
    // The pauses of tile creation and the hold on outside requests.
    TTilePauses Pauses = DefaultTilePauses();
    // The clock and timer of the intake's waits.
    TIntakeClock IntakeClock = DefaultIntakeClock();
    // The files the intake waits for and the link files it has taken in.
    TIntakeWaits IntakeWaits;

private:
    platform::db::TSession& session_;
    TStoreEvents events_;
    // The copy of the log in the file that a test names (KELVO_ACTIVITY_LOG).
    TActivityLogFile logFile_{events_};
    std::unique_ptr<TCab_Data> data_;
    std::unique_ptr<platform::winmsg::MessageBus> bus_;
};
