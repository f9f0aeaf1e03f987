#pragma once
// The figures that fill a box of four corners: the rectangle, base of all of
// them, the ellipse, the text box, the picture and the group (with its
// variant, the combine, which link lines route around). A box's nodes are its
// corners in drawing units: 0 the first corner clicked, 1 with the second
// point's x and the first point's y, 2 the second point, 3 with the first
// point's x and the second point's y; 0 and 2, 1 and 3 are opposite. Turning
// moves all four about the centre and Angle keeps the turn.
//
// Class tree: TMyShape -> TMyRectangle -> TMyText, TMyGroup -> TMyCombine,
// TMyEllipse, TMyImage, TMyLinkPoint (LinkShapes.h).

#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "desktop/components/cad/MyShape.h"

namespace desktop::components::cad {

class TMyRectangle : public TMyShape {
public:
    using TMyShape::TMyShape;
    QString ClassName() const override { return QStringLiteral("TMyRectangle"); }

    void DrawMoveOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint) override;
    // Corner handles when the surface shows handles; the caption handle always.
    void DrawHandles(TCanvas& canvas) override;
    void DrawCreateOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint) override;
    // The box's width and height while it is drawn or resized: "m=" the width,
    // a carriage return, "n=" the height, in the surface's unit.
    QString GetMeasureText(QPoint fromPoint, QPoint toPoint) const override;
    // A sizing cursor over a corner, by the corner's side of the centre.
    QCursor GetCursorAt(int x, int y) override;
    int HandleAt(QPoint p) override;
    bool ContainsPoint(TCanvas& canvas, QPoint p) override;
    // Complete with its four corners.
    bool IsCreateComplete(Qt::MouseButton button, QPoint p) override;
    void DrawRotateOutline(TCanvas& canvas, TMyPoint centre, double angle) override;
    // Drags the hot corner in the box's own frame; its two neighbours follow
    // so the box stays a rectangle. A corner is never dragged past the
    // opposite one: such a drag changes nothing.
    void MoveHandle(QPoint fromPoint, QPoint toPoint) override;
    void DrawHandleMoveOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint) override;
    // The first click places corner 0, the second the other three.
    void AddPoint(QPoint p) override;
    void Draw(TCanvas& canvas) override;
    // The crossing of the diagonals (corner 0 to 2, corner 1 to 3); a box
    // whose diagonals do not cross in one point (no height or no width, fewer
    // than four corners) has the centre of its bounds.
    TMyPoint GetCenter() const override;
    TMyPoint GetScreenCenter() const override;
    // The area as "Area=" text in the surface's unit.
    void UpdateInfo(QString& text) override;

    // The four corners after dragging corner h to T, all in one unit (drawing
    // units or screen pixels), the box turned by angle about centre; nothing
    // when the corner would pass the opposite one.
    static std::optional<std::array<TMyPoint, 4>> DraggedCorners(const std::array<TMyPoint, 4>& corners, int h,
                                                                 TMyPoint t, TMyPoint centre, double angle);

protected:
    // The box filled and outlined, without its text.
    void DrawBox(TCanvas& canvas);
    // The four screen corners, rounded, and corner 0 again.
    QPolygonF ScreenOutline() const;
    // The enclosed area in drawing units squared.
    virtual double Area() const;
};

// The ellipse inscribed in the (turned) box. It is hit anywhere in its box.
class TMyEllipse : public TMyRectangle {
public:
    using TMyRectangle::TMyRectangle;
    QString ClassName() const override { return QStringLiteral("TMyEllipse"); }
    void DrawMoveOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint) override;
    void DrawCreateOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint) override;
    void Draw(TCanvas& canvas) override;

    // The outline through 73 points, every 5 degrees, around the screen centre.
    QPolygonF ScreenEllipse(TMyPoint centre) const;

protected:
    double Area() const override;
};

// Lines of text laid out in the box: broken between letters where they are
// wider than the box (WordWrap), placed by the two alignments, turned with
// the box. With no lines the box shows its Info text in its middle.
class TMyText : public TMyRectangle {
public:
    using TMyRectangle::TMyRectangle;
    QString ClassName() const override { return QStringLiteral("TMyText"); }
    void Assign(const TMyShape& source) override;
    void Draw(TCanvas& canvas) override;
    // Mirrors the box but keeps its text readable and its corner order.
    void FlipHorz() override;
    void FlipVert() override;
    // The text is Info; nothing is measured.
    void UpdateInfo(QString& text) override;
    QRectF ScreenExtent() const override;
    void SaveToStream(TStreamWriter& writer) const override;
    void LoadFromStream(TStreamReader& reader) override;

    const QStringList& Lines() const { return lines_; }
    // The writable list; taking it tells the box its text may change.
    QStringList& Lines();
    void SetLines(const QStringList& lines);
    TAlignment HAlignment() const { return hAlignment_; }
    void SetHAlignment(TAlignment alignment);
    TVAlignment VAlignment() const { return vAlignment_; }
    void SetVAlignment(TVAlignment alignment);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);
    // The box is drawn (filled and outlined) behind the text.
    bool IsBorder() const { return isBorder_; }
    void SetIsBorder(bool on) { isBorder_ = on; }
    // Letters are filled; off draws only their outlines.
    bool IsSolid() const { return isSolid_; }
    void SetIsSolid(bool on) { isSolid_ = on; }

    // One line as drawn: its text and its top-left corner in the box's
    // unturned frame, screen pixels.
    struct PlacedLine {
        QString Text;
        QPointF Origin;
        QSize Extent;
    };
    // The lines as the box draws them at the zoom, with extents from measure;
    // Pivot receives the point the box turns about.
    std::vector<PlacedLine> Layout(const std::function<QSize(const QString&)>& measure, TMyPoint* pivot = nullptr) const;
    // The lines to draw: with WordWrap a line wider than width is broken
    // between letters, every part at least one letter long.
    static QStringList WrapLines(const QStringList& lines, int width, const std::function<int(const QString&)>& widthOf);

private:
    // The point the box turns about: the centre of its top group on the screen.
    TMyPoint Pivot() const;
    // The lines of the last paint, placed and turned, with their glyphs.
    struct DrawnLine {
        QString Text;
        TMyPoint At;
        TTextRun Run;
    };
    // Lines as Draw places them on the canvas: laid out again only when the
    // text, its box, font, alignment, zoom or the canvas's resolution changed
    // since the last paint.
    std::vector<DrawnLine>& LinesToDraw(TCanvas& canvas);

    QStringList lines_;
    TAlignment hAlignment_ = TAlignment::taCenter;
    TVAlignment vAlignment_ = TVAlignment::vaMiddle;
    bool wordWrap_ = true;
    bool isBorder_ = false;
    bool isSolid_ = true;
    // What the drawn lines were laid out from, and the lines.
    struct DrawnLayout {
        bool Valid = false;
        int Revision = 0;
        QStringList Lines;
        QString Info;
        TAlignment HAlignment = TAlignment::taCenter;
        TVAlignment VAlignment = TVAlignment::vaMiddle;
        bool WordWrap = true;
        double Zoom = 0;
        int PixelsPerInch = 0;
        bool Printer = false;
        float Angle = 0;
        TMyPoint Pivot;
        TArrMyPoint Nodes;
        std::vector<DrawnLine> Drawn;
    };
    DrawnLayout drawn_;
};

// A picture in the box, shown through its filters (grey, contrast,
// brightness, mirrored with the box) and turned with the box. An empty
// picture shows as a grey box with its diagonals.
class TMyImage : public TMyRectangle {
public:
    using TMyRectangle::TMyRectangle;
    QString ClassName() const override { return QStringLiteral("TMyImage"); }
    // Copies the picture and its settings only from another picture.
    void Assign(const TMyShape& source) override;
    void Draw(TCanvas& canvas) override;
    void SaveToStream(TStreamWriter& writer) const override;
    void LoadFromStream(TStreamReader& reader) override;
    // The picture's own fields of a record of the version (FileVersionOrder):
    // the picture and Transparent, Border from "XP.7", the filters from "XP.9".
    void LoadImageFields(TStreamReader& reader, int version);

    const TBitmap& Bitmap() const { return bitmap_; }
    // The picture becomes a 24-bit copy of the value and the box takes its
    // size in drawing units, keeping corner 0. A null picture empties it and
    // leaves the corners.
    void SetBitmap(const QImage& picture);
    bool Border() const { return border_; }
    void SetBorder(bool on) { border_ = on; }
    // Added to every colour channel; taken from -255 to 255.
    int Brightness() const { return brightness_; }
    void SetBrightness(int value);
    // Strength of the contrast filter; taken from -255 to 255.
    int Contrast() const { return contrast_; }
    void SetContrast(int value);
    bool GrayScale() const { return grayScale_; }
    void SetGrayScale(bool on) { grayScale_ = on; }
    // The picture's transparent colour, that of its bottom-left pixel, is not drawn.
    bool Transparent() const { return bitmap_.Transparent; }
    void SetTransparent(bool on);
    // The picture draws transparently with `color` as its transparent
    // colour in place of its bottom-left pixel's.
    void SetTransparentColor(platform::vcl::TColor color);

    // The part of the picture as drawn (in the drawn picture's pixels): filtered,
    // stretched to the box at the zoom and turned, with its transparent pixels
    // cleared; built for that part only. Null for an empty picture or a part
    // outside the drawn picture.
    QImage RenderedPicture(const QRect& part) const;

private:
    // The picture through its filters (grey, contrast, brightness, mirror).
    const TBitmap& FilteredPicture() const;
    // The pixels of the transparent colour of a drawn part become clear.
    void ClearTransparentPixels(QImage& part) const;

    TBitmap bitmap_;
    bool border_ = false;
    int brightness_ = 0;
    int contrast_ = 0;
    bool grayScale_ = false;
    // What the filtered picture depends on.
    struct FilterKey {
        qint64 Picture = 0;
        bool GrayScale = false;
        int Contrast = 0;
        int Brightness = 0;
        bool FlipHorz = false;
        bool FlipVert = false;
        bool operator==(const FilterKey&) const = default;
    };
    // The last filtered picture, kept until what it depends on changes, and
    // its bottom-left pixel (the automatic transparent colour).
    mutable std::optional<FilterKey> filteredKey_;
    mutable TBitmap filtered_;
    mutable QRgb filteredCorner_ = 0;
};

// A group: its Members are shapes of the same surface that move, turn, flip,
// lock and delete with it. It draws only its measurement text; the surface
// draws the members.
class TMyGroup : public TMyRectangle {
public:
    using TMyRectangle::TMyRectangle;
    QString ClassName() const override { return QStringLiteral("TMyGroup"); }
    void Draw(TCanvas& canvas) override;
};

class TMyCombine : public TMyGroup {
public:
    using TMyGroup::TMyGroup;
    QString ClassName() const override { return QStringLiteral("TMyCombine"); }
};

}  // namespace desktop::components::cad
