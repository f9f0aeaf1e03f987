#pragma once
// What the tile tests share: the views' side of the tile grids with two real
// grids, recording what the views would show, the tile-creation pauses replaced
// by counters (no real waits), and the store folder of a StoreFixture.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/components/StringGrid.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "desktop/store/TilePauses.h"
#include "platform/paths/Paths.h"
#include "desktop/ui/trees/DeskViews.h"

// The views' side of the tile grids, with real CabGridTiles and SpillGridTiles:
// records what the cabinet and spill views, the up-one-level button and the
// tile list window would show.
class RecordingTileLists {
public:
    explicit RecordingTileLists(TDesktop& desk) : desk_(desk)
    {
        cab.setObjectName("CabGridTiles");
        spill.setObjectName("SpillGridTiles");
        spill.SetTag(1);
        for (auto* grid : {&cab, &spill}) {
            SetupTileGridColumns(*grid);
            grid->resize(400, 300);
            grid->show();  // offscreen: gives the grid its size, so cells have places
        }
        TDeskViews& views = DeskViews(desk_);
        views.CabinetTileList = &cabList_;
        views.SpillTileList = &spillList_;
        // Connected with a grid as context: they end with the recorder.
        QObject::connect(&views, &TDeskViews::UpOneLevelEnabled, &cab,
                         [this](bool enabled) { upOneLevel = enabled ? 1 : 0; });
        QObject::connect(&views, &TDeskViews::TileListFilled, &cab, [this](int neId) { tileWindowNEs.push_back(neId); });
        // The lists follow the store as the views' lists do.
        TStoreEvents& events = desk_.Events();
        QObject::connect(&events, &TStoreEvents::TilesOfNEChanged, &cab, [this](int neId, TChangeOrigin) {
            if (neId > 0 && titleNE == neId)
                FillTileGrid(desk_, neId, DeskViews(desk_).CabinetTileListTree);
            if (neId > 0 && spillNE == neId)
                FillTileGrid(desk_, neId, spillLine >= 1 && spillLine <= 5 ? spillLine : 1);
        });
        QObject::connect(&events, &TStoreEvents::TileRenamed, &cab, [this](int tileId, const std::string& name) {
            for (auto* grid : {&cab, &spill})
                for (int row = 1; row < grid->RowCount(); ++row)
                    if (grid->Cells(0, row) == QString::number(tileId))
                        grid->SetCells(4, row, QString::fromStdString(name));
        });
    }
    ~RecordingTileLists()
    {
        TDeskViews& views = DeskViews(desk_);
        if (views.CabinetTileList == &cabList_)
            views.CabinetTileList = nullptr;
        if (views.SpillTileList == &spillList_)
            views.SpillTileList = nullptr;
    }
    RecordingTileLists(const RecordingTileLists&) = delete;
    RecordingTileLists& operator=(const RecordingTileLists&) = delete;

    desktop::components::TStringGrid cab;
    desktop::components::TStringGrid spill;
    std::string title;
    int titleNE = 0;
    int spillLine = 0;
    std::string spillCaption;
    std::string spillName;
    int spillNE = 0;
    int upOneLevel = -1;  // -1: never set
    std::vector<int> tileWindowNEs;

private:
    // The cabinet view's tile list: the caption and the NE of its title.
    struct CabinetList : TTileListHost {
        explicit CabinetList(RecordingTileLists& host) : host_(host) {}
        desktop::components::TStringGrid* TileListGrid() override { return &host_.cab; }
        void ShowTileListNE(int, const std::string& caption, const std::string&, int neId) override
        {
            host_.title = caption;
            host_.titleNE = neId;
        }
        int TileListNE() const override { return host_.titleNE; }
        RecordingTileLists& host_;
    };
    // The spill view's tile list: the line, caption, whole name and NE shown.
    struct SpillList : TTileListHost {
        explicit SpillList(RecordingTileLists& host) : host_(host) {}
        desktop::components::TStringGrid* TileListGrid() override { return &host_.spill; }
        void ShowTileListNE(int line, const std::string& caption, const std::string& name, int neId) override
        {
            host_.spillLine = line;
            host_.spillCaption = caption;
            host_.spillName = name;
            host_.spillNE = neId;
        }
        int TileListNE() const override { return host_.spillNE; }
        RecordingTileLists& host_;
    };

    TDesktop& desk_;
    CabinetList cabList_{*this};
    SpillList spillList_{*this};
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
