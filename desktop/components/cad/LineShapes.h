#pragma once
// The open and curved figures: the straight line with arrowheads, the open
// polyline, the closed polygon (its last node repeats its first), the ruler,
// the chain of cubic curves and the three-point arc.
//
// Class tree: TMyShape -> TMyLine -> TMyPolyLine -> TMyPolygon;
// TMyLine -> TMyRuleLine; TMyLine -> TMyLinkLine (LinkShapes.h);
// TMyShape -> TMyPolyBezier; TMyShape -> TMyElliArc.

#include "desktop/components/cad/MyShape.h"

namespace desktop::components::cad {

class TMyLine : public TMyShape {
public:
    using TMyShape::TMyShape;
    QString ClassName() const override { return QStringLiteral("TMyLine"); }
};

class TMyPolyLine : public TMyLine {
public:
    using TMyLine::TMyLine;
    QString ClassName() const override { return QStringLiteral("TMyPolyLine"); }
};

class TMyPolygon : public TMyPolyLine {
public:
    using TMyPolyLine::TMyPolyLine;
    QString ClassName() const override { return QStringLiteral("TMyPolygon"); }
};

class TMyRuleLine : public TMyLine {
public:
    using TMyLine::TMyLine;
    QString ClassName() const override { return QStringLiteral("TMyRuleLine"); }
};

class TMyPolyBezier : public TMyShape {
public:
    using TMyShape::TMyShape;
    QString ClassName() const override { return QStringLiteral("TMyPolyBezier"); }
};

class TMyElliArc : public TMyShape {
public:
    using TMyShape::TMyShape;
    QString ClassName() const override { return QStringLiteral("TMyElliArc"); }
};

}  // namespace desktop::components::cad
