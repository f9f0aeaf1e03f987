// TMainForm: the media and picture viewers, and the viewers a tile opens in
// (TTileViewers, with the DDE link and its timer), which every view that
// opens tiles is handed.
#include "desktop/store/OpenTiles.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/viewers/ClipSelection.h"
#include "desktop/ui/viewers/OurViewer.h"
#include "desktop/ui/viewers/ScrapSheetViewer.h"
#include "desktop/ui/viewers/TileViewers.h"

void TMainForm::BuildViewers()
{
    OurViewer = new TOurViewer(this);
    OurViewer->hide();
    ScrapSheetViewer = new TScrapSheetViewer(
        [this](int tileId) { tileViewers_->Show(OpenTile(Desk, tileViewers_->AppLink(), tileId)); }, this);
    ScrapSheetViewer->hide();
    clipselection = new Tclipselection(this);
    clipselection->hide();
    tileViewers_ = std::make_unique<TTileViewers>(
        Desk, TTileViewers::TViews{.scrapSheets = ScrapSheetViewer,
                                   .spill = [this] { return &views_->Spill(); },
                                   .maps = [this] { return &views_->Maps(); },
                                   .media = OurViewer,
                                   .cabinets = [this] { return &views_->Cabinets(); }});
}

TAppLink& TMainForm::AppLink() { return tileViewers_->AppLink(); }

TTileViewers& TMainForm::OwnViews() { return *tileViewers_; }
