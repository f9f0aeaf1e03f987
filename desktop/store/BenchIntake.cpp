#include "desktop/store/BenchIntake.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>

#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/Bench.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/PexoLink.h"
#include "desktop/store/Thumbnails.h"
#include "desktop/store/TilePauses.h"
#include "desktop/store/TileRecords.h"
#include "platform/paths/Paths.h"
#include "platform/shell/FileOps.h"
#include "platform/vcl/Dialogs.h"

namespace fs = std::filesystem;
namespace paths = platform::paths;

namespace {

// The picture of a web address among the kind pictures.
constexpr int kWebAddressPicture = ftWebAddress;

void CouldNotPutOnBench(const std::string& name)
{
    // Shown without waiting for the user, so that the requests behind this
    // one are served while the message is on screen.
    platform::vcl::ShowMessageWithoutWaiting("File: " + name + "\r" + "Could not put this Tile on the Bench");
}

std::string TakenInKey(const std::string& file) { return paths::UpperAscii(file); }

// The file of that name now, its name in its folder found without regard to case.
std::optional<std::string> ExistingFileInFolder(const std::string& name)
{
    if (paths::FileExists(name))
        return name;
    if (const auto found = paths::FindNoCase(paths::FolderOf(name), paths::FileName(name));
        found && paths::FileExists(*found))
        return found;
    return std::nullopt;
}

// Counts a running intake for its lifetime, and marks its file (none for a
// web address) as under way.
class TIntakeRunning {
public:
    TIntakeRunning(TIntakeWaits& waits, std::string file) : waits_(waits), file_(std::move(file))
    {
        ++waits_.intakes;
        if (!file_.empty())
            waits_.underWay.insert(file_);
    }
    ~TIntakeRunning()
    {
        --waits_.intakes;
        if (!file_.empty())
            waits_.underWay.erase(file_);
    }
    TIntakeRunning(const TIntakeRunning&) = delete;
    TIntakeRunning& operator=(const TIntakeRunning&) = delete;

private:
    TIntakeWaits& waits_;
    std::string file_;
};

// A file that has come is not taken in while another intake runs or the
// requests are held (the start-up, a tile creation).
bool IntakeMustWait(const TDesktop& desk)
{
    const auto& held = desk.Pauses.requestsHeld;
    return desk.IntakeWaits.intakes > 0 || (held && held());
}

// A link file that is gone and that this run has taken in.
bool TakenInAlready(const TDesktop& desk, const std::string& file)
{
    return !ExistingFileInFolder(file) && desk.IntakeWaits.takenIn.count(TakenInKey(file));
}

void TakeIn(TDesktop& desk, TDeskItemModel& bench, const std::string& name, const TBenchPut& put);
void LookForWaitedFiles(TDesktop& desk);

// The files waited for a bench that has gone are forgotten with it; when no
// file is left, the look that is due does nothing.
void ForgetFilesOf(TDesktop& desk, const QObject* bench)
{
    TIntakeWaits& waits = desk.IntakeWaits;
    waits.benches.erase(bench);
    std::erase_if(waits.files, [](const TWaitedFile& file) { return !file.bench; });
    if (waits.files.empty())
        DropWaitedForFiles(desk);
}

void WatchBench(TDesktop& desk, TDeskItemModel& bench)
{
    if (!desk.IntakeWaits.benches.insert(&bench).second)
        return;
    QObject::connect(&bench, &QObject::destroyed, &desk.Events(),
                     [&desk](QObject* gone) { ForgetFilesOf(desk, gone); });
}

void ScheduleLook(TDesktop& desk)
{
    TIntakeWaits& waits = desk.IntakeWaits;
    if (waits.looking || waits.files.empty() || !desk.IntakeClock.later)
        return;
    waits.looking = true;
    // The look does nothing once the context has gone.
    desk.IntakeClock.later(kPutOnBenchLookMs,
                           [alive = QPointer<QObject>(&desk.Events()), &desk, round = waits.round] {
                               if (alive && round == desk.IntakeWaits.round)
                                   LookForWaitedFiles(desk);
                           });
}

// Takes in the files waited for that have come, in the order they were named.
void TakeInArrivedFiles(TDesktop& desk)
{
    auto& files = desk.IntakeWaits.files;
    for (std::size_t i = 0; i < files.size();) {
        const auto found = ExistingFileInFolder(files[i].put.Name);
        if (!found || !files[i].bench) {
            ++i;
            continue;
        }
        const TWaitedFile waited = files[i];
        files.erase(files.begin() + static_cast<std::ptrdiff_t>(i));
        TakeIn(desk, *waited.bench, *found, waited.put);
        i = 0;  // the list may have changed while the intake let events run
    }
}

// Reports the files whose time is up. One that this run has taken in was
// named twice and has been served.
void ReportOverdueFiles(TDesktop& desk)
{
    auto& files = desk.IntakeWaits.files;
    const auto now = desk.IntakeClock.now();
    for (std::size_t i = 0; i < files.size();) {
        if (now < files[i].deadline || ExistingFileInFolder(files[i].put.Name)) {
            ++i;
            continue;
        }
        const std::string name = files[i].put.Name;
        files.erase(files.begin() + static_cast<std::ptrdiff_t>(i));
        if (!desk.IntakeWaits.takenIn.count(TakenInKey(name)))
            CouldNotPutOnBench(name);
    }
}

void LookForWaitedFiles(TDesktop& desk)
{
    desk.IntakeWaits.looking = false;
    if (!IntakeMustWait(desk))
        TakeInArrivedFiles(desk);
    ReportOverdueFiles(desk);
    ScheduleLook(desk);
}

// A line holding a decimal number (leading blanks and a sign allowed).
std::optional<int> CommandNumber(const std::string& line)
{
    const char* begin = line.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    if (line.empty() || end == begin || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

std::vector<std::string> WaitedForFiles(const TDesktop& desk)
{
    std::vector<std::string> names;
    for (const auto& waited : desk.IntakeWaits.files)
        names.push_back(waited.put.Name);
    return names;
}

void DropWaitedForFiles(TDesktop& desk)
{
    TIntakeWaits& waits = desk.IntakeWaits;
    waits.files.clear();
    waits.looking = false;
    ++waits.round;
}

TBenchPut IntakeAtRightEdge(const std::string& file, int benchWidth)
{
    return TBenchPut{file, TBenchPut::TWhat::File, QPoint(benchWidth - 48, kBenchRowTop), true};
}

void PutOnBench(TDesktop& desk, TDeskItemModel& bench, const TBenchPut& put)
{
    // Files named earlier that have come meanwhile go first.
    if (!desk.IntakeWaits.files.empty() && !IntakeMustWait(desk))
        TakeInArrivedFiles(desk);
    if (put.What == TBenchPut::TWhat::WebAddress) {
        TakeIn(desk, bench, put.Name, put);
        return;
    }
    // The file must be there (a writer may still be closing it); one that is
    // not is waited for while other requests are served.
    if (const auto found = ExistingFileInFolder(put.Name)) {
        TakeIn(desk, bench, *found, put);
        return;
    }
    WatchBench(desk, bench);
    desk.IntakeWaits.files.push_back({put, &bench, desk.IntakeClock.now() + kPutOnBenchWait});
    ScheduleLook(desk);
}

namespace {

void TakeIn(TDesktop& desk, TDeskItemModel& bench, const std::string& name, const TBenchPut& put)
{
    const bool isAddress = put.What == TBenchPut::TWhat::WebAddress;
    const std::string key = isAddress ? std::string() : TakenInKey(name);
    // A file whose intake is under way (waiting for the user's answer while
    // this request is served) is that intake's: it is never taken in twice.
    if (!isAddress && desk.IntakeWaits.underWay.count(key))
        return;
    // Requests from outside wait until this item is on the bench, but for
    // those served while the intake waits for the user.
    TTileRequestHold hold(desk.Pauses);
    TIntakeRunning running(desk.IntakeWaits, key);
    if (!isAddress)
        desk.IntakeWaits.takenIn.insert(key);

    // The tile, in "My Bench".
    NewTile tile;
    CreateTileForFile(desk, name, desk.MyBenchId, 0, 0, "", tile);
    auto& tiles = desk.Data().TileSearch;
    if (!tile.Created || !tiles.Locate("ID", tile.TileId)) {
        // A link file that was refused has said why; one message is enough.
        if (!tile.Reported)
            CouldNotPutOnBench(name);
        return;
    }
    const int fileType = tiles.FieldByName("file_type").AsInteger();
    const std::string tileId = std::to_string(tile.TileId);

    // The kind picture: a snapshot's own picture, else the picture of its kind.
    const std::string snapshotPicture = desk.ThumbnailsFolder + "D" + tileId + ".bmp";
    QImage kind;
    if (!isAddress && paths::FileExists(snapshotPicture))
        kind = LoadPictureFile(snapshotPicture);
    const bool fromSnapshot = !kind.isNull();
    if (!fromSnapshot)
        kind = desktop::pictures::LargeTiles_Border().Bitmap(isAddress ? kWebAddressPicture : fileType);

    // A snapshot's picture becomes the tile's JPEG thumbnail.
    const std::string thumbnail = desk.ThumbnailsFolder + tileId + ".jpg";
    bool madeThumbnail = false;
    if (fromSnapshot) {
        std::error_code ec;
        fs::remove(snapshotPicture, ec);
        madeThumbnail = MakeJpegThumbnail(desk, kind, thumbnail, std::max(kind.width(), kind.height()) + 16);
    }

    // The item is stored first, as the row it will be (row r owns picture
    // r - 1), so that it arrives on the bench with its desk id.
    TDeskItem item;
    item.Kind = dkTile;
    item.Location = tileId;
    item.Bounds = QRect(put.At, QSize(48, 48));
    item.Caption = tile.TileName;
    const int row = bench.Count() + 1;
    item.DeskId = StoreDeskItem(desk, BenchPageId, item, row, true);

    // The item's own picture.
    if (madeThumbnail) {
        paths::CreateFolders(desk.DeskThumbnailsFolder);
        platform::shell::CopyFile(thumbnail, desk.DeskThumbnailsFolder + std::to_string(item.DeskId) + ".jpg");
    }

    bench.Append(item, BenchItemPicture(kind), put.SlideIn ? TItemArrival::SlideIn : TItemArrival::Plain);
    SaveBenchImages(desk, bench);
}

}  // namespace

void ImportWaitingPexoFiles(TDesktop& desk, TDeskItemModel& bench, int benchWidth)
{
    for (const std::string& file : WaitingPexoFiles(desk)) {
        // One that an intake which overlapped this one took in meanwhile has been served.
        if (!TakenInAlready(desk, file))
            PutOnBench(desk, bench, IntakeAtRightEdge(file, benchWidth));
    }
}

void ExecuteKelvoMacro(TDesktop& desk, TDeskItemModel& bench, int benchWidth, const std::vector<std::string>& lines)
{
    if (lines.empty())
        return;
    const std::optional<int> command = CommandNumber(lines[0]);
    if (!command) {
        platform::vcl::ShowMessage("unable to execute the macro.\rThe Kelvo requires line one to be a number");
        return;
    }
    if (lines.size() < 2 || *command != TakeInPexoCommand)
        return;
    // The argument is a link file's base name in the drag-in folder, nothing else.
    const std::string& argument = lines[1];
    if (!paths::IsSafeName(argument) || argument.find_first_of("\\:") != std::string::npos)
        return;
    // A writer announces a link file only once it is written. When it is gone
    // and this run has taken it in, the request has been served already: the
    // start-up's intake found it waiting (as when the library started this
    // program to serve the request, which then waited for the start-up).
    const std::string file = DragInFolder(desk) + argument + ".pexo";
    if (TakenInAlready(desk, file))
        return;
    PutOnBench(desk, bench, IntakeAtRightEdge(file, benchWidth));
}
