#pragma once
// The Visio add-on AUTOPEXO: the add-ons it offers Visio, run by ordinal.
// Its tile commands turn the active drawing into a tile of the desktop
// program (the whole drawing, linked or copied; a snapshot of the screen; a
// grouped, named selection) by writing a link file into the drag-in folder
// and asking the running desktop program to take it in; its start-up add-on
// builds the "Kelvo" toolbar; its results-chain add-ons draw, check and trace
// results chains (ResultsChain.h).
//
// The exported entry (AddonExports.cpp) drives one instance with the host's
// dialogs and clipboard; tests may give their own services.

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "addins/visio/AddonRoutines.h"
#include "addins/word/TileNames.h"
#include "platform/office/Visio.h"
#include "platform/vcl/Dialogs.h"

namespace platform::clipboard {
class Clipboard;
}

namespace addins::visio {

class ResultsChain;

inline constexpr char kToolbarName[] = "Kelvo";
inline constexpr char kErrorCaption[] = "Error !";
inline constexpr char kPrematureTermination[] = "Premature termination of Kelvo Automation";
inline constexpr char kSaveFirst[] = "Please save your chart first";
inline constexpr char kSaveFirstCaption[] = "Chart Name";
inline constexpr char kChartQuestion[] =
    "Press Yes to copy the chart as a Kelvo Tile, Press No to link the chart to a Kelvo Tile";
inline constexpr char kSnapshotQuestion[] =
    "Press Yes to copy the chart as a Kelvo Tile. Press No to link the chart to a Kelvo Tile";
inline constexpr char kGroupQuestion[] =
    "To create a Tile selection, the Kelvo must group your selection.\rPress OK to group the selection";
inline constexpr char kSelectionCaption[] = "Kelvo Selection";
inline constexpr char kNoInstallRoot[] =
    "The Kelvo install folder could not be found (registry value InstallRoot).\r"
    "Start Kelvo Desktop once, then try again.";
inline constexpr char kNothingToGroup[] = "Select the shapes of the Tile first, then try again.";
inline constexpr char kLinkFileFailed[] = "The Kelvo Tile could not be created:\r";
inline constexpr char kSnapshotFailed[] = "The snapshot of the screen could not be taken:\r";

// A host may export this C function to give the local time that tile names
// are made of (the test host does); it returns 1 once it filled the time.
using HostLocalTimeFunction = int (*)(std::tm* time);
inline constexpr char kHostLocalTimeExport[] = "KelvoHostLocalTime";

// And this one to give the steady seconds of the contribution check (tests);
// it returns 1 once it filled them.
using HostSecondsFunction = int (*)(double* seconds);
inline constexpr char kHostSecondsExport[] = "KelvoHostSeconds";

// The snapshot program in the programs folder.
inline constexpr char kSnapshotProgram[] = "Boardshot.exe";

struct VisioAddonServices {
    platform::vcl::DialogService& dialogs;
    platform::clipboard::Clipboard& clipboard;
    // The local time that tile names are made of.
    std::function<std::tm()> clock;
    // A steady count of seconds, for telling the move that the add-on's own
    // undo makes from a user's.
    std::function<double()> seconds;
    // How long the snapshot program may take to leave its picture.
    std::chrono::milliseconds snapshotWait{10000};
};

// Seconds of the steady clock.
double SteadySeconds();

class VisioAddon {
public:
    VisioAddon(AddonFolders folders, VisioAddonServices services);
    ~VisioAddon();

    // Runs the add-on of the ordinal (1 to 13) with the application that
    // runs it (null when Visio offers none); other ordinals do nothing.
    void Run(int ordinal, platform::office::visio::Application* application);

    void CreateChartTile(platform::office::visio::Application* application);
    void CreateChartSnapshotTile(platform::office::visio::Application* application);
    void CreateSelectionTile(platform::office::visio::Application* application);
    void PexoStartup(platform::office::visio::Application* application);

    const AddonFolders& folders() const { return folders_; }
    VisioAddonServices& services() { return services_; }
    ResultsChain& chain() { return *chain_; }

    // A message box of the add-on: topmost.
    platform::vcl::Answer Message(const std::string& text, const std::string& caption, platform::vcl::Icon icon,
                                  platform::vcl::Buttons buttons = platform::vcl::Buttons::Ok);

private:
    struct Drawing {
        std::shared_ptr<platform::office::visio::Document> document;
        std::string path;
    };

    // The active drawing whose file can be read, saved first when asked to;
    // nothing (after saying why, where the user must act) when there is none.
    std::optional<Drawing> ActiveDrawing(platform::office::visio::Application* application, bool saveFirst);
    // true: copy (import), false: link, nothing: cancelled.
    std::optional<bool> AskImport(const char* question, const std::string& path);
    std::string MakeTileName();
    // The name of the selection's group or shape, which the tile names;
    // nothing when the user cancelled or there was nothing to group.
    std::optional<std::string> NameTheSelection(platform::office::visio::Application& application,
                                                const std::string& tileName);
    // Writes the link file into the drag-in folder; false after saying why.
    bool WriteLinkFile(const PexoRecord& record);
    // Lets the snapshot program leave its picture at the path; false after saying why.
    bool TakeSnapshot(const std::string& picturePath);

    AddonFolders folders_;
    VisioAddonServices services_;
    addins::word::TileNameMaker names_;
    bool toolbarBuilt_ = false;
    std::unique_ptr<ResultsChain> chain_;
};

}  // namespace addins::visio
