#pragma once
// A closed figure for tests and benchmarks of the surface: it draws its nodes
// as a filled, outlined polygon through the shared fill routine and is hit
// inside that polygon, so painting and hit tests have something real to find
// without depending on one of the figure classes. Helpers add shapes to a
// surface the way the editing code does (id, name, index, then AddShape).

#include <QPolygonF>

#include <memory>
#include <utility>

#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/MyShape.h"

namespace desktop::components::cad::test {

class TProbeBox : public TMyShape {
public:
    using TMyShape::TMyShape;
    QString ClassName() const override { return QStringLiteral("TProbeBox"); }

    QPolygonF ScreenOutline() const
    {
        QPolygonF points;
        for (int i = 0; i < NodeCount(); ++i)
            points << QPointF(PointOf(ScreenNode(i)));
        return points;
    }
    void Draw(TCanvas& canvas) override
    {
        ++drawCount;
        ApplyStyle(canvas);
        FillAndStrokePolygon(canvas, ScreenOutline(), true);
        DrawInfoText(canvas);
    }
    bool ContainsPoint(TCanvas&, QPoint p) override { return ScreenOutline().containsPoint(p, Qt::OddEvenFill); }

    int drawCount = 0;
};

// The four corners of the box (x, y)-(x + w, y + h) in drawing units.
inline TArrMyPoint BoxNodes(float x, float y, float w, float h)
{
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

// Gives the shape the next id, its name and index, and adds it; the shape
// stays reachable through the returned pointer.
template <class T>
T* AddToSurface(TMyCAD& cad, std::unique_ptr<T> shape)
{
    T* raw = shape.get();
    cad.PrepareNewShape(*raw);
    return cad.AddShape(std::move(shape)) ? raw : nullptr;
}

// A shape of the class with the nodes (drawing units), its centre the
// centre of their bounds, added to the surface.
template <class T>
T* AddFigure(TMyCAD& cad, TArrMyPoint nodes)
{
    auto shape = std::make_unique<T>(cad);
    shape->SetNodes(std::move(nodes));
    shape->SetCenter(shape->ComputeCenter());
    return AddToSurface(cad, std::move(shape));
}

// A surface without a widget on a white ground without a grid, at the zoom.
inline std::unique_ptr<TMyCAD> WhiteSurface(double zoom)
{
    auto cad = std::make_unique<TMyCAD>(nullptr, 96);
    cad->SetColorOfBackGround(platform::vcl::clWhite);
    cad->GridOperation().SetGridShow(false);
    cad->SetZoom(zoom);
    return cad;
}

// What the shape draws on a white image of the size, at its surface's resolution.
inline QImage Rendered(TMyShape& shape, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        TCanvas canvas(image, shape.SurfaceOf().PixelsPerInch());
        shape.Draw(canvas);
    }
    return image;
}

inline bool IsWhite(const QImage& image, int x, int y) { return image.pixel(x, y) == qRgb(255, 255, 255); }

inline TProbeBox* AddBox(TMyCAD& cad, float x, float y, float w, float h)
{
    auto box = std::make_unique<TProbeBox>(cad);
    box->SetNodes(BoxNodes(x, y, w, h));
    box->SetCenter(box->ComputeCenter());
    return AddToSurface(cad, std::move(box));
}

}  // namespace desktop::components::cad::test
