#pragma once
// The picture-list files of desktop pages and the bench (page name, or
// "Bench", followed by ".deskimages1028" in the start folder): the pictures
// of a page's items in row order, each with its transparent colour.
//
// Layout (integers little-endian, unsigned 32-bit):
//   "KelvoPageImages" and a NUL (16 bytes), format version (1), picture count;
//   per picture: width, height, transparent colour (0x00BBGGRR, or 0x1FFFFFFF
//   for none), length of the PNG data that follows, the PNG data.

#include <string>

class TDesktop;
class TDeskItemModel;

namespace desktop::components {
class TBitmapList;
}

// The file of a page's pictures: StartFolder + "/" + page name + ".deskimages1028".
std::string PageImageListFile(TDesktop& desk, const std::string& pageName);

// Writes every picture of the list to the file, replacing it atomically. False
// when the file cannot be written (the old file then stays as it was).
bool SavePageImageList(const desktop::components::TBitmapList& list, const std::string& file);

// What tells this file as it stands from any other and from itself rewritten
// or replaced: its device, inode, size and change times. Empty when it is missing.
std::string PictureFileStamp(const std::string& file);

// Writes the items' pictures to the file, unless the file still holds them as
// they stand (the model's PicturesFileMark: the same file, untouched since,
// and no picture changed, added, removed or moved): a save that changed no
// picture costs no write. False when the file cannot be written.
bool SaveItemPictures(const TDeskItemModel& items, const std::string& file);

// Clears the list and loads the file's pictures, each made transparent with
// magenta as the original's loader did. A damaged file yields the pictures
// before the damage; false when the file is missing, is no picture-list file
// or is damaged.
bool LoadPageImageList(desktop::components::TBitmapList& list, const std::string& file);
