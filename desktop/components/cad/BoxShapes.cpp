#include "desktop/components/cad/BoxShapes.h"

#include "desktop/components/cad/Geometry.h"

namespace desktop::components::cad {

TMyPoint TMyRectangle::GetCenter() const
{
    if (NodeCount() >= 4) {
        if (const auto crossing = LineIntersection(Node(0), Node(2), Node(1), Node(3)))
            return *crossing;
    }
    return ComputeCenter();
}

TMyPoint TMyRectangle::GetScreenCenter() const { return ToScreen(GetCenter()); }

}  // namespace desktop::components::cad
