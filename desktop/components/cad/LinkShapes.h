#pragma once
// The connector figures: the link point (a small square marker), the
// junction (a dot whose centre is the one reference point where link lines
// meet) and the link line, whose first and last nodes can be attached to
// reference points of shapes.
//
// Class tree: TMyShape -> TMyRectangle -> TMyLinkPoint -> TMyLineLinkLine;
// TMyShape -> TMyLine -> TMyLinkLine.

#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/LineShapes.h"

namespace desktop::components::cad {

class TMyLinkPoint : public TMyRectangle {
public:
    using TMyRectangle::TMyRectangle;
    QString ClassName() const override { return QStringLiteral("TMyLinkPoint"); }
};

class TMyLineLinkLine : public TMyLinkPoint {
public:
    using TMyLinkPoint::TMyLinkPoint;
    QString ClassName() const override { return QStringLiteral("TMyLineLinkLine"); }
};

class TMyLinkLine : public TMyLine {
public:
    // Both ends free; the draw style of the surface.
    explicit TMyLinkLine(TMyCAD& cad);
    QString ClassName() const override { return QStringLiteral("TMyLinkLine"); }
    // The inherited copy, then the four end fields and the draw style.
    void Assign(const TMyShape& source) override;

    TLinkLineDrawStyle LinkLineDrawStyle() const { return drawStyle_; }

    // Array index of the shape whose reference point holds node 0 (the last
    // node), and that reference point's index; -1 when the end is free.
    int StartShapeIndex() const { return startShapeIndex_; }
    void SetStartShapeIndex(int index) { startShapeIndex_ = index; }
    int StartRefIndex() const { return startRefIndex_; }
    void SetStartRefIndex(int index) { startRefIndex_ = index; }
    int EndShapeIndex() const { return endShapeIndex_; }
    void SetEndShapeIndex(int index) { endShapeIndex_ = index; }
    int EndRefIndex() const { return endRefIndex_; }
    void SetEndRefIndex(int index) { endRefIndex_ = index; }
    // The shapes holding the ends; nullptr when free.
    TMyShape* StartShape() const;
    TMyShape* EndShape() const;

    // True while the whole route is computed; off once its middle was shaped by hand.
    bool AutoRoute() const { return autoRoute_; }
    void SetAutoRoute(bool on) { autoRoute_ = on; }
    // Half-width of a hop where link lines cross, pixels at zoom 1.
    int HopSize() const { return hopSize_; }

private:
    TLinkLineDrawStyle drawStyle_;
    int startShapeIndex_ = -1;
    int startRefIndex_ = -1;
    int endShapeIndex_ = -1;
    int endRefIndex_ = -1;
    bool autoRoute_ = true;
    int hopSize_ = 8;
};

}  // namespace desktop::components::cad
