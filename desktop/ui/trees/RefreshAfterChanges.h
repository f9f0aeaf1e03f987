#pragma once
// Bringing what this copy shows up to date after other running copies that
// share the tables changed tiles or NEs: run once at the next activation.
// The refresh compares what the views and desk items show (collected with
// TStoreEvents::ShownIdsWanted) with the tables and reports what it finds
// through the store's events, as a change of this copy would, marked as
// another copy's (TChangeOrigin::OtherCopy); each view follows by itself.

class TDesktop;

// After tile changes of another copy (the tile and media-setting tables have
// just been refreshed): every NE shown has its tiles changed (the tile lists
// and spill lines are filled again); every tile a desk item shows is renamed
// to its caption, or removed when it is gone.
void RefreshAfterTileChange(TDesktop& desk);

// After NE changes of another copy (the NE table has just been refreshed):
// every NE shown is renamed to its name, or removed when it is gone; then its
// tiles are read again (the tile lists are filled again).
void RefreshAfterNEChange(TDesktop& desk);
