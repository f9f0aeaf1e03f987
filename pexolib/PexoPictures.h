#pragma once
// The picture exports of libPexo.so: a screen snapshot saved as a bitmap
// file, a bitmap file put on the clipboard, a rectangle cut out of a bitmap
// file, and a picture made the desktop wallpaper. Bitmap files are Windows
// bitmap (".BMP") files. Texts are NUL-terminated 8-bit strings (UTF-8
// here); a null pointer counts as an empty text. Results are 32-bit.

#include <cstdint>

#include "pexolib/PexoExport.h"

// Takes a picture of the whole screen, leaves it on the clipboard (as the
// Print Screen key does) and saves it at `target`. The four integers are not
// used. 1 once the file is saved; 0 (no file) where no display can be
// grabbed or the file cannot be written.
PEXO_EXPORT std::int32_t CreateASnapshot(std::int32_t, std::int32_t, std::int32_t, std::int32_t, const char* target);

// Puts the picture of a bitmap file on the clipboard, replacing what it
// held: 1 when done, 0 when there is no such bitmap file or no display.
PEXO_EXPORT std::int32_t Pexo_CopytoClipboard(const char* bitmap);

// Saves the rectangle with top-left corner (x1, y1) and bottom-right corner
// (x2, y2) (exclusive) of the source bitmap as the target bitmap: 1 when
// done; 0, with nothing written, for an empty, reversed or outlying
// rectangle or a file that cannot be read or written.
PEXO_EXPORT std::int32_t ExtractRegion(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                       const char* source, const char* target);

// Makes the picture the desktop's wallpaper where the desktop keeps it in
// GSettings (the setting is kept in the user's settings): 1 when the
// settings hold it afterwards, 0 when the file does not exist, the text is
// empty or begins with "(" (no wallpaper keywords here), or the desktop did
// not keep it.
PEXO_EXPORT std::int32_t SetPexoWallpaper(const char* picture);

using CreateASnapshotFn = std::int32_t (*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t, const char*);
using Pexo_CopytoClipboardFn = std::int32_t (*)(const char*);
using ExtractRegionFn = std::int32_t (*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t, const char*,
                                         const char*);
using SetPexoWallpaperFn = std::int32_t (*)(const char*);
