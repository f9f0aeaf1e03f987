/*
 * Keeps the chosen drag picture as a list index with its hot spot, and ApplyTo draws that picture
 * from the list only when a drag starts, so the drag gets the list's picture as it is then.
 */
#include "desktop/components/DragImageList.h"

#include <QDrag>
#include <QPixmap>

namespace desktop::components {

TDragImageList::TDragImageList(QObject* parent) : TBitmapList(parent) {}

bool TDragImageList::SetDragImage(int index, int hotSpotX, int hotSpotY)
{
    if (!IsValidIndex(index))
        return false;
    dragIndex_ = index;
    hotSpot_ = QPoint(hotSpotX, hotSpotY);
    return true;
}

bool TDragImageList::ApplyTo(QDrag& drag) const
{
    const QImage image = DrawImage(dragIndex_);
    if (image.isNull())
        return false;
    drag.setPixmap(QPixmap::fromImage(image));
    drag.setHotSpot(hotSpot_);
    return true;
}

}  // namespace desktop::components
