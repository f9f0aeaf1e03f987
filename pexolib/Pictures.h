#pragma once
// The library's work with pictures: done by the helper program PexoHelper
// (see HelperProtocol.h), which has the Qt application that the screen, the
// clipboard and bitmap files need. Each waits for the helper with a bound and
// is false when the helper is missing, fails or does not finish in time.

#include <string>

namespace pexo {

// Saves a picture of the whole screen as a bitmap file at `target` and
// leaves it on the clipboard; false (no file) where no display can be grabbed.
bool TakeSnapshot(const std::string& target);

// Puts the picture of the bitmap file on the clipboard; false when the file
// is not a bitmap or there is no display.
bool CopyBitmapToClipboard(const std::string& bitmap);

// Saves the rectangle (x1, y1)-(x2, y2) of the source bitmap as the target
// bitmap; false for an empty, reversed or outlying rectangle or a file that
// cannot be read or written (nothing written then).
bool ExtractBitmapRegion(int x1, int y1, int x2, int y2, const std::string& source, const std::string& target);

}  // namespace pexo
