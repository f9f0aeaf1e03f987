#pragma once
// The program's own viewers that a tile opens in, as OpenTile takes them:
// each opening is a plain call to the viewer or view that shows it (the
// scrap-sheet viewer, the spill view, the cabinet view's panels, the map
// surface, the media viewer), and the DDE link, with its timer, completes an
// opening in an application. The main window makes one over its views and
// hands it to every view that opens tiles.

#include <string>

#include "desktop/store/AppLink.h"
#include "desktop/store/OpenTiles.h"

class TDesktop;
class TOurViewer;
class TScrapSheetViewer;
namespace views {
class TCabinetPage;
class TMapsPage;
class TSpillPage;
}  // namespace views

class TTileViewers final : public TOpenTilesHost {
public:
    // The viewers and views a tile opens in; they outlive this object.
    struct TViews {
        TScrapSheetViewer* scrapSheets = nullptr;
        views::TSpillPage* spill = nullptr;
        views::TMapsPage* maps = nullptr;
        TOurViewer* media = nullptr;
        views::TCabinetPage* cabinets = nullptr;
    };

    TTileViewers(TDesktop& desk, const TViews& views);

    void ViewScrapSheet(const std::string& fileName) override;
    void ViewSpillSet(int tileId) override;
    void ViewCabinetConfiguration(int configurationId, int switchView) override;
    void ViewMap(const std::string& fileName, bool fromList) override;
    void ViewMediaClip(const std::string& fileName, double startSeconds, double endSeconds) override;
    TAppLink& AppLink() override { return link_; }

private:
    TDesktop& desk_;
    TViews views_;
    TAppLink link_;
};
