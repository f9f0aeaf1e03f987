#pragma once
// Bringing what this copy shows up to date after other running copies that
// share the tables changed tiles or NEs: run once at the next activation.
// The tile lists, spill lines and trees are reached through the window's
// hosts in TDeskViews; the desk items through the models handed in.

class TDesktop;
class TDeskItemModel;
class TDeskLineModel;

// The desk items the refresh brings up to date.
struct TRefreshTargets {
    TDeskItemModel* Bench = nullptr;      // the bench's items
    TDeskItemModel* Page = nullptr;       // the items of the desktop page shown
    TDeskLineModel* PageLines = nullptr;  // the lines of that page
};

// After tile changes of another copy (the tile and media-setting tables have
// just been refreshed): the cabinet tile list, every spill line and the spill
// tile list are filled again; bench and desktop tile items whose tile is gone
// are removed, the others take their tile's name.
void RefreshAfterTileChange(TDesktop& desk, const TRefreshTargets& targets);

// After NE changes of another copy (the NE table has just been refreshed):
// the titles take their NE's new name, a spill line whose NE is gone is
// emptied, bench and desktop NE items whose NE is gone are removed and the
// others take their NE's name; the two tile lists are filled again.
void RefreshAfterNEChange(TDesktop& desk, const TRefreshTargets& targets);
