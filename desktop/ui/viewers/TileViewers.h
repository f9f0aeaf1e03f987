#pragma once
// The program's own viewers that a tile opens in, and the DDE link that
// completes an opening in an application. The store's opening functions do
// their work through the link and return what one of these viewers is to
// show; Show hands that to the one viewer or view that shows it (the
// scrap-sheet viewer, the spill view, the cabinet view's panels, the map
// surface, the media viewer) with a plain call. The main window makes one
// over its views and hands it to every view that opens tiles.

#include <functional>
#include <optional>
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

class TTileViewers final {
public:
    // The viewers and views a tile opens in; they outlive this object. A
    // viewer left out shows nothing (a view tested alone opens no viewer).
    struct TViews {
        TScrapSheetViewer* scrapSheets = nullptr;
        // The spill, maps and cabinet views are reached through these, which may build them.
        std::function<views::TSpillPage*()> spill;
        std::function<views::TMapsPage*()> maps;
        TOurViewer* media = nullptr;
        std::function<views::TCabinetPage*()> cabinets;
    };

    TTileViewers(TDesktop& desk, const TViews& views);
    TTileViewers(const TTileViewers&) = delete;
    TTileViewers& operator=(const TTileViewers&) = delete;

    // Shows what an opening returned in its viewer; nothing for none.
    void Show(const std::optional<TViewerRequest>& request);

    // The link, with its timer, through which tiles open in Office and Acrobat.
    TAppLink& AppLink() { return link_; }

private:
    void Show(const TScrapSheetRequest& request);
    void Show(const TSpillSetRequest& request);
    void Show(const TCabinetConfigurationRequest& request);
    void Show(const TMapRequest& request);
    void Show(const TMediaClipRequest& request);

    TDesktop& desk_;
    TViews views_;
    TAppLink link_;
};
