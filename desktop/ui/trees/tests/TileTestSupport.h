#pragma once
// What the tile tests share: a tile-grid host with two real grids that
// records what the main window would show, the tile-creation pauses replaced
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

// The main window's side of the tile grids, with real CabGridTiles and SpillGridTiles.
class RecordingTileGridsHost : public TTileGridsHost {
public:
    explicit RecordingTileGridsHost(TDesktop& desk) : desk_(desk)
    {
        cab.setObjectName("CabGridTiles");
        spill.setObjectName("SpillGridTiles");
        spill.SetTag(1);
        for (auto* grid : {&cab, &spill}) {
            SetupTileGridColumns(*grid);
            grid->resize(400, 300);
            grid->show();  // offscreen: gives the grid its size, so cells have places
        }
        DeskViews(desk_).TileGridsHost = this;
        QObject::connect(&desk_.Events(), &TStoreEvents::TileRenamed, &cab,
                         [this](int tileId, const std::string& name) { ShowRenamedTile(desk_, tileId, name); });
    }
    ~RecordingTileGridsHost() override
    {
        if (DeskViews(desk_).TileGridsHost == this)
            DeskViews(desk_).TileGridsHost = nullptr;
    }

    desktop::components::TStringGrid* TileGrid(int tag) override { return tag == 1 ? &spill : &cab; }
    void SetTileListTitle(const std::string& caption, int neId) override
    {
        title = caption;
        titleNE = neId;
    }
    int TileListNE() override { return titleNE; }
    void ShowSpillNE(int line, const std::string& caption, const std::string& name, int neId) override
    {
        spillLine = line;
        spillCaption = caption;
        spillName = name;
        spillNE = neId;
    }
    int SpillNE() override { return spillNE; }
    void EnableUpOneLevel(bool enabled) override { upOneLevel = enabled ? 1 : 0; }
    void SetCurrentNETree(int treeIndex) override { currentTree = treeIndex; }
    int CurrentNETreeTag() override { return currentTree; }
    void ShowNETiles(int neId) override { tileWindowNEs.push_back(neId); }

    desktop::components::TStringGrid cab;
    desktop::components::TStringGrid spill;
    std::string title;
    int titleNE = 0;
    int spillLine = 0;
    std::string spillCaption;
    std::string spillName;
    int spillNE = 0;
    int upOneLevel = -1;  // -1: never set
    int currentTree = 0;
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
