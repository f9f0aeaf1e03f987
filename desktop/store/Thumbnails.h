#pragma once
// Thumbnails and item pictures: the fitting rules, the magenta ground that is
// also the pictures' transparent colour, and the files of the thumbnails
// folder (tile id + ".jpg", "D" + tile id + ".bmp"; desk and bench items use
// the same names by desk id in DeskThumbnailsFolder).

#include <QImage>

#include <string>

#include "platform/vcl/Colors.h"

class TDesktop;

// The ground of every picture made here, and its transparent colour.
inline constexpr platform::vcl::TColor kItemGround = platform::vcl::clFuchsia;

// The ground as a colour, and a picture of that size filled with it.
QColor ItemGroundColor();
QImage ItemGroundPicture(QSize size);

// A picture file of the thumbnails folder or a snapshot: a bitmap, or a JPEG
// (".jpg", ".jpeg", or JPEG content under another name). Null when it cannot be read.
QImage LoadPictureFile(const std::string& file);

// The picture fitted to `size` on its longest side (the other side in
// proportion, truncated), on magenta, the picture stretched over all of it.
QImage FitThumbnail(const QImage& picture, int size);
// The same, with the sides taken from `fullSize`: the size of the picture
// before it was decoded smaller (the thumbnail is as large as from the full picture).
QImage FitThumbnail(const QImage& picture, int size, QSize fullSize);

// Writes the picture as a bitmap file, replacing the file atomically (a temp
// file beside it, then a rename); false, with the old file kept, on failure.
bool SaveBitmapFile(const QImage& picture, const std::string& file);

// Saves the fitted picture as a JPEG file; false when nothing was written
// (an empty picture, an unwritable file). Logs "Building Thumbnail: ".
bool MakeJpegThumbnail(TDesktop& desk, const QImage& picture, const std::string& file, int size);
// MakeJpegThumbnail of a picture file; a JPEG is decoded at the smallest
// scale that still gives the thumbnail its full size.
bool MakeJpegThumbnailOfFile(TDesktop& desk, const std::string& picture, const std::string& file, int size);
// Saves the fitted picture as a bitmap file; logs "Building Thumbnail: ".
bool MakeBmpThumbnail(TDesktop& desk, const QImage& picture, const std::string& file, int size);

// The 48 x 48 picture of a new bench item: magenta, with the kind picture
// scaled into the inner square from 8 to 40 keeping its proportions.
QImage BenchItemPicture(const QImage& kindPicture);

// The picture of a file or folder item that has none of its own: 48 x 48 on
// magenta with the file's icon (its kind picture where the platform has no
// icon), or the folder picture for anything that is not an existing file, in
// the square from 8 to 40.
QImage DeskItemIconPicture(const std::string& location);
