#pragma once
// The control of a desk or bench item: shows picture ListIndex of its picture
// list, stretched to its bounds, with magenta as the transparent colour, and
// carries where the item lies (Location), its selection state and its caption
// label. A selected item shows its selection frame (and, on a desktop page,
// the corner handles it is resized by) painted over its picture, never into
// the picture's pixels: the pictures saved with a page never keep a frame.

#include <QLabel>
#include <QPainter>
#include <QPointer>

#include "desktop/components/DragImageList.h"
#include "desktop/components/GraphicControl.h"

namespace desktop::components {

// How the picture fills the control.
enum TBitmapStyle { sbNormal, sbCenter, sbStretch };

class TKelvoDeskImage : public TGraphicControl, public TDragImageSource {
    Q_OBJECT
public:
    explicit TKelvoDeskImage(QWidget* parent = nullptr);

    // Plain stores: no repaint, no other effect.
    QLabel* KelvoLabel() const { return label_; }
    void SetKelvoLabel(QLabel* label) { label_ = label; }
    TDragImageList* DragImage() const { return dragImage_; }
    void SetDragImage(TDragImageList* images) { dragImage_ = images; }
    int Location() const { return location_; }
    void SetLocation(int location) { location_ = location; }
    bool Selected() const { return selected_; }
    void SetSelected(bool selected) { selected_ = selected; }
    int SelectedStyle() const { return selectedStyle_; }
    // 1: the current item (dashed lime frame), 2: selected with it or
    // connected to it (dashed aqua frame); 0 shows no frame.
    void SetSelectedStyle(int style) { selectedStyle_ = style; }
    // Whether a current desktop item (Location not 2) shows its corner handles.
    bool ConnectionPoints() const { return connectionPoints_; }
    void SetConnectionPoints(bool on) { connectionPoints_ = on; }

    TDragImageList* GetDragImages() const override { return dragImage_; }

    // The picture shown; the control repaints when either changes or the list's pictures change.
    TBitmapList* ImageList() const { return imageList_; }
    void SetImageList(TBitmapList* list);
    int ListIndex() const { return listIndex_; }
    void SetListIndex(int index);

    // With ForceTransparent the pixels of TransparentColor are never drawn,
    // whatever colour the picture list gives the picture.
    bool ForceTransparent() const { return forceTransparent_; }
    void SetForceTransparent(bool on);
    TColor TransparentColor() const { return transparentColor_; }
    void SetTransparentColor(TColor color);
    TBitmapStyle Style() const { return style_; }
    void SetStyle(TBitmapStyle style);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PictureChanged();
    void PaintFrame(QPainter& painter) const;

    QPointer<QLabel> label_;
    QPointer<TDragImageList> dragImage_;
    QPointer<TBitmapList> imageList_;
    QMetaObject::Connection listChanged_;
    int location_ = 0;
    bool selected_ = false;
    int selectedStyle_ = 0;
    bool connectionPoints_ = true;
    int listIndex_ = -1;
    bool forceTransparent_ = true;
    TColor transparentColor_ = platform::vcl::clFuchsia;
    TBitmapStyle style_ = sbStretch;
    QImage shown_;  // the picture as drawn, made on the next paint when null
};

}  // namespace desktop::components
