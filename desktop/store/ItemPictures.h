#pragma once
// The pictures of desk and bench items: built from the item's own picture
// (DeskThumbnailsFolder: "D" + desk id + ".bmp", else desk id + ".jpg"),
// else from what it stands for (a file's shell icon, the folder picture, the
// picture of a tile's kind, the NE picture), always on the magenta ground
// that is also their transparent colour. Also the commands that give an item
// a picture of its own ("Use the Image", "Select a Preview Image") or a new
// target ("Change this Link"). Row r of a model owns picture r - 1.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class TDesktop;
class TDeskItemModel;
struct TDeskItem;

// Whether the upper-cased extension of the path (with its dot) is one of
// `extensions`; a path without an extension has none of them.
bool HasExtension(std::string_view path, std::initializer_list<std::string_view> extensions);
// ".BMP", ".JPG", ".JPEG": the pictures an item may take as its own.
bool IsItemPictureFile(std::string_view path);
// ".LNK": a shortcut.
bool IsShortcutFile(std::string_view path);

// Draws the icon at its large size (32 x 32) on the colour into `bitmap`,
// which takes the icon's size. A null bitmap throws std::invalid_argument
// ("Bitmap parameter cannot be nil"); an icon without a picture gives false
// and leaves the bitmap null.
bool IconToBitmap(const QIcon& icon, QImage* bitmap, QColor colour);
// The file manager's icon of a file or folder; null when the platform has none.
QIcon ShellLargeIcon(const std::string& path);

// A file's shell icon on magenta, or the picture of its file type where the
// platform has no icon for it (as on a screen without an icon theme).
QImage FileIconPicture(const std::string& path);

// The picture scaled smoothly to `size` without blending the key colour (the
// transparent ground) into its neighbours: the key colour is made
// transparent before scaling, and each scaled pixel is either fully the
// picture's (alpha 255) or fully transparent (alpha 0), so that drawn over
// the key colour no pixel is a mix of it. A picture without the key colour
// (a photo) is scaled smoothly as it is.
QImage ScaleKeyedPicture(const QImage& picture, QSize size, QColor key);

// The rectangle a picture is fitted into inside an item of `itemSize`,
// keeping its proportions and centred in the area 8 pixels in from every
// side. Empty for a picture of no width or height.
QRect FitIntoItem(QSize picture, QSize itemSize);

// The picture of an item at its size (columns 4 and 5), built as above. A
// picture file that cannot be read is logged and the item gets the picture
// of what it stands for.
QImage DeskItemPicture(TDesktop& desk, const TDeskItem& item);

// Rebuilds the picture of a row (SetDeskItemImage). True when the item is to
// be shown selected afterwards: every item but a file or folder item whose
// target is gone.
bool SetDeskItemImage(TDesktop& desk, TDeskItemModel& items, int row);
// Gives a row that has no picture yet the 48 x 48 picture of its target's
// icon (SetDeskItemIcon); false when it had one already.
bool SetDeskItemIcon(TDeskItemModel& items, int row);

// Rebuilds the picture of every row with the same target as `selectedRow`;
// with a size above 0 their size becomes size x size first (48 x 48 on the
// bench). Returns the rows to be shown selected.
std::vector<int> RefreshDeskItemImages(TDesktop& desk, TDeskItemModel& items, int selectedRow, int size);

// "Use the Image": the item's target picture (through a shortcut) becomes
// its own picture "D" + desk id + ".bmp" at its full size. A missing target
// shows "Could not find file:" CR path; a target that is no picture file
// changes nothing. Returns the rows to be shown selected.
std::vector<int> SetDeskItemImageFromTarget(TDesktop& desk, int deskId, TDeskItemModel& items);

// "Select a Preview Image": the user picks a picture file ("Select an Image",
// starting in `folder`, or ShapesFolder when it is empty; the folder of the
// file chosen is kept in it) that becomes the item's own picture; another
// kind of file shows "Not a valid image file". Returns the rows to be shown
// selected.
std::vector<int> ChooseDeskItemImage(TDesktop& desk, int deskId, TDeskItemModel& items, std::string& folder);

// "Change this Link" of a file item (kind text "1"): the user picks a new
// target ("Change this Link"), which the item and its stored row take; its
// picture is built again and its caption asked for ("Rename Desktop Item").
// False when nothing changed.
bool ChangeDeskItemLink(TDesktop& desk, TDeskItemModel& items, int row, const std::string& kindText);

// The picture of a tile dropped on the bench, 48 x 48: the picture (its
// thumbnail, else its kind picture) fitted into the square from 8 to 40,
// the offsets rounded.
QImage DroppedTilePicture(const QImage& picture);

// A tile of a tile grid dropped on the bench at `at` (BenchMain's
// coordinates): a replica of the tile in "My Bench" becomes a bench item
// centred there, selected, with the tile's thumbnail (its own copy) or the
// kind picture `pictureIndex`. Returns the new row; 0 when the tile could
// not be replicated (no item is made).
int DropTileOnBench(TDesktop& desk, TDeskItemModel& bench, int tileId, const std::string& name, int pictureIndex,
                    QPoint at);

// "Clear the Bench" after the user said Yes: every bench item and picture
// goes (the picture file is written empty), and with the stored rows the
// files and folders they stand for in the program's folders; the tile
// records stay.
void ClearBench(TDesktop& desk, TDeskItemModel& bench);
