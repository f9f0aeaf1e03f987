#pragma once
// The drag objects of desk and bench items and the pictures that follow the
// mouse while a drag runs (PaintDragImage).

#include <QImage>
#include <QPoint>

#include <string>
#include <vector>

#include "desktop/ui/drag/DragService.h"

class QWidget;
class TDesktop;
class TDeskItemModel;
namespace desktop::components {
class TBitmapList;
}

// The drag object of a desk or bench item row, as its start-drag makes it:
// the caption, picture row - 1, the source kind, the item's size, the row and
// the item's kind; the picture is the item's, and the hot spot the press.
TDrag DeskItemDrag(const TDeskItemModel& items, int row, TDragSourceKind source, QWidget* control, QPoint press);

// The drag picture of a drag object (PaintDragImage): on magenta, which is
// transparent. Desk and bench items: their picture stretched over
// ImageWidth x ImageHeight. Spill tiles: the tile's thumbnail (or its large
// kind picture) in the thumbnail cell of `spillThumbSize` less 5, in the
// tile's proportions. NEs: the first normal tile picture at its size.
// `tileRow` is the spill tile's file-list row (column 0 its id, 3 its code).
QImage PaintDragImage(TDesktop& desk, const TTextDragObject& object, const desktop::components::TBitmapList* itemPictures,
                      const std::vector<std::string>& tileRow = {}, int spillThumbSize = 0);
