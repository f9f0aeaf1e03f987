#pragma once
// PexoLink, the add-ins installer that the desktop program starts on its
// first run and from its "Kelvo Add-Ins" command: it puts the add-ins' world
// in place for the install root and ends.
//
// - Install root: the desktop program's, read as the desktop program reads it
//   ("\Software\QUILLMAR Inc\Kelvo" INSTALLROOT, else the product key
//   "\Software\QUILLMAR Inc\Kelvo Desktop" InstallRoot, which the desktop
//   program writes at every start), else the working folder.
// - The data folders "Data/Files To Drag In" and "Data/Files in System" exist
//   afterwards (an existing spelling of either is kept).
// - The Word add-in's registry values: Install_Dir := the install root,
//   Drag_In_Dir := its drag-in folder.
// - The Word add-in's toolbar pictures KelvoWord1.bmp to KelvoWord3.bmp and
//   the Visio add-on's icons and association picture (AddonPictures.h) are
//   in the install root's "Programs" folder; pictures already there are kept.
// - The library Pexo is at the install root (where the add-in loads it): a
//   link to the libPexo.so beside PexoLink's own executable, unless one is
//   there already (a link whose library is gone is made anew).

#include <ostream>
#include <string>
#include <vector>

namespace addins::pexolink {

inline constexpr char kMakerKey[] = "\\Software\\QUILLMAR Inc\\Kelvo";
inline constexpr char kProductKey[] = "\\Software\\QUILLMAR Inc\\Kelvo Desktop";

// The install root for a run in `workingFolder`.
std::string InstallRoot(const std::string& workingFolder);

// Does the whole job; `programFolder` is where PexoLink's executable lies.
// Returns the exit status: 0 when everything is in place, 1 after writing
// what failed to `errors`, one line each. `done` gets what is in place.
int RunPexoLink(const std::string& workingFolder, const std::string& programFolder, std::ostream& errors,
                std::vector<std::string>* done = nullptr);

// What PexoLink says in its box when it ends: what is in place for the
// install root, or what failed.
std::string ReportText(const std::string& root, int status, const std::vector<std::string>& done,
                       const std::string& errors);

}  // namespace addins::pexolink
