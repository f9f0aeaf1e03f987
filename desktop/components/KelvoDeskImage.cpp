#include "desktop/components/KelvoDeskImage.h"

#include <QPainter>

namespace desktop::components {

TKelvoDeskImage::TKelvoDeskImage(QWidget* parent) : TGraphicControl(parent)
{
    SetShowHint(true);
}

void TKelvoDeskImage::SetImageList(TBitmapList* list)
{
    disconnect(listChanged_);
    imageList_ = list;
    if (list)
        listChanged_ = connect(list, &TBitmapList::Changed, this, &TKelvoDeskImage::PictureChanged);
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
    if (shown_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    switch (style_) {
    case sbStretch:
        painter.drawImage(rect(), shown_);
        break;
    case sbCenter:
        painter.drawImage(QPoint((width() - shown_.width()) / 2, (height() - shown_.height()) / 2), shown_);
        break;
    case sbNormal:
        painter.drawImage(QPoint(0, 0), shown_);
        break;
    }
}

}  // namespace desktop::components
