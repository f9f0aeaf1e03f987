/*
 * Dispatches the ordinals that Visio runs to the three tile commands, the toolbar builder or the
 * results chain, which is built with a reference to this add-on. Each tile command follows one
 * path. ActiveDrawing finds a drawing with a readable absolute file, AskImport gets copy, link or
 * cancel, and MakeTileName picks a name that no link file or picture uses yet. WriteLinkFile then
 * puts a PexoRecord into the drag-in folder, and SendTileCommand is called with the name only
 * after that succeeds. The snapshot command also has the snapshot program leave a bitmap named
 * after the tile, and the selection command first groups or names shapes. Automation failures are
 * caught where they happen, and where the user must act Message says why before the command stops.
 */
#include "addins/visio/VisioAddon.h"

#include "addins/visio/AutomationCalls.h"
#include "addins/visio/ResultsChain.h"

#include <QImage>

#include <unistd.h>


#include "platform/clipboard/Clipboard.h"
#include "platform/paths/Paths.h"
#include "platform/shell/Programs.h"

namespace addins::visio {
namespace paths = platform::paths;
namespace vis = platform::office::visio;
using platform::office::AutomationError;
using platform::vcl::Answer;
using platform::vcl::Buttons;
using platform::vcl::Icon;

namespace {

// The buttons of the "Kelvo" toolbar: the add-on each runs, its caption and its icon.
const struct {
    // Set as the toolbar item's add-on name, so the button runs the add-on of that name.
    const char* addon;
    const char* caption;
    // Looked up in the programs folder without regard to case; when no match is found it is joined
    // to that folder as written.
    const char* icon;
} kButtons[] = {
    {"Create Kelvo Tile", "Create Kelvo Tile", "KelvoVisio1.ico"},
    {"Create Kelvo Tile snapshot", "Create Kelvo Tile Snapshot", "KelvoVisio2.ico"},
    {"Create Kelvo Tile of selection", "Create Kelvo Tile of selection", "KelvoVisio3.ico"},
    {"Associate with the Kelvo", "Associate with the Kelvo", "Pexo.ico"},
    {"Initiative", "Initiative", "Bitmap4.ico"},
    {"Outcome", "Outcome", "Bitmap5.ico"},
    {"Assumption", "Assumption", "Bitmap6.ico"},
    {"Contribution", "Contribution", "Bitmap7.ico"},
};

// A drawing's file that can be read: an absolute path to a readable file.
bool IsReadableFile(const std::string& path)
{
    // The leading slash test rejects an empty or relative FullName instead of resolving it against
    // the current folder, and access() checks that this process may read the file, not only that
    // it exists.
    return !path.empty() && path.front() == '/' && paths::FileExists(path) && ::access(path.c_str(), R_OK) == 0;
}

}  // namespace

VisioAddon::VisioAddon(AddonFolders folders, VisioAddonServices services)
    : folders_(std::move(folders)), services_(std::move(services)), chain_(std::make_unique<ResultsChain>(*this))
{
    // A missing clock or seconds function falls back to the local time or the steady clock, so
    // later calls such as the one in MakeTileName need no null check.
    if (!services_.clock)
        services_.clock = addins::word::LocalNow;
    if (!services_.seconds)
        services_.seconds = SteadySeconds;
}

// Defined here rather than in the header because ResultsChain is only forward-declared there, and
// the unique_ptr needs the complete type to delete it.
VisioAddon::~VisioAddon() = default;

double SteadySeconds()
{
    // Seconds since the steady clock's unspecified epoch; only the difference between two calls
    // carries meaning.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void VisioAddon::Run(int ordinal, vis::Application* application)
{
    // Ordinals 1 to 8 follow the order of kButtons' add-on names. Ordinals 1 to 3 and 9 are
    // handled by this class, and the rest go to the results chain.
    switch (ordinal) {
    case 1:
        CreateChartTile(application);
        break;
    case 2:
        CreateChartSnapshotTile(application);
        break;
    case 3:
        CreateSelectionTile(application);
        break;
    case 4:
        chain_->AssociateWithKelvo(application);
        break;
    case 5:
        chain_->AddInitiative(application);
        break;
    case 6:
        chain_->AddOutcome(application);
        break;
    case 7:
        chain_->AddAssumption(application);
        break;
    case 8:
        chain_->AddContribution(application);
        break;
    case 9:
        PexoStartup(application);
        break;
    case 10:
        chain_->TracePathForward(application);
        break;
    case 11:
        chain_->TracePathBackward(application);
        break;
    case 12:
        chain_->ContributionMoved(application);
        break;
    case 13:
        chain_->OpenWithKelvo(application);
        break;
    // Any other ordinal, including 0 or a negative one, is ignored and shows no message.
    default:
        break;
    }
}

Answer VisioAddon::Message(const std::string& text, const std::string& caption, Icon icon, Buttons buttons)
{
    // The dialog struct takes buttons before icon, the reverse of this method's parameters, and
    // the trailing true asks for a topmost box.
    return services_.dialogs.Message({text, caption, buttons, icon, true});
}

void VisioAddon::PexoStartup(vis::Application* application)
{
    // The termination message shows only while no earlier call has built the toolbar, so a null
    // application after a successful start stays silent.
    if (!application) {
        if (!toolbarBuilt_)
            Message(kPrematureTermination, kErrorCaption, Icon::Error);
        return;
    }
    try {
        // A copy of Visio's own toolbars with the "Kelvo" toolbar added to
        // the drawing window's set, installed in place of the ones shown.
        const auto toolbars = application->BuiltInToolbars(vis::visToolBarBuiltIn);
        // Adds a new toolbar to the drawing window's set in the copy; nothing changes on screen
        // until SetCustomToolbars installs the copy.
        const auto toolbar = toolbars->ToolbarSets()->ItemAtID(vis::visUIObjSetDrawing)->Toolbars()->Add();
        // Try catches a failure of its own call, as the ungroup test in NameTheSelection relies
        // on, so one setting that fails does not stop the others.
        Try([&] { toolbar->SetName(kToolbarName); });
        const auto items = toolbar->ToolbarItems();
        for (int position = 0; position < static_cast<int>(std::size(kButtons)); ++position) {
            const auto& button = kButtons[position];
            // Items go in at positions 0 to 7, so the toolbar keeps the list's order.
            const auto item = items->AddAt(position);
            Try([&] { item->SetAddOnName(button.addon); });
            Try([&] { item->SetCaption(button.caption); });
            Try([&] { item->SetCntrlType(vis::visCtrlTypeBUTTON); });
            Try([&] { item->SetPriority(1); });
            // Without an install root there is no icon to load, and a bare
            // name would be looked up in the current folder.
            if (folders_.installRoot) {
                const auto icon = paths::FindNoCase(folders_.programs, button.icon);
                // Uses the file as it is actually cased when one exists; otherwise the joined path
                // is still set.
                Try([&] { item->IconFileName(icon.value_or(paths::Join(folders_.programs, button.icon))); });
            }
        }
        // The copy is installed only after every button is in place. An AutomationError from any
        // unguarded call above skips this step and leaves toolbarBuilt_ false.
        application->SetCustomToolbars(toolbars);
        toolbarBuilt_ = true;
    } catch (const AutomationError&) {
    }
}

std::optional<VisioAddon::Drawing> VisioAddon::ActiveDrawing(vis::Application* application, bool saveFirst)
{
    if (!application)
        return std::nullopt;
    Drawing drawing;
    try {
        drawing.document = application->ActiveDocument();
    } catch (const AutomationError&) {
    }
    if (!drawing.document)
        return std::nullopt;
    // This check comes before the save, so a missing install root never causes the drawing to be
    // saved.
    if (!folders_.installRoot) {
        Message(kNoInstallRoot, kErrorCaption, Icon::Error);
        return std::nullopt;
    }
    // Only the chart command asks for a save, so the file it links matches the drawing on screen.
    // The snapshot command does not save, and the selection command saves in NameTheSelection.
    if (saveFirst) {
        Try([&] {
            if (!drawing.document->Saved())
                drawing.document->Save();
        });
    }
    Try([&] { drawing.path = drawing.document->FullName(); });
    // A drawing with no readable absolute file ends here with the save-first message.
    if (!IsReadableFile(drawing.path)) {
        Message(kSaveFirst, kSaveFirstCaption, Icon::Information);
        return std::nullopt;
    }
    return drawing;
}

std::optional<bool> VisioAddon::AskImport(const char* question, const std::string& path)
{
    // The caption is the drawing's file name. Yes means copy, No means link, and any other answer,
    // such as Cancel, gives nothing.
    const Answer answer = Message(question, FileNameOfPath(path), Icon::Question, Buttons::YesNoCancel);
    if (answer == Answer::Yes)
        return true;
    if (answer == Answer::No)
        return false;
    return std::nullopt;
}

std::string VisioAddon::MakeTileName()
{
    // Both folders are resolved once, outside the test that Make may call many times.
    const auto dragIn = paths::ResolveNoCase(folders_.dragIn);
    const auto pictures = paths::ResolveNoCase(folders_.pictures);
    // The base name comes from the current local time. A candidate counts as taken when a .PEXO
    // link file or a .BMP picture of that name exists, with case ignored.
    return names_.Make(TileName(services_.clock()), [&](const std::string& name) {
        return paths::FindNoCase(dragIn, name + ".PEXO").has_value() ||
               paths::FindNoCase(pictures, name + ".BMP").has_value();
    });
}

bool VisioAddon::WriteLinkFile(const PexoRecord& record)
{
    // Preset to the folder reason, so that message is shown when ExistingDataFolder yields
    // nothing; WritePexoFile is handed the same string for its own reason.
    std::string error = "the drag-in folder " + folders_.dragIn + " cannot be created";
    if (const auto dragIn = ExistingDataFolder(folders_.dragIn)) {
        // The record is copied so that linkFolder can be set to the resolved existing folder
        // without changing the caller's record.
        PexoRecord inFolder = record;
        inFolder.linkFolder = *dragIn;
        if (WritePexoFile(inFolder, &error))
            return true;
    }
    Message(kLinkFileFailed + error, kErrorCaption, Icon::Error);
    return false;
}

void VisioAddon::CreateChartTile(vis::Application* application)
{
    const auto drawing = ActiveDrawing(application, true);
    if (!drawing)
        return;
    const auto import = AskImport(kChartQuestion, drawing->path);
    if (!import)
        return;
    const std::string name = MakeTileName();
    // The link record carries the drawing's full path, and the last field is the user's
    // copy-or-link choice.
    if (!WriteLinkFile({DocumentFolderOf(drawing->path), folders_.dragIn, drawing->path, name, false, kVisioLink,
                        *import}))
        return;
    SendTileCommand(name);
}

void VisioAddon::CreateChartSnapshotTile(vis::Application* application)
{
    const auto drawing = ActiveDrawing(application, false);
    if (!drawing)
        return;
    const auto import = AskImport(kSnapshotQuestion, drawing->path);
    if (!import)
        return;
    const std::string name = MakeTileName();
    // The pictures folder is checked before any link file is written, so a folder problem leaves
    // nothing behind in the drag-in folder.
    const auto pictures = ExistingDataFolder(folders_.pictures);
    if (!pictures) {
        Message(kSnapshotFailed + ("the folder " + folders_.pictures + " cannot be created"), kErrorCaption,
                Icon::Error);
        return;
    }
    // Unlike the chart record, this one carries only the drawing's file name.
    if (!WriteLinkFile({DocumentFolderOf(drawing->path), folders_.dragIn, FileNameOfPath(drawing->path), name,
                        false, kVisioSnapshot, *import}))
        return;
    // The link file exists before the picture does; on failure it is found again, with case
    // ignored, and removed.
    if (!TakeSnapshot(paths::Join(*pictures, name + ".BMP"))) {
        // A link file without its picture could never be taken in.
        if (const auto linkFile = paths::FindNoCase(paths::ResolveNoCase(folders_.dragIn), name + ".PEXO"))
            ::unlink(linkFile->c_str());
        return;
    }
    SendTileCommand(name);
}

bool VisioAddon::TakeSnapshot(const std::string& picturePath)
{
    // The snapshot program grabs the screen and leaves the picture at the
    // path; it is started by its full path, never looked up elsewhere.
    const std::string program = platform::shell::ProgramFile(paths::Join(folders_.programs, kSnapshotProgram));
    // The program runs with the programs folder as its working folder and may take at most
    // services_.snapshotWait, 10000 ms by default.
    const auto run = platform::shell::RunProgramWithin(program, {picturePath}, folders_.programs,
                                                       services_.snapshotWait);
    // why stays empty only when the program started, finished in time and left the picture file;
    // the first check that fails supplies the reason.
    std::string why;
    if (!run.started)
        why = run.message;
    else if (run.timedOut)
        why = program + " did not save a picture within " +
              std::to_string(std::chrono::duration_cast<std::chrono::seconds>(services_.snapshotWait).count()) +
              " seconds";
    else if (!paths::FileExists(picturePath))
        why = program + " ended without saving a picture";
    if (!why.empty()) {
        Message(kSnapshotFailed + why, kErrorCaption, Icon::Error);
        return false;
    }
    // The picture stays on the clipboard, as the Print Screen key leaves it.
    const QImage picture(QString::fromStdString(picturePath));
    // A file Qt cannot read is left off the clipboard, yet the call still succeeds because the
    // picture file exists.
    if (!picture.isNull())
        services_.clipboard.SetImage(picture);
    return true;
}

std::optional<std::string> VisioAddon::NameTheSelection(vis::Application& application, const std::string& tileName)
{
    std::shared_ptr<vis::Window> window;
    std::shared_ptr<vis::Selection> selection;
    int count = 0;
    // No active window, or any automation failure while reading the selection, returns nothing
    // without a message.
    try {
        window = application.ActiveWindow();
        if (!window)
            return std::nullopt;
        selection = window->Selection();
        count = selection->Count();
    } catch (const AutomationError&) {
        return std::nullopt;
    }

    // Groups the window's selection and names the group, the page's last
    // shape; the name Visio gives it is the one the tile names.
    const auto groupAndName = [&]() -> std::optional<std::string> {
        try {
            window->Group();
            const auto page = application.ActivePage();
            const auto shapes = page->Shapes();
            // Shape collections count from 1, so Item(Count()) is the last shape, taken to be the
            // group just made; a last shape that is not a group means nothing was grouped.
            const auto group = shapes->Item(shapes->Count());
            if (group->Type() != vis::visTypeGroup)
                return std::nullopt;
            group->SetName(tileName);
            return group->Name();
        } catch (const AutomationError&) {
            return std::nullopt;
        }
    };

    std::optional<std::string> name;
    // With zero or several shapes selected, grouping happens only after the user answers OK. A
    // single shape is first tried as an existing group.
    if (count != 1) {
        if (Message(kGroupQuestion, kSelectionCaption, Icon::Question, Buttons::OkCancel) != Answer::Ok)
            return std::nullopt;
        name = groupAndName();
        if (!name) {
            // Nothing was grouped (nothing selected): no shape of the drawing is renamed.
            Message(kNothingToGroup, kSelectionCaption, Icon::Information);
            return std::nullopt;
        }
    } else {
        bool ungrouped = false;
        // If the single shape is a group, Ungroup followed by groupAndName makes it a fresh group
        // under the tile name. If Ungroup throws, ungrouped stays false and the shape is treated
        // as a plain shape.
        Try([&] {
            selection->Ungroup();
            ungrouped = true;
        });
        if (ungrouped) {
            name = groupAndName();
        } else {
            // A plain shape keeps its own name as the tile's, unless that name
            // could not name a link file or travel in a request.
            try {
                const auto shape = selection->Item(1);
                name = shape->Name();
                if (!IsUsableTileName(*name)) {
                    shape->SetName(tileName);
                    name = shape->Name();
                }
            } catch (const AutomationError&) {
                name.reset();
            }
        }
        if (!name)
            return std::nullopt;
    }
    // The save puts the new group or name into the file the link points to; a failed save still
    // returns the name.
    Try([&] { application.ActiveDocument()->Save(); });
    return name;
}

void VisioAddon::CreateSelectionTile(vis::Application* application)
{
    const auto drawing = ActiveDrawing(application, false);
    if (!drawing)
        return;
    // The candidate tile name is made before the selection is touched, and it is used only when a
    // group is made or a shape's name is unusable.
    const auto name = NameTheSelection(*application, MakeTileName());
    // The name is checked again because a group's name read back from Visio is not tested anywhere
    // else.
    if (!name || !IsUsableTileName(*name))
        return;
    // A cancel here keeps the grouping and the save.
    const auto import = AskImport(kSnapshotQuestion, drawing->path);
    if (!import)
        return;
    if (!WriteLinkFile({DocumentFolderOf(drawing->path), folders_.dragIn, drawing->path, *name, true,
                        kVisioSelection, *import}))
        return;
    SendTileCommand(*name);
}

}  // namespace addins::visio
