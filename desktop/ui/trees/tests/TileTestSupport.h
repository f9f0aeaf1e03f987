#pragma once
// What the tile tests share: the views' side of the tile grids with two real
// tile lists, the tile-creation pauses replaced by counters (no real waits),
// and the store folder of a StoreFixture.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QLabel>

#include "desktop/components/StringGrid.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "desktop/store/TilePauses.h"
#include "platform/paths/Paths.h"
#include "desktop/ui/trees/DeskViews.h"

// The views' side of the tile grids as the two views own it, without the
// views: the shared TDeskViews and the two real tile lists, CabGridTiles
// under its title and SpillGridTiles under SpillNEName, filled by the real
// procedures; records what the spill view, the up-one-level button and the
// tile list window would take from a fill.
class RecordingTileLists {
public:
    explicit RecordingTileLists(TDesktop& desk) : views(desk), desk_(desk)
    {
        cab.setObjectName("CabGridTiles");
        spill.setObjectName("SpillGridTiles");
        spill.SetTag(1);
        for (auto* grid : {&cab, &spill}) {
            SetupTileGridColumns(*grid);
            grid->resize(400, 300);
            grid->show();  // offscreen: gives the grid its size, so cells have places
        }
        cabList.Attach(&cab, &cabTitle, nullptr);
        spillList.Attach(&spill, &spillTitle, nullptr);
        spillList.Shown = [this](int line, const std::string& name, int) {
            spillLine = line;
            spillName = name;
        };
        views.CabinetTileList = &cabList;
        views.SpillTileList = &spillList;
        QObject::connect(&views, &TDeskViews::UpOneLevelEnabled, &cab,
                         [this](bool enabled) { upOneLevel = enabled ? 1 : 0; });
        QObject::connect(&views, &TDeskViews::TileListFilled, &cab, [this](int neId) { tileWindowNEs.push_back(neId); });
        // The lists follow the store as the views' lists do.
        TStoreEvents& events = desk_.Events();
        QObject::connect(&events, &TStoreEvents::TilesOfNEChanged, &cab, [this](int neId, TChangeOrigin) {
            if (neId > 0 && cabList.NE == neId)
                FillTileGrid(views, neId, cabList.Tree);
            if (neId > 0 && spillList.NE == neId)
                FillTileGrid(views, neId, spillLine >= 1 && spillLine <= 5 ? spillLine : 1);
        });
        QObject::connect(&events, &TStoreEvents::TileRenamed, &cab, [this](int tileId, const std::string& name) {
            for (auto* grid : {&cab, &spill})
                for (int row = 1; row < grid->RowCount(); ++row)
                    if (grid->Cells(0, row) == QString::number(tileId))
                        grid->SetCells(4, row, QString::fromStdString(name));
        });
    }
    RecordingTileLists(const RecordingTileLists&) = delete;
    RecordingTileLists& operator=(const RecordingTileLists&) = delete;

    // What the titles show.
    std::string Title() const { return cabTitle.text().toStdString(); }
    std::string SpillCaption() const { return spillTitle.text().toStdString(); }

    TDeskViews views;
    desktop::components::TStringGrid cab;
    desktop::components::TStringGrid spill;
    QLabel cabTitle;
    QLabel spillTitle;
    TTileList cabList{0};
    TTileList spillList{1};
    int spillLine = 0;
    std::string spillName;
    int upOneLevel = -1;  // -1: never set
    std::vector<int> tileWindowNEs;

private:
    TDesktop& desk_;
};

// Tile-creation pauses that count instead of waiting; restores the defaults.
class CountingTilePauses {
public:
    explicit CountingTilePauses(TDesktop& desk) : desk_(desk), saved_(desk.Pauses)
    {
        desk.Pauses.processMessages = [this] { ++processed; };
        desk.Pauses.wait = [this](int ms) {
            waits.push_back(ms);
            heldDuringWaits = heldDuringWaits && holds > 0;
            if (onWait)
                onWait();
        };
        desk.Pauses.holdRequests = [this]() -> std::shared_ptr<void> {
            ++holds;
            return std::shared_ptr<void>(nullptr, [this](void*) { --holds; });
        };
        desk.Pauses.requestsHeld = [this] { return holds > 0 || heldFromOutside; };
    }
    ~CountingTilePauses() { desk_.Pauses = saved_; }

    int processed = 0;
    std::vector<int> waits;
    int holds = 0;  // holds alive now
    bool heldDuringWaits = true;
    bool heldFromOutside = false;  // as by the start-up's hold
    std::function<void()> onWait;

private:
    TDesktop& desk_;
    TTilePauses saved_;
};

// The store folder of a store rooted at `root`, created.
inline std::string MakeStoreFolder(TDesktop& desk, const std::string& root)
{
    desk.FilesInSystemFolder = platform::paths::WithSep(platform::paths::Join(root, "Data/Files in System"));
    platform::paths::CreateFolders(desk.FilesInSystemFolder);
    platform::paths::CreateFolders(desk.ThumbnailsFolder);
    return desk.FilesInSystemFolder;
}
