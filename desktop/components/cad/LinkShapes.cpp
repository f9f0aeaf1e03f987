#include "desktop/components/cad/LinkShapes.h"

#include "desktop/components/cad/MyCAD.h"

namespace desktop::components::cad {

TMyLinkLine::TMyLinkLine(TMyCAD& cad) : TMyLine(cad), drawStyle_(cad.LinkLineDrawStyle()) {}

void TMyLinkLine::Assign(const TMyShape& source)
{
    TMyLine::Assign(source);
    const auto* line = dynamic_cast<const TMyLinkLine*>(&source);
    if (!line || line == this)
        return;
    startShapeIndex_ = line->startShapeIndex_;
    startRefIndex_ = line->startRefIndex_;
    endShapeIndex_ = line->endShapeIndex_;
    endRefIndex_ = line->endRefIndex_;
    drawStyle_ = line->drawStyle_;
}

TMyShape* TMyLinkLine::StartShape() const
{
    return startShapeIndex_ == -1 ? nullptr : SurfaceOf().GetShape(startShapeIndex_);
}

TMyShape* TMyLinkLine::EndShape() const
{
    return endShapeIndex_ == -1 ? nullptr : SurfaceOf().GetShape(endShapeIndex_);
}

}  // namespace desktop::components::cad
