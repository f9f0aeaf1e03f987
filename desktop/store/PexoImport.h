#pragma once
// The link-file import: one link file (".pexo", written by the library or an
// add-in) becomes a tile of an NE; a link file of the drag-in folder is then
// deleted. The bench intake (BenchIntake.h) puts the new tile on the bench.

#include <string>

#include "desktop/store/Desktop_Constants.h"

class TDesktop;

// Reads the link file, creates its tile in the NE and fills the result
// (empty, Created false, when no tile was made). A link file that cannot be
// read, is no link file, names for an import anything but a regular file or
// a file of /proc, /sys or /dev, or whose tile fails is reported ("Unable to
// process file ...") and deleted; one whose copy the user cancels or whose
// document cannot be copied into the store stays, for any type of import.
// A result without a tile says whether the user has been told why (Reported).
// Only link files of the drag-in folder are ever deleted: one given from
// elsewhere is imported and left where it lies. A linked place longer than a
// tile holds is cut, and the activity log says so.
void ImportPexoFile(TDesktop& desk, const std::string& linkFile, int neId, NewTile& result);

// The name a document copied into the store takes when its name is taken
// there: "<base>-yyyy-mm-dd-hh-nn<ext>" at `now` when free, else the first
// free "<base>~n<ext>" (n = 1 to 1000); "" when none is free.
std::string ProposedStoreName(const std::string& storeCopy, double now);
