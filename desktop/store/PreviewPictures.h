#pragma once
// The pictures behind the "Change Preview Image" commands: the clipboard
// picture's preview in the menu and the two working files the menu writes
// when it opens ("Default2.jpg", the whole picture; "Default2.bmp", the
// picture squared on magenta), and giving a tile or a desk item a new
// picture from such a file, or taking its picture away. A new picture
// replaces the old one only once it is completely written.

#include <QImage>
#include <QRect>
#include <QSize>

#include <string>
#include <vector>

class TDesktop;
class TDeskItemModel;

// The drawn clipboard item of the menus: 200 x 200.
inline constexpr int ClipboardItemSize = 200;
// The longest side of the picture that "Default2.bmp" is made from: larger
// clipboard pictures are scaled down to it first.
inline constexpr int SquaredPictureLimit = 4096;

// The preview's size: the picture's own when both sides are at most 199,
// else the longest side 200 and the other in proportion (truncated).
QSize ClipboardPreviewSize(QSize picture);
// Where the preview lies in the drawn item (item coordinates): 7 in from the
// left and centred in the 200 x 200 square.
QRect ClipboardPreviewRect(QSize picture);

// "Default2.bmp"'s picture: a magenta square of side m + 16 (m the longest
// side of the picture, after capping it at SquaredPictureLimit) with the
// picture stretched into it keeping its proportions.
QImage SquaredClipboardPicture(const QImage& picture);

// The working files in ThumbnailsFolder.
std::string ClipboardJpegFile(const TDesktop& desk);
std::string ClipboardBitmapFile(const TDesktop& desk);

// What the menu writes when it opens: with a picture "Default2.bmp" (squared)
// and "Default2.jpg" (the whole picture); without one "Default2.jpg" is
// deleted. False when a file could not be written.
bool WriteClipboardWorkingFiles(TDesktop& desk, const QImage& clipboardPicture);
// The same in a thumbnails folder given by its path: it touches nothing but
// the files, so it may run on a worker thread.
bool WriteClipboardWorkingFiles(const std::string& thumbnailsFolder, const QImage& clipboardPicture);

// Copies `source` over `target` through a temp file beside the target and a
// rename: the target is either the old file or the whole new one. False
// (the target untouched, no temp file left) when the copy fails.
bool ReplacePictureFile(const std::string& source, const std::string& target);

// The tile's thumbnail (tile id + ".jpg") becomes a copy of `file`. False
// when the copy failed (the old thumbnail stays).
bool SetTileThumbnailFromFile(TDesktop& desk, int tileId, const std::string& file);
// The tile's thumbnails are deleted.
void ClearTileThumbnail(TDesktop& desk, int tileId);

// The desk item's own picture ("D" + desk id + ".bmp") becomes a copy of
// `file`, and every item of the model with its target gets its picture
// again at the item's width. Returns the rows to be shown selected; none
// when the item is not in the model or the copy failed.
std::vector<int> SetDeskItemPictureFromFile(TDesktop& desk, int deskId, TDeskItemModel& items, const std::string& file);
// The desk item's own pictures are deleted and every item with its target
// gets its picture again (its target's picture, icon or kind picture).
// Returns the rows to be shown selected.
std::vector<int> ClearDeskItemPicture(TDesktop& desk, int deskId, TDeskItemModel& items);
