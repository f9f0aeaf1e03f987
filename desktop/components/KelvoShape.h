#pragma once
// A desktop shape: an image control that holds the parameters of the figure
// drawn into its picture (kind, border, fill, centre, rings, cross section).
// The desktop paints the figure into the picture; this control only shows it,
// leaving the pixels of the picture's transparent colour undrawn.

#include <QImage>

#include "desktop/components/GraphicControl.h"
#include "platform/vcl/Colors.h"

namespace desktop::components {

using platform::vcl::TColor;

class TKelvoShape : public TGraphicControl {
    Q_OBJECT
public:
    explicit TKelvoShape(QWidget* parent = nullptr);

    // Plain stores: no repaint, no other effect.
    int KelvoShapeStyle() const { return shapeStyle_; }
    void SetKelvoShapeStyle(int style) { shapeStyle_ = style; }
    int KelvoBorder() const { return border_; }
    void SetKelvoBorder(int border) { border_ = border; }
    TColor KelvoFillColor() const { return fillColor_; }
    void SetKelvoFillColor(TColor color) { fillColor_ = color; }
    int KelvoShapeCenterX() const { return centerX_; }
    void SetKelvoShapeCenterX(int x) { centerX_ = x; }
    int KelvoShapeCenterY() const { return centerY_; }
    void SetKelvoShapeCenterY(int y) { centerY_ = y; }
    int KelvoRings() const { return rings_; }
    void SetKelvoRings(int rings) { rings_ = rings; }
    bool KelvoShowRings() const { return showRings_; }
    void SetKelvoShowRings(bool show) { showRings_ = show; }
    int KelvoCrossSectionX() const { return crossSectionX_; }
    void SetKelvoCrossSectionX(int degrees) { crossSectionX_ = degrees; }
    int KelvoCrossSectionY() const { return crossSectionY_; }
    void SetKelvoCrossSectionY(int degrees) { crossSectionY_ = degrees; }

    // The picture, drawn from the control's top-left corner. Its transparent
    // colour clNone means the colour of its bottom-left pixel.
    const QImage& Picture() const { return picture_; }
    TColor PictureTransparentColor() const { return pictureTransparent_; }
    void SetPicture(const QImage& picture, TColor transparentColor = platform::vcl::clNone);
    // Whether the picture's transparent colour shows what lies behind.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int shapeStyle_ = 0;
    int border_ = 1;
    TColor fillColor_ = platform::vcl::clNone;
    int centerX_ = 0;
    int centerY_ = 0;
    int rings_ = 0;
    bool showRings_ = false;
    int crossSectionX_ = 180;
    int crossSectionY_ = 180;

    QImage picture_;
    TColor pictureTransparent_ = platform::vcl::clNone;
    bool transparent_ = true;
    QImage shown_;  // the picture as drawn, made on the next paint when null
};

}  // namespace desktop::components
