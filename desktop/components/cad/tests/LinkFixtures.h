#pragma once
// Helpers of the link-line tests: boxes with reference points, link lines
// added and attached the way the editing code does it, and checks of routes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "desktop/components/cad/LinkShapes.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/tests/ProbeShapes.h"

namespace desktop::components::cad::test {

// A probe box (drawing units) with reference points.
inline TProbeBox* AddBoxWithRefs(TMyCAD& cad, float x, float y, float w, float h, TArrMyPoint refs)
{
    TProbeBox* box = AddBox(cad, x, y, w, h);
    box->SetRefPoints(std::move(refs));
    return box;
}

// A link line of the style with the nodes (drawing units), added to the surface.
inline TMyLinkLine* AddLink(TMyCAD& cad, TArrMyPoint nodes,
                            TLinkLineDrawStyle style = TLinkLineDrawStyle::lldsHV)
{
    auto line = std::make_unique<TMyLinkLine>(cad);
    line->SetNodes(std::move(nodes));
    line->SetCenter(line->ComputeCenter());
    TMyLinkLine* added = AddToSurface(cad, std::move(line));
    // Written after the line is in the surface: lldsHV to lldsFree keeps the ends only.
    if (added && style != added->LinkLineDrawStyle()) {
        const TArrMyPoint kept = added->Nodes();
        added->SetLinkLineDrawStyle(style);
        added->SetNodes(kept);
    }
    return added;
}

// Attaches the end of the line to reference point ref of the shape, as a
// drag that ends on it does.
inline void Attach(TMyCAD& cad, TMyLinkLine& line, TLinkEnd end, const TMyShape& shape, int ref)
{
    TMyPoint p = shape.ScreenRefPoint(ref);
    cad.AttachLinkEnd(line, end, p);
}

// Every segment of the line runs horizontally or vertically.
inline void ExpectAxisParallel(const TMyLinkLine& line)
{
    for (int i = 0; i + 1 < line.NodeCount(); ++i) {
        const TMyPoint a = line.Node(i);
        const TMyPoint b = line.Node(i + 1);
        EXPECT_TRUE(a.X == b.X || a.Y == b.Y) << "segment " << i << " (" << a.X << "," << a.Y << ")-(" << b.X << ","
                                              << b.Y << ")";
    }
}

// The nodes as text, for comparing whole routes with readable failures.
inline std::string NodesText(const TArrMyPoint& nodes)
{
    QString text;
    for (const TMyPoint& p : nodes)
        text += QStringLiteral("(%1,%2)").arg(p.X).arg(p.Y);
    return text.toStdString();
}

}  // namespace desktop::components::cad::test
