/*
 * Shows one picture of a picture list, kept in shown_ and rebuilt on the next paint after the
 * list, the index, the transparency or the list's own pictures change. A style change only
 * repaints, because it moves shown_ without changing its pixels. The selection frame and handles
 * are painted over the picture on every paint.
 */
#include "desktop/components/KelvoDeskImage.h"

#include <QPainter>

namespace desktop::components {

TKelvoDeskImage::TKelvoDeskImage(QWidget* parent) : TGraphicControl(parent)
{
    SetShowHint(true);
}

void TKelvoDeskImage::SetImageList(TBitmapList* list)
{
    // Drops the old list's connection first, so that list's Changed no longer clears this
    // control's picture; disconnecting an empty connection does nothing.
    disconnect(listChanged_);
    imageList_ = list;
    if (list)
        listChanged_ = connect(list, &TBitmapList::Changed, this, &TKelvoDeskImage::PictureChanged);
    // Runs even when list is null, so the old picture is dropped and the next paint draws nothing.
    PictureChanged();
}

void TKelvoDeskImage::SetListIndex(int index)
{
    if (listIndex_ == index)
        return;
    listIndex_ = index;
    PictureChanged();
}

void TKelvoDeskImage::SetForceTransparent(bool on)
{
    if (forceTransparent_ == on)
        return;
    forceTransparent_ = on;
    PictureChanged();
}

void TKelvoDeskImage::SetTransparentColor(TColor color)
{
    if (transparentColor_ == color)
        return;
    transparentColor_ = color;
    PictureChanged();
}

void TKelvoDeskImage::SetStyle(TBitmapStyle style)
{
    if (style_ == style)
        return;
    style_ = style;
    update();
}

void TKelvoDeskImage::PictureChanged()
{
    shown_ = QImage();
    update();
}

void TKelvoDeskImage::paintEvent(QPaintEvent*)
{
    if (!imageList_ || !imageList_->IsValidIndex(listIndex_))
        return;
    if (shown_.isNull())
        shown_ = forceTransparent_ ? MakeTransparent(imageList_->Bitmap(listIndex_), transparentColor_)
                                   : imageList_->DrawImage(listIndex_);
    // The build can still give a null image; nothing is drawn then, and the next paint tries again
    // because shown_ stays null.
    if (shown_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    switch (style_) {
    case sbStretch:
        painter.drawImage(rect(), shown_);
        break;
    case sbCenter:
        // For a 48x32 control and a 16x16 picture, the picture starts at (16, 8); a picture larger
        // than the control gets negative offsets and is cut off on both sides.
        painter.drawImage(QPoint((width() - shown_.width()) / 2, (height() - shown_.height()) / 2), shown_);
        break;
    case sbNormal:
        painter.drawImage(QPoint(0, 0), shown_);
        break;
    }
    PaintFrame(painter);
}

void TKelvoDeskImage::PaintFrame(QPainter& painter) const
{
    if (!selected_ || (selectedStyle_ != 1 && selectedStyle_ != 2))
        return;
    const int w = width(), h = height();
    const QColor colour = selectedStyle_ == 1 ? QColor(0, 255, 0) : QColor(0, 255, 255);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, 1, Qt::DashLine));
    painter.drawRect(QRect(3, 3, w - 6, h - 6));  // through (3, 3) and (W - 3, H - 3)
    // The corner handles of the current desktop item: black squares with lime centres.
    if (selectedStyle_ != 1 || location_ == 2 || !connectionPoints_)
        return;
    const auto fill = [&painter](int left, int top, int right, int bottom, const QColor& c) {
        painter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), c);  // right and bottom excluded
    };
    // fill(0, 0, 7, 7) covers pixels 0 to 6 each way, and the lime fill(1, 1, 6, 6) covers 1 to 5,
    // leaving a one-pixel black rim.
    fill(0, 0, 7, 7, Qt::black);
    fill(w - 8, 0, w, 7, Qt::black);
    fill(0, h - 8, 7, h, Qt::black);
    fill(w - 8, h - 8, w, h, Qt::black);
    fill(1, 1, 6, 6, colour);
    fill(w - 7, 1, w - 1, 6, colour);
    fill(1, h - 7, 6, h - 1, colour);
    fill(w - 7, h - 7, w - 1, h - 1, colour);
}

}  // namespace desktop::components
