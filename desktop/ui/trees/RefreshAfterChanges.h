#pragma once

class TDesktop;
// Bringing what this copy shows up to date after other running copies that
// share the tables changed tiles: run once at the next activation.

class TDeskItemModel;

// After tile changes of another copy (the tile and media-setting tables have
// just been refreshed): the tile lists of the NEs shown are filled again, bench
// items whose tile is gone are removed and the others take their tile's name.
void RefreshAfterTileChange(TDesktop& desk, TDeskItemModel* bench);
