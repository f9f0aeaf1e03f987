// TMyCAD: the shape array, groups, layers, the selection and hit tests.
#include <algorithm>
#include <functional>
#include <utility>

#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/LineShapes.h"
#include "desktop/components/cad/LinkShapes.h"
#include "desktop/components/cad/MyCAD.h"
#include "platform/vcl/Dialogs.h"

namespace desktop::components::cad {

namespace {

using Factory = std::unique_ptr<TMyShape> (*)(TMyCAD&);

// Builds a T bound to the given TMyCAD. Each instantiation is a plain function, so kShapeClasses
// can hold it as a Factory pointer.
template <class T>
std::unique_ptr<TMyShape> Make(TMyCAD& cad)
{
    return std::make_unique<T>(cad);
}

// The shape classes by the names drawing files store, in the order they are tried.
const std::pair<const char*, Factory> kShapeClasses[] = {
    {"TMyRectangle", &Make<TMyRectangle>}, {"TMyLinkPoint", &Make<TMyLinkPoint>},
    {"TMyLineLinkLine", &Make<TMyLineLinkLine>}, {"TMyEllipse", &Make<TMyEllipse>},
    {"TMyLine", &Make<TMyLine>}, {"TMyRuleLine", &Make<TMyRuleLine>},
    {"TMyPolyLine", &Make<TMyPolyLine>}, {"TMyPolygon", &Make<TMyPolygon>},
    {"TMyPolyBezier", &Make<TMyPolyBezier>}, {"TMyText", &Make<TMyText>},
    {"TMyImage", &Make<TMyImage>}, {"TMyElliArc", &Make<TMyElliArc>},
    {"TMyLinkLine", &Make<TMyLinkLine>}, {"TMyCombine", &Make<TMyCombine>},
    {"TMyGroup", &Make<TMyGroup>},
};

// Without a layer a shape has nowhere to go: the caller is told and the
// shape is not stored.
bool RefuseWithoutLayer()
{
    // The dialog appears before false is returned, so each refused AddShape or PutShape call shows
    // it once, and the shape passed in is destroyed when the call returns.
    platform::vcl::MessageBox("Error!There is no Layer!", "", platform::vcl::Buttons::Ok, platform::vcl::Icon::Error);
    return false;
}

}  // namespace

// Returns null for any index outside the array instead of failing. Callers can therefore pass a
// stored index such as -1 ("no parent") straight in.
TMyShape* TMyCAD::GetShape(int index) const
{
    if (index < 0 || index >= ShapeCount())
        return nullptr;
    return shapes_[static_cast<size_t>(index)].get();
}

int TMyCAD::IndexOfShapeId(int id) const
{
    // Scans from the end and returns the shape's own stored ArrayIndex, not i. The two agree only
    // while AddShape, PutShape and RemoveShapeAt keep ArrayIndex in step. If ids repeat, the last
    // match in the array wins; with no match the result is -1.
    for (int i = ShapeCount() - 1; i >= 0; --i) {
        if (shapes_[static_cast<size_t>(i)]->ShapeId() == id)
            return shapes_[static_cast<size_t>(i)]->ArrayIndex();
    }
    return -1;
}

TMyShape* TMyCAD::TopGroupOf(TMyShape* shape) const
{
    if (!shape)
        return nullptr;
    // A parent chain is never longer than the array; a longer one loops.
    for (int steps = 0; steps <= ShapeCount(); ++steps) {
        TMyShape* parent = GetShape(shape->ParentIndex());
        // The climb ends at the current shape on a negative parent index, an out-of-range parent
        // or a shape naming itself as parent. A null shape gives null.
        if (shape->ParentIndex() < 0 || !parent || parent == shape)
            break;
        shape = parent;
    }
    return shape;
}

// Matches className exactly against kShapeClasses and builds a fresh default shape bound to acad,
// or to this canvas when acad is null. An unknown name gives null. The caller copies state in
// afterwards, as Snapshot does with Assign.
std::unique_ptr<TMyShape> TMyCAD::CreateShapeByClassName(const QString& className, TMyCAD* acad)
{
    TMyCAD& owner = acad ? *acad : *this;
    for (const auto& [name, make] : kShapeClasses) {
        if (className == QLatin1String(name))
            return make(owner);
    }
    return nullptr;
}

// Maps a drawing tool to a new, empty shape of the matching class. The selecting, rotating,
// closing and point-editing tools make nothing and give null. TMyCombine and TMyGroup have no tool
// here and come only from a class name.
std::unique_ptr<TMyShape> TMyCAD::CreateShapeForTool(TDrawTool tool)
{
    switch (tool) {
    case TDrawTool::SpLinkLine: return std::make_unique<TMyLinkLine>(*this);
    case TDrawTool::SpLine: return std::make_unique<TMyLine>(*this);
    case TDrawTool::SpRuleLine: return std::make_unique<TMyRuleLine>(*this);
    case TDrawTool::SpPolyLine: return std::make_unique<TMyPolyLine>(*this);
    case TDrawTool::SpRectangle: return std::make_unique<TMyRectangle>(*this);
    case TDrawTool::SpLinkPoint: return std::make_unique<TMyLinkPoint>(*this);
    case TDrawTool::SpLineLinkLine: return std::make_unique<TMyLineLinkLine>(*this);
    case TDrawTool::SpEllipse: return std::make_unique<TMyEllipse>(*this);
    case TDrawTool::SpText: return std::make_unique<TMyText>(*this);
    case TDrawTool::SpImage: return std::make_unique<TMyImage>(*this);
    case TDrawTool::SpPolygon: return std::make_unique<TMyPolygon>(*this);
    case TDrawTool::SpPolyBezier: return std::make_unique<TMyPolyBezier>(*this);
    case TDrawTool::SpElliArc: return std::make_unique<TMyElliArc>(*this);
    case TDrawTool::SpSelecting:
    case TDrawTool::SpRotateSelecting:
    case TDrawTool::SpClose:
    case TDrawTool::SpPolylinePolygonPointRemoving:
    case TDrawTool::SpPolylinePolygonPointAdding: break;
    }
    return nullptr;
}

// Stamps the id and name the new shape will take from nextShapeId_ without advancing it; AddShape
// or PutShape advance it. With nextShapeId_ at 7 the shape becomes id 7, named Shape7, and its
// ArrayIndex is the next free slot.
void TMyCAD::PrepareNewShape(TMyShape& shape) const
{
    shape.SetShapeId(nextShapeId_);
    shape.SetArrayIndex(ShapeCount());
    shape.SetName(QStringLiteral("Shape") + QString::number(nextShapeId_));
}

// Takes ownership and appends. keepLayer keeps a layer id the shape already carries, otherwise the
// shape goes onto the current layer. keepCounter leaves nextShapeId_ as it is. Null or an empty
// layer list fails.
bool TMyCAD::AddShape(std::unique_ptr<TMyShape> shape, bool keepLayer, bool keepCounter)
{
    if (!shape)
        return false;
    if (layers_.empty())
        return RefuseWithoutLayer();
    if (!keepLayer)
        shape->SetLayerId(currentLayerId_);
    shape->SetArrayIndex(ShapeCount());
    shapes_.push_back(std::move(shape));
    // Any change to the array makes the hit index stale.
    InvalidateHitIndex();
    if (!keepCounter)
        ++nextShapeId_;
    return true;
}

// An index equal to ShapeCount appends, and a lower one replaces the shape there. Other shapes'
// parent, member and link indexes to that slot now resolve to the newcomer.
bool TMyCAD::PutShape(int index, std::unique_ptr<TMyShape> shape, bool keepCounter)
{
    if (!shape)
        return false;
    if (layers_.empty())
        return RefuseWithoutLayer();
    if (index < 0 || index > ShapeCount())
        return false;
    shape->SetArrayIndex(index);
    if (index == ShapeCount()) {
        shapes_.push_back(std::move(shape));
    } else {
        // The assignment below destroys the old shape, so the selection, hot reference point and
        // edited-shape pointers to it are dropped first.
        TMyShape* old = shapes_[static_cast<size_t>(index)].get();
        std::erase(selection_, old);
        if (hotRefPoint_.Shape == old)
            ForgetHotRefPoint();
        ForgetEditedShape(old);
        shapes_[static_cast<size_t>(index)] = std::move(shape);
    }
    InvalidateHitIndex();
    if (!keepCounter)
        ++nextShapeId_;
    return true;
}

// Collects shape and every member reachable through Members, depth first. With membersFirst, each
// member precedes its group; otherwise each group precedes its members. A null shape gives an
// empty list.
std::vector<TMyShape*> TMyCAD::Tree(TMyShape* shape, bool membersFirst) const
{
    std::vector<TMyShape*> out;
    std::vector<char> seen(shapes_.size(), 0);
    // A std::function, so the lambda can call itself.
    std::function<void(TMyShape*)> visit = [&](TMyShape* s) {
        if (!membersFirst)
            out.push_back(s);
        // Reading through a const reference selects the const Members, which, unlike the non-const
        // one, does not invalidate the hit index on every visit.
        for (int index : std::as_const(*s).Members()) {
            TMyShape* member = GetShape(index);
            // seen keeps a member reached twice, or through a cycle, from being visited again.
            // Out-of-range member indexes are skipped.
            if (!member || seen[static_cast<size_t>(index)])
                continue;
            seen[static_cast<size_t>(index)] = 1;
            visit(member);
        }
        if (membersFirst)
            out.push_back(s);
    };
    if (shape) {
        // The root is marked only when it really sits at its ArrayIndex, so a member list naming
        // the root does not visit it a second time.
        if (GetShape(shape->ArrayIndex()) == shape)
            seen[static_cast<size_t>(shape->ArrayIndex())] = 1;
        visit(shape);
    }
    return out;
}

// Cuts the link ties of the shape at index in both directions. Link lines attached to it lose that
// end, with shape and reference point set to -1. If the shape is itself a link line, the shapes at
// its ends drop it from their LinkLines. This must run while indexes are still current.
void TMyCAD::DetachLinks(int index)
{
    TMyShape* shape = GetShape(index);
    if (!shape)
        return;
    for (int lineIndex : shape->LinkLines()) {
        auto* line = dynamic_cast<TMyLinkLine*>(GetShape(lineIndex));
        if (!line)
            continue;
        if (line->StartShapeIndex() == index) {
            line->SetStartShapeIndex(-1);
            line->SetStartRefIndex(-1);
        }
        if (line->EndShapeIndex() == index) {
            line->SetEndShapeIndex(-1);
            line->SetEndRefIndex(-1);
        }
    }
    if (auto* line = dynamic_cast<TMyLinkLine*>(shape)) {
        if (TMyShape* start = line->StartShape())
            start->RemoveLinkLine(index);
        if (TMyShape* end = line->EndShape())
            end->RemoveLinkLine(index);
    }
}

namespace {

// An index list after the shape at b left the array: entries naming it go,
// entries above it drop by one.
void DropIndex(TMyShapeNo& list, int b)
{
    std::erase(list, b);
    // Entries above b shift down: with b = 2, {1, 2, 4} becomes {1, 4}, then {1, 3}.
    for (int& index : list) {
        if (index > b)
            --index;
    }
}

// A link line end after the shape at b left the array.
void DropEnd(int index, int b, const std::function<void(int)>& setShape, const std::function<void(int)>& setRef)
{
    // An end on the removed shape is cut off entirely. An end above it follows the shift and keeps
    // its reference point index.
    if (index == b) {
        setShape(-1);
        setRef(-1);
    } else if (index > b) {
        setShape(index - 1);
    }
}

}  // namespace

// Removes the shape at b and renumbers everything that points into the array: parent indexes,
// member and link-line lists, and link-line ends. b must be a valid index here.
void TMyCAD::RemoveShapeAt(int b)
{
    for (const auto& shape : shapes_) {
        // A survivor whose group is gone becomes a top-level shape.
        if (shape->ParentIndex() == b)
            shape->SetParentIndex(-1);
        else if (shape->ParentIndex() > b)
            shape->SetParentIndex(shape->ParentIndex() - 1);
        DropIndex(shape->Members(), b);
        DropIndex(shape->LinkLines(), b);
        if (auto* line = dynamic_cast<TMyLinkLine*>(shape.get())) {
            DropEnd(
                line->StartShapeIndex(), b, [line](int i) { line->SetStartShapeIndex(i); },
                [line](int i) { line->SetStartRefIndex(i); });
            DropEnd(
                line->EndShapeIndex(), b, [line](int i) { line->SetEndShapeIndex(i); },
                [line](int i) { line->SetEndRefIndex(i); });
        }
    }
    // Pointers to the removed shape are dropped before erase destroys it.
    TMyShape* removed = shapes_[static_cast<size_t>(b)].get();
    std::erase(selection_, removed);
    if (hotRefPoint_.Shape == removed)
        ForgetHotRefPoint();
    ForgetEditedShape(removed);
    shapes_.erase(shapes_.begin() + b);
    // Later shapes slide down one slot, so their stored ArrayIndex is rewritten to match.
    for (int i = b; i < ShapeCount(); ++i)
        shapes_[static_cast<size_t>(i)]->SetArrayIndex(i);
    InvalidateHitIndex();
}

// A locked top shape refuses the whole delete and returns false. The signal and the undo snapshot
// come first, while the tree is still whole.
bool TMyCAD::DeleteShapeById(int id, bool recordUndo)
{
    TMyShape* shape = GetShape(IndexOfShapeId(id));
    if (!shape || shape->Locked())
        return false;
    emit OnShapeDeleted(shape);
    if (recordUndo)
        RecordUndo({shape}, QStringLiteral("ACT_DELETE"));

    // Members before their group; a locked one stays in the array.
    std::vector<int> ids;
    // Ids, not indexes, are gathered, because each RemoveShapeAt shifts the indexes of the shapes
    // after it.
    for (TMyShape* s : Tree(shape)) {
        if (s->Locked())
            continue;
        DetachLinks(s->ArrayIndex());
        ids.push_back(s->ShapeId());
    }
    for (int doomed : ids) {
        // A fresh lookup gives each shape's index after the earlier removals; -1 means it is
        // already gone.
        const int b = IndexOfShapeId(doomed);
        if (b >= 0)
            RemoveShapeAt(b);
    }
    // The selection and any shape being created may point at removed shapes, so both are reset.
    EmptySelection();
    DiscardCreatingShape();
    return true;
}

// Drops every shape and every pointer into them, and restarts shape ids at 0. Layers and the undo
// history are kept.
void TMyCAD::Clear()
{
    EmptySelection();
    ForgetHotRefPoint();
    DiscardCreatingShape();
    hoveredShape_ = nullptr;
    shapes_.clear();
    InvalidateHitIndex();
    nextShapeId_ = 0;
    Repaint();
}

void TMyCAD::SetShapeLocked(TMyShape& shape, bool value)
{
    // Sets the raw locked field on the shape and on all its members, so a group locks as a whole.
    for (TMyShape* s : Tree(&shape))
        s->SetLockedField(value);
}

// Flips a shape and its unlocked members, skipping link lines. A link line passed in directly is
// ignored without recording an undo step.
void TMyCAD::FlipTree(TMyShape* shape, bool horz)
{
    if (!shape || dynamic_cast<TMyLinkLine*>(shape))
        return;
    RecordUndo({shape}, QStringLiteral("ACT_CHANGE"));
    std::vector<TMyShape*> flipped;
    for (TMyShape* s : Tree(shape)) {
        if (s->Locked() || dynamic_cast<TMyLinkLine*>(s))
            continue;
        if (horz)
            s->FlipHorz();
        else
            s->FlipVert();
        flipped.push_back(s);
    }
    // The attached link lines follow the shapes where they now are.
    RerouteLinkLines(flipped);
}

void TMyCAD::FlipShapeHorz(TMyShape* shape) { FlipTree(shape, true); }

void TMyCAD::FlipShapeVert(TMyShape* shape) { FlipTree(shape, false); }

void TMyCAD::RotateWithMembers(TMyShape& shape, TMyPoint centre, double angle)
{
    // The shape and each unlocked member turn about one shared centre, groups before their
    // members. Locked shapes keep their place.
    for (TMyShape* s : Tree(&shape, false)) {
        if (!s->Locked())
            s->Rotate(centre, angle);
    }
}

// ---- Layers

int TMyCAD::AddLayer(const QString& name, bool visible)
{
    // A duplicate name is refused with -1.
    for (const LayerRec& layer : layers_) {
        if (layer.Name == name)
            return -1;
    }
    // Layer lookups work on bytes: ids stay below 256.
    if (LayerCount() >= kMaxLayers || nextLayerId_ > 255)
        return -1;
    // The new layer becomes current, so shapes added next land on it. Ids are never reused until
    // DeleteAllLayers resets the counter.
    const int id = nextLayerId_;
    layers_.push_back({name, id, visible});
    currentLayerId_ = id;
    emit OnNewLayer(id, name, visible);
    ++nextLayerId_;
    return id;
}

bool TMyCAD::DeleteLayer(int layerId)
{
    // The selection and any shape being created are reset even when the layer id turns out
    // unknown.
    EmptySelection();
    DiscardCreatingShape();
    const int index = LayerIndexOf(layerId);
    if (index < 0)
        return false;
    // Only top-level shapes are gathered; members go with their groups. Each deletion records an
    // undo step.
    std::vector<int> ids;
    for (const auto& shape : shapes_) {
        if (!shape->IsMember() && shape->LayerId() == layerId)
            ids.push_back(shape->ShapeId());
    }
    for (int id : ids)
        DeleteShapeById(id, true);
    // A locked shape survives its deletion; its layer stays with it.
    const bool holdsShapes =
        std::any_of(shapes_.begin(), shapes_.end(), [layerId](const auto& s) { return s->LayerId() == layerId; });
    if (holdsShapes) {
        Repaint();
        return false;
    }
    // Copied before erase, so the signal can carry the removed layer's values. Afterwards the
    // first remaining layer becomes current, or -1 when none remain.
    const LayerRec removed = layers_[static_cast<size_t>(index)];
    layers_.erase(layers_.begin() + index);
    emit OnDeleteLayer(removed.Id, removed.Name, removed.Visible);
    currentLayerId_ = layers_.empty() ? -1 : layers_.front().Id;
    Repaint();
    return true;
}

bool TMyCAD::DeleteAllLayers()
{
    // Ids are copied first because DeleteLayer erases from layers_. The layer counter restarts at
    // 0 only when every layer went.
    std::vector<int> ids;
    for (const LayerRec& layer : layers_)
        ids.push_back(layer.Id);
    for (int id : ids)
        DeleteLayer(id);
    if (!layers_.empty())
        return false;
    currentLayerId_ = -1;
    nextLayerId_ = 0;
    return true;
}

int TMyCAD::LayerIndexOf(int layerId) const
{
    // A negative id is never a layer. The scan runs from the end.
    if (layerId < 0)
        return -1;
    for (int i = LayerCount() - 1; i >= 0; --i) {
        if (layers_[static_cast<size_t>(i)].Id == layerId)
            return i;
    }
    return -1;
}

bool TMyCAD::LayerVisible(int layerId) const
{
    // An unknown layer id counts as hidden.
    for (const LayerRec& layer : layers_) {
        if (layer.Id == layerId)
            return layer.Visible;
    }
    return false;
}

// ---- Selection

int TMyCAD::SelectionIndexOf(const TMyShape* shape) const
{
    // Matches by pointer identity; -1 when the shape is not selected.
    for (int i = SelectionCount() - 1; i >= 0; --i) {
        if (selection_[static_cast<size_t>(i)] == shape)
            return i;
    }
    return -1;
}

void TMyCAD::AddToSelection(TMyShape* shape)
{
    // Selects the outermost group rather than the shape clicked, and never twice. Null is ignored.
    TMyShape* top = TopGroupOf(shape);
    if (top && SelectionIndexOf(top) < 0)
        selection_.push_back(top);
}

void TMyCAD::DeselectAll()
{
    EmptySelection();
    Repaint();
}

// ---- Hit tests and bounds

bool TMyCAD::ShapeHit(TCanvas& canvas, TMyShape* shape, QPoint p)
{
    // A hidden shape never hits. A hit on a direct member counts as a hit on this shape; members
    // further down are not tested here.
    if (!shape || !shape->Visible())
        return false;
    // The extent test is cheap and never turns a hit away: a shape is only
    // hit inside its extent.
    if (shape->ExtentContains(p, zoom_) && shape->ContainsPoint(canvas, p))
        return true;
    for (int index : std::as_const(*shape).Members()) {
        TMyShape* member = GetShape(index);
        // Members naming the shape itself are skipped.
        if (member && member != shape && member->ExtentContains(p, zoom_) && member->ContainsPoint(canvas, p))
            return true;
    }
    return false;
}

bool TMyCAD::ShapeInsideRect(QPoint a, QPoint b, TMyShape* shape) const
{
    // Compares the outermost group's node bounds, scaled by zoom, with the rectangle spanned by a
    // and b in either order. Strict comparisons count a shape touching an edge as outside.
    // Example: at zoom 2, bounds 10..20 across, and x values 15 and 45, 20 > 15 and 40 < 45 pass.
    TMyShape* top = TopGroupOf(shape);
    if (!top)
        return false;
    const TMyRect& n = top->NodeBounds();
    const double z = zoom_;
    return n.Left * z > std::min(a.x(), b.x()) && n.Right * z < std::max(a.x(), b.x()) &&
           n.Top * z > std::min(a.y(), b.y()) && n.Bottom * z < std::max(a.y(), b.y());
}

// Union of the node bounds of the non-null shapes that have nodes, in shape units. With none, the
// default TMyRect comes back.
TMyRect TMyCAD::BoundsOfShapes(const std::vector<TMyShape*>& shapes) const
{
    TMyRect r;
    bool any = false;
    for (const TMyShape* shape : shapes) {
        if (!shape || shape->NodeCount() == 0)
            continue;
        const TMyRect& b = shape->NodeBounds();
        if (!any) {
            r = b;
            any = true;
            continue;
        }
        r = {std::min(r.Left, b.Left), std::min(r.Top, b.Top), std::max(r.Right, b.Right),
             std::max(r.Bottom, b.Bottom)};
    }
    return r;
}

TMyRect TMyCAD::ScreenBoundsOfShapes(const std::vector<TMyShape*>& shapes) const
{
    // The same union times the zoom. Unlike Extent, it ignores pen width and captions.
    const TMyRect r = BoundsOfShapes(shapes);
    const auto z = static_cast<float>(zoom_);
    return {r.Left * z, r.Top * z, r.Right * z, r.Bottom * z};
}

void TMyCAD::ForEachShapeNear(QPoint p, const std::function<bool(TMyShape*)>& visit)
{
    // Walks the hit index from its end and calls visit for each shape whose screen extent contains
    // p. It stops as soon as visit returns false.
    const std::vector<TreeEntry>& index = HitIndex();
    for (auto entry = index.rbegin(); entry != index.rend(); ++entry) {
        const TMyRect& e = entry->Extent;
        if (p.x() < e.Left || p.x() > e.Right || p.y() < e.Top || p.y() > e.Bottom)
            continue;
        TMyShape* shape = GetShape(entry->Index);
        if (shape && !visit(shape))
            return;
    }
}

QPoint TMyCAD::ToReportedPoint(QPoint p) const
{
    // Mirrors a widget point by axis mode: Mode1 flips y, Mode2 flips both, Mode3 flips x, and
    // Mode0 leaves it. In a view 400 high, Mode1 turns (10, 30) into (10, 370).
    switch (xyMode_) {
    case TXYMode::Mode1: return {p.x(), height() - p.y()};
    case TXYMode::Mode2: return {width() - p.x(), height() - p.y()};
    case TXYMode::Mode3: return {width() - p.x(), p.y()};
    case TXYMode::Mode0: break;
    }
    return p;
}

}  // namespace desktop::components::cad
