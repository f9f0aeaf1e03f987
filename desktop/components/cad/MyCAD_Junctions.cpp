// TMyCAD: link lines meeting at junctions. A new link line that ends on a
// segment of another splits it there; a junction placed on a segment joins
// the line's two parts. The point where they meet is kept in drawing units,
// so the same drawing results at every zoom.
#include <memory>
#include <utility>

#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/LinkShapes.h"
#include "desktop/components/cad/MyCAD.h"

namespace desktop::components::cad {

namespace {

const QString kActAdd = QStringLiteral("ACT_ADD");
const QString kActChange = QStringLiteral("ACT_CHANGE");

// The line's nodes 0 .. j followed by P.
TArrMyPoint NearPart(const TMyLinkLine& line, int j, TMyPoint p)
{
    TArrMyPoint nodes(line.Nodes().begin(), line.Nodes().begin() + j + 1);
    nodes.push_back(p);
    return nodes;
}

// P followed by the line's nodes j + 1 .. last.
TArrMyPoint FarPart(const TMyLinkLine& line, int j, TMyPoint p)
{
    TArrMyPoint nodes = {p};
    nodes.insert(nodes.end(), line.Nodes().begin() + j + 1, line.Nodes().end());
    return nodes;
}

}  // namespace

TMyLinkLine* TMyCAD::AddLinkLine(TArrMyPoint nodes)
{
    auto line = std::make_unique<TMyLinkLine>(*this);
    line->SetNodes(std::move(nodes));
    line->SetCenter(line->ComputeCenter());
    TMyLinkLine* raw = line.get();
    PrepareNewShape(*raw);
    return AddShape(std::move(line)) ? raw : nullptr;
}

bool TMyCAD::SplitLinkLineAtJunction(TMyLinkLine& newLine, TMyPoint p, int segmentIndex, TMyLinkLine& oldLine)
{
    const int j = segmentIndex;
    if (j < 0 || j + 1 >= oldLine.NodeCount())
        return false;
    RecordUndo({&oldLine}, kActChange);
    const auto z = static_cast<float>(zoom_);
    const TMyPoint at{p.X / z, p.Y / z};

    // The far part of the old line, with the old line's end.
    TMyLinkLine* far = AddLinkLine(FarPart(oldLine, j, at));
    if (!far)
        return false;
    SetLinkEnd(*far, TLinkEnd::End, oldLine.EndShape(), oldLine.EndRefIndex());
    RecordUndo({far}, kActAdd);

    auto placed = std::make_unique<TMyLineLinkLine>(*this);
    placed->AddPoint(PointOf(p));
    placed->SetCenter(placed->ComputeCenter());
    PrepareNewShape(*placed);
    TMyLineLinkLine* junction = placed.get();
    if (!AddShape(std::move(placed)))
        return false;
    SetLinkEnd(*far, TLinkEnd::Start, junction, 0);
    RecordUndo({junction}, kActAdd);

    // The old line ends at the junction, and so does the new one.
    oldLine.SetNodes(NearPart(oldLine, j, at));
    oldLine.SetCenter(oldLine.ComputeCenter());
    SetLinkEnd(oldLine, TLinkEnd::End, junction, 0);
    SetLinkEnd(newLine, TLinkEnd::End, junction, 0);
    RecordUndo({&newLine}, kActAdd);
    return true;
}

bool TMyCAD::JoinLinkLineToJunction(TMyPoint p, TMyLinkLine& line, TMyLineLinkLine& junction, int segmentIndex)
{
    const int j = segmentIndex;
    if (j < 0 || j + 1 >= line.NodeCount())
        return false;
    RecordUndo({&line}, kActChange);
    TMyLinkLine* far = AddLinkLine(FarPart(line, j, p));
    if (!far)
        return false;
    SetLinkEnd(*far, TLinkEnd::Start, &junction, 0);
    SetLinkEnd(*far, TLinkEnd::End, line.EndShape(), line.EndRefIndex());
    RecordUndo({far}, kActAdd);

    line.SetNodes(NearPart(line, j, p));
    line.SetCenter(line.ComputeCenter());
    SetLinkEnd(line, TLinkEnd::End, &junction, 0);
    return true;
}

}  // namespace desktop::components::cad
