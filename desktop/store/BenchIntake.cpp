#include "desktop/store/BenchIntake.h"

#include <QEventLoop>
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
#include "desktop/store/Cabinets.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/Globals.h"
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
    platform::vcl::ShowMessage("File: " + name + "\r" + "Could not put this Tile on the Bench");
}

// Link files this run has taken in, by upper-cased path.
std::set<std::string>& TakenIn()
{
    static std::set<std::string> names;
    return names;
}

std::string TakenInKey(const std::string& file) { return paths::UpperAscii(file); }

// The file of that name now, found without regard to case.
std::optional<std::string> ExistingFile(const std::string& name)
{
    if (paths::FileExists(name))
        return name;
    if (const auto found = paths::FindNoCase(paths::FolderOf(name), paths::FileName(name));
        found && paths::FileExists(*found))
        return found;
    return std::nullopt;
}

// The file of that name, once it exists (its name found without regard to
// case), waiting at most kPutOnBenchWait; nothing when it never comes.
std::optional<std::string> WaitForFile(const std::string& name)
{
    const TIntakeClock& clock = IntakeClock();
    const auto deadline = clock.now() + kPutOnBenchWait;
    for (;;) {
        if (auto found = ExistingFile(name))
            return found;
        if (clock.now() >= deadline)
            return std::nullopt;
        clock.pause(50);
    }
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

TIntakeClock& IntakeClock()
{
    static TIntakeClock clock{
        [] { return std::chrono::steady_clock::now(); },
        [](int milliseconds) {
            QEventLoop loop;
            QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
            loop.exec();
        },
    };
    return clock;
}

TBenchPut IntakeAtRightEdge(const std::string& file, int benchWidth)
{
    return TBenchPut{file, TBenchPut::TWhat::File, QPoint(benchWidth - 48, 8), true};
}

void PutOnBench(TDeskItemModel& bench, const TBenchPut& put)
{
    if (!Cab_Data)
        return;
    const bool isAddress = put.What == TBenchPut::TWhat::WebAddress;
    // Requests from outside wait until this item is on the bench.
    TTileRequestHold hold;

    // The file must be there (a writer may still be closing it).
    std::string file = put.Name;
    if (!isAddress) {
        const auto found = WaitForFile(put.Name);
        if (!found) {
            CouldNotPutOnBench(put.Name);
            return;
        }
        file = *found;
        TakenIn().insert(TakenInKey(file));
    }

    // The tile, in "My Bench".
    NewTile tile;
    CreateTileForFile(file, MyBenchId, 0, 0, "", tile);
    auto& tiles = Cab_Data->TileSearch;
    if (!tile.Created || !tiles.Locate("ID", tile.TileId)) {
        CouldNotPutOnBench(file);
        return;
    }
    const int fileType = tiles.FieldByName("file_type").AsInteger();
    const std::string tileId = std::to_string(tile.TileId);

    // The kind picture: a snapshot's own picture, else the picture of its kind.
    const std::string snapshotPicture = ThumbnailsFolder + "D" + tileId + ".bmp";
    QImage kind;
    if (!isAddress && paths::FileExists(snapshotPicture))
        kind = LoadPictureFile(snapshotPicture);
    const bool fromSnapshot = !kind.isNull();
    if (!fromSnapshot)
        kind = desktop::pictures::LargeTiles_Border().Bitmap(isAddress ? kWebAddressPicture : fileType);

    // A snapshot's picture becomes the tile's JPEG thumbnail.
    const std::string thumbnail = ThumbnailsFolder + tileId + ".jpg";
    bool madeThumbnail = false;
    if (fromSnapshot) {
        std::error_code ec;
        fs::remove(snapshotPicture, ec);
        madeThumbnail = MakeJpegThumbnail(kind, thumbnail, std::max(kind.width(), kind.height()) + 16);
    }

    // The item is stored first, as the row it will be (row r owns picture r - 1),
    // so that it arrives on the bench with its desk id.
    TDeskItem item;
    item.Kind = dkTile;
    item.Location = tileId;
    item.Bounds = QRect(put.At, QSize(48, 48));
    item.Caption = tile.TileName;
    const int row = bench.Count() + 1;
    item.DeskId = StoreDeskItem(BenchPageId, item, row, true);

    // The item's own picture.
    if (madeThumbnail) {
        paths::CreateFolders(DeskThumbnailsFolder);
        platform::shell::CopyFile(thumbnail, DeskThumbnailsFolder + std::to_string(item.DeskId) + ".jpg");
    }

    bench.Append(item, BenchItemPicture(kind), put.SlideIn ? TItemArrival::SlideIn : TItemArrival::Plain);
    SaveBenchImages(bench);
}

void ImportWaitingPexoFiles(TDeskItemModel& bench, int benchWidth)
{
    for (const std::string& file : WaitingPexoFiles())
        PutOnBench(bench, IntakeAtRightEdge(file, benchWidth));
}

void ExecuteKelvoMacro(TDeskItemModel& bench, int benchWidth, const std::vector<std::string>& lines)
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
    const std::string file = DragInFolder() + argument + ".pexo";
    if (!ExistingFile(file) && TakenIn().count(TakenInKey(file)))
        return;
    PutOnBench(bench, IntakeAtRightEdge(file, benchWidth));
}
