#pragma once
// The figures that fill a box of four corners: the rectangle, base of all of
// them, the ellipse, the text box, the picture and the group (with its
// variant, the combine, which link lines route around). A box's nodes are its
// corners, 0 and 2 opposite, 1 and 3 opposite.
//
// Class tree: TMyShape -> TMyRectangle -> TMyText, TMyGroup -> TMyCombine,
// TMyEllipse, TMyImage, TMyLinkPoint (LinkShapes.h).

#include "desktop/components/cad/MyShape.h"

namespace desktop::components::cad {

class TMyRectangle : public TMyShape {
public:
    using TMyShape::TMyShape;
    QString ClassName() const override { return QStringLiteral("TMyRectangle"); }
    // The crossing of the diagonals (corner 0 to 2, corner 1 to 3); a box
    // whose diagonals do not cross in one point (no height or no width, fewer
    // than four corners) has the centre of its bounds.
    TMyPoint GetCenter() const override;
    TMyPoint GetScreenCenter() const override;
};

class TMyEllipse : public TMyRectangle {
public:
    using TMyRectangle::TMyRectangle;
    QString ClassName() const override { return QStringLiteral("TMyEllipse"); }
};

class TMyText : public TMyRectangle {
public:
    using TMyRectangle::TMyRectangle;
    QString ClassName() const override { return QStringLiteral("TMyText"); }
};

class TMyImage : public TMyRectangle {
public:
    using TMyRectangle::TMyRectangle;
    QString ClassName() const override { return QStringLiteral("TMyImage"); }
};

// A group: its Members are shapes of the same surface that move, turn, flip,
// lock and delete with it. It draws only its measurement text; the surface
// draws the members.
class TMyGroup : public TMyRectangle {
public:
    using TMyRectangle::TMyRectangle;
    QString ClassName() const override { return QStringLiteral("TMyGroup"); }
};

class TMyCombine : public TMyGroup {
public:
    using TMyGroup::TMyGroup;
    QString ClassName() const override { return QStringLiteral("TMyCombine"); }
};

}  // namespace desktop::components::cad
