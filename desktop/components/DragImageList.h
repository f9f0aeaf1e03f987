#pragma once
// The picture that follows the mouse during a drag: a picture list with one
// entry chosen as the drag image and the point of it that sits under the
// mouse. A control that offers a drag image implements TDragImageSource, so
// the code that starts a drag can ask any control for it.

#include <QPoint>

#include "desktop/components/BitmapList.h"

class QDrag;

namespace desktop::components {

class TDragImageList : public TBitmapList {
    Q_OBJECT
public:
    explicit TDragImageList(QObject* parent = nullptr);

    // The list's nominal picture size (set to the size of the drag picture).
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetWidth(int width) { width_ = width; }
    void SetHeight(int height) { height_ = height; }

    // Adds a picture whose pixels of maskColor are transparent.
    int AddMasked(const QImage& picture, TColor maskColor) { return Add(picture, maskColor); }

    // Chooses the drag image and its hot spot; false (and nothing changed) when
    // the index is not a picture of the list.
    bool SetDragImage(int index, int hotSpotX, int hotSpotY);
    int DragImageIndex() const { return dragIndex_; }
    QPoint DragHotSpot() const { return hotSpot_; }

    // Gives the drag the chosen picture and hot spot; false when there is none
    // (the drag then shows no picture of its own).
    bool ApplyTo(QDrag& drag) const;

private:
    int width_ = 16;
    int height_ = 16;
    int dragIndex_ = -1;
    QPoint hotSpot_;
};

class TDragImageSource {
public:
    // The image list a drag from this control shows; none when unset.
    virtual TDragImageList* GetDragImages() const = 0;

protected:
    ~TDragImageSource() = default;
};

}  // namespace desktop::components
