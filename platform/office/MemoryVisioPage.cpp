/*
 * Keeps a page's shapes in memory. Every shape lives in byId_, while top_ holds the ids of
 * top-level shapes in drawing order, and a group lists its members by id. Lookups by name and glue
 * go through Indexed, which rebuilds its cache only when indexedAt_ no longer equals changes_;
 * mutations call Touch before the index is next read. User actions go through UserAction, which
 * pushes a snapshot for UndoLast and then compares geometry signatures so that each shape whose
 * geometry changed queues the add-on names in its EventXFMod formula. Every public call is written
 * to the shared CallLog first.
 */
#include "platform/office/MemoryVisioShapes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>

#include "platform/office/VisioFormula.h"

namespace platform::office {
namespace {

using visio_formula::NumberText;

// A live view of the page. Each call re-reads page_->shapes(), so it always reflects the current
// top-level order and never sees shapes inside groups.
class MemoryShapes final : public visio::Shapes {
public:
    explicit MemoryShapes(std::shared_ptr<MemoryPage> page) : page_(std::move(page)) {}

    std::shared_ptr<visio::Shape> Item(const std::string& name) override
    {
        // The call is logged before the lookup, so a failing call still appears in the log. With
        // duplicate names, the first one in top_ order wins.
        page_->sharedLog()->Add("Shapes.Item(" + name + ")");
        for (const auto& shape : page_->shapes())
            if (shape->name() == name)
                return shape;
        throw AutomationError("Object name not found.");
    }

    // Indexes start at 1. With three shapes, Item(3) returns shapes[2], and Item(0) or Item(4)
    // throws.
    std::shared_ptr<visio::Shape> Item(int index) override
    {
        page_->sharedLog()->Add("Shapes.Item(" + std::to_string(index) + ")");
        // The vector is copied once so that the bounds check and the element access use the same
        // list.
        const auto shapes = page_->shapes();
        if (index < 1 || index > static_cast<int>(shapes.size()))
            throw AutomationError("Invalid sheet identifier.");
        return shapes[index - 1];
    }

    int Count() override
    {
        page_->sharedLog()->Add("Shapes.Count");
        return static_cast<int>(page_->shapes().size());
    }

private:
    // A shared pointer, so the page stays alive while this view exists.
    std::shared_ptr<MemoryPage> page_;
};

// The size of a picture file in inches at 96 pixels an inch: a Windows
// bitmap's own size, one inch square for other pictures.
std::optional<std::pair<double, double>> PictureSize(const std::string& fileName)
{
    // A file that cannot be opened gives nullopt, which Import turns into an error.
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return std::nullopt;
    unsigned char header[26] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // A short file, or one without the "BM" mark, falls through to the one-inch default.
    if (in.gcount() == sizeof header && header[0] == 'B' && header[1] == 'M') {
        const auto le32 = [&](int at) {
            // The top byte is widened to unsigned before the shift, so it does not shift into the
            // sign bit of int.
            return static_cast<std::int32_t>(header[at] | header[at + 1] << 8 | header[at + 2] << 16 |
                                             static_cast<std::uint32_t>(header[at + 3]) << 24);
        };
        // The width is read at offset 18 and the height at offset 22. abs handles a negative
        // height, for example 192 by -96 pixels becomes 2.0 by 1.0 inches.
        return std::make_pair(std::abs(le32(18)) / 96.0, std::abs(le32(22)) / 96.0);
    }
    return std::make_pair(1.0, 1.0);
}

}  // namespace

MemoryPage::MemoryPage(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}

// Lays out half-inch squares in a row at y = 10, with centres at x = 1, 2, 3 and so on. The name
// is written after Add, replacing the default "Sheet.N" without a UniqueName check, so given
// duplicates stay. Touch runs again because the renaming comes after Add's own Touch.
void MemoryPage::AddNamedShapes(const std::vector<std::string>& shapeNames)
{
    double x = 1;
    for (const auto& name : shapeNames) {
        auto shape = AddBox("rectangle", x - 0.25, 9.75, x + 0.25, 10.25);
        shape->mutableState().name = name;
        x += 1;
    }
    Touch();
}

std::shared_ptr<visio::Shapes> MemoryPage::Shapes()
{
    log_->Add("Page.Shapes");
    // Builds a fresh wrapper on each call. shared_from_this requires the page to be owned by a
    // shared_ptr.
    return std::make_shared<MemoryShapes>(shared_from_this());
}

// Ids come from nextId_ and are never reused. An unnamed shape with id 5 becomes "Sheet.5". The
// shape gets only a weak pointer back, since the page already owns it through byId_. Appending to
// top_ puts the new shape last in drawing order.
std::shared_ptr<MemoryShape> MemoryPage::Add(MemoryShapeState state)
{
    const int id = nextId_++;
    if (state.name.empty())
        state.name = "Sheet." + std::to_string(id);
    auto shape = std::make_shared<MemoryShape>(weak_from_this(), id, std::move(state));
    byId_[id] = shape;
    top_.push_back(id);
    Touch();
    return shape;
}

// The corners may be given in any order. For example, (3,1,1,2) gives PinX 2, PinY 1.5, Width 2
// and Height 1. The LocPin formulas put the local pin at the centre.
std::shared_ptr<MemoryShape> MemoryPage::AddBox(const char* kind, double x1, double y1, double x2, double y2)
{
    MemoryShapeState state;
    state.kind = kind;
    state.cells = {{"PinX", NumberText((x1 + x2) / 2)},
                   {"PinY", NumberText((y1 + y2) / 2)},
                   {"Width", NumberText(std::abs(x2 - x1))},
                   {"Height", NumberText(std::abs(y2 - y1))},
                   {"LocPinX", "Width*0.5"},
                   {"LocPinY", "Height*0.5"},
                   {"Angle", "0"}};
    return Add(std::move(state));
}

std::shared_ptr<visio::Shape> MemoryPage::DrawRectangle(double x1, double y1, double x2, double y2)
{
    log_->Add("Page.DrawRectangle(" + NumberText(x1) + "," + NumberText(y1) + "," + NumberText(x2) + "," +
              NumberText(y2) + ")");
    return AddBox("rectangle", x1, y1, x2, y2);
}

std::shared_ptr<visio::Shape> MemoryPage::DrawOval(double x1, double y1, double x2, double y2)
{
    log_->Add("Page.DrawOval(" + NumberText(x1) + "," + NumberText(y1) + "," + NumberText(x2) + "," +
              NumberText(y2) + ")");
    return AddBox("ellipse", x1, y1, x2, y2);
}

// A one-dimensional shape stores only its ends, because its pin, width and angle are computed from
// them when read. The geometry row runs along the local x axis, from (0,0) to (Width,0).
std::shared_ptr<visio::Shape> MemoryPage::DrawLine(double x1, double y1, double x2, double y2)
{
    log_->Add("Page.DrawLine(" + NumberText(x1) + "," + NumberText(y1) + "," + NumberText(x2) + "," +
              NumberText(y2) + ")");
    MemoryShapeState state;
    state.kind = "line";
    state.oneD = true;
    state.cells = {{"BeginX", NumberText(x1)},  {"BeginY", NumberText(y1)},  {"EndX", NumberText(x2)},
                   {"EndY", NumberText(y2)},    {"LocPinX", "Width*0.5"},    {"LocPinY", "Height*0.5"},
                   {"Geometry1.X1", "Width*0"}, {"Geometry1.Y1", "Height*0"}, {"Geometry1.X2", "Width*1"},
                   {"Geometry1.Y2", "Height*0"}};
    return Add(std::move(state));
}

std::shared_ptr<visio::Shape> MemoryPage::DrawPolyline(const std::vector<double>& xy, int flags)
{
    std::string call = "Page.DrawPolyline(";
    for (std::size_t i = 0; i < xy.size(); ++i)
        call += (i ? "," : "") + NumberText(xy[i]);
    // The call is logged before validation, so rejected calls are still recorded. flags is only
    // logged.
    log_->Add(call + ";" + std::to_string(flags) + ")");
    // Requires at least two points and an even count of coordinates.
    if (xy.size() < 4 || xy.size() % 2 != 0)
        throw AutomationError("Invalid parameter.");
    // For example, {0,0, 2,1, 1,3} gives a box from x 0 to 2 and from y 0 to 3. The raw points are
    // kept on the shape.
    double minX = xy[0], maxX = xy[0], minY = xy[1], maxY = xy[1];
    for (std::size_t i = 0; i < xy.size(); i += 2) {
        minX = std::min(minX, xy[i]);
        maxX = std::max(maxX, xy[i]);
        minY = std::min(minY, xy[i + 1]);
        maxY = std::max(maxY, xy[i + 1]);
    }
    auto shape = AddBox("polyline", minX, minY, maxX, maxY);
    shape->mutableState().points = xy;
    return shape;
}

std::shared_ptr<visio::Shape> MemoryPage::Import(const std::string& fileName)
{
    log_->Add("Page.Import(" + fileName + ")");
    const auto size = PictureSize(fileName);
    if (!size)
        throw AutomationError("File not found.");
    // Centres the picture at (4.25, 5.5). A 192 by 96 pixel bitmap spans x 3.25 to 5.25 and y 5.0
    // to 6.0. An unknown format is still imported as a one-inch square.
    auto shape = AddBox("picture", 4.25 - size->first / 2, 5.5 - size->second / 2, 4.25 + size->first / 2,
                        5.5 + size->second / 2);
    shape->mutableState().type = visio::visTypeForeignObject;
    return shape;
}

// Returns top-level shapes only, in top_ order.
std::vector<std::shared_ptr<MemoryShape>> MemoryPage::shapes() const
{
    std::vector<std::shared_ptr<MemoryShape>> list;
    for (const int id : top_)
        list.push_back(byId_.at(id));
    return list;
}

// Walks depth first, putting each group before its members. byName uses emplace, so a duplicate
// name resolves to the shape reached first.
const MemoryPage::Index& MemoryPage::Indexed() const
{
    if (indexedAt_ == changes_)
        return index_;
    index_ = Index{};
    std::function<void(int)> add = [&](int id) {
        const auto& shape = byId_.at(id);
        index_.all.push_back(id);
        index_.byName.emplace(shape->name(), id);
        for (const int member : shape->state().members)
            add(member);
    };
    for (const int id : top_)
        add(id);
    // Names are known from here on; the glues are read with them.
    indexedAt_ = changes_;
    for (const int id : index_.all) {
        const auto& shape = *byId_.at(id);
        for (const int part : {visio::visBegin, visio::visEnd})
            if (const auto target = GluedTo(shape, part))
                index_.gluesTo[target->id()].emplace_back(id, part);
    }
    return index_;
}

// Includes group members, in the same depth-first order as the index.
std::vector<std::shared_ptr<MemoryShape>> MemoryPage::allShapes() const
{
    std::vector<std::shared_ptr<MemoryShape>> list;
    for (const int id : Indexed().all)
        list.push_back(byId_.at(id));
    return list;
}

// Returns nullptr for an unknown name.
std::shared_ptr<MemoryShape> MemoryPage::Find(const std::string& name) const
{
    const auto& byName = Indexed().byName;
    const auto found = byName.find(name);
    return found == byName.end() ? nullptr : byId_.at(found->second);
}

// Only the X cell of the end is inspected. The end counts as glued only if its formula names a
// shape that exists and that shape has the named connection row; otherwise the result is nullptr.
std::shared_ptr<MemoryShape> MemoryPage::GluedTo(const MemoryShape& connector, int part) const
{
    const MemoryShapeState& s = connector.state();
    if (!s.oneD)
        return nullptr;
    const auto cell = s.cells.find(part == visio::visBegin ? "BeginX" : "EndX");
    if (cell == s.cells.end())
        return nullptr;
    const auto glue = visio_formula::GlueTargetOf(cell->second);
    if (!glue)
        return nullptr;
    auto target = Find(glue->shape);
    // A row starting with a digit is numbered, so "1" becomes "Connections.X1". A named row such
    // as "Center" becomes "Connections.Center.X".
    const bool numbered = !glue->row.empty() && std::isdigit(static_cast<unsigned char>(glue->row[0]));
    const std::string row = numbered ? "Connections.X" + glue->row : "Connections." + glue->row + ".X";
    if (!target || !HasCell(target->state(), row))
        return nullptr;
    return target;
}

std::vector<std::pair<int, int>> MemoryPage::GluesTo(int id) const
{
    const auto& glues = Indexed().gluesTo;
    const auto found = glues.find(id);
    // Returns a copy, which is empty when nothing is glued to the shape.
    return found == glues.end() ? std::vector<std::pair<int, int>>{} : found->second;
}

// Returns nullptr for an unknown id, unlike byId_.at, which throws.
std::shared_ptr<MemoryShape> MemoryPage::ById(int id) const
{
    const auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : found->second;
}

// Matches by address across all shapes, including group members.
bool MemoryPage::Holds(const visio::Shape& shape) const
{
    const auto all = allShapes();
    return std::any_of(all.begin(), all.end(), [&](const auto& s) { return s.get() == &shape; });
}

// The id check lets a shape keep its own name. If another shape already has "Box", id 7 gets
// "Box.7".
std::string MemoryPage::UniqueName(const std::string& wanted, int id) const
{
    for (const auto& shape : allShapes())
        if (shape->id() != id && shape->name() == wanted)
            return wanted + "." + std::to_string(id);
    return wanted;
}

// Rewrites every formula of every shape in byId_, both plain cells and section rows. It does not
// call Touch; SetName does that afterwards.
void MemoryPage::RenameReferences(const std::string& from, const std::string& to)
{
    if (from == to)
        return;
    for (auto& [id, shape] : byId_) {
        MemoryShapeState& s = shape->mutableState();
        for (auto& [name, text] : s.cells)
            text = visio_formula::RenameShapeReferences(text, from, to);
        for (auto& [section, rows] : s.sections)
            for (auto& row : rows)
                for (auto& [column, text] : row.formulas)
                    text = visio_formula::RenameShapeReferences(text, from, to);
    }
}

// Builds the group's box from its members: ends for one-dimensional shapes, otherwise pin plus or
// minus half the size. For example, a box with PinX 1 and Width 2 plus a line from (3,1) to (4,4)
// gives x from 0 to 4. With no ids, the box stays at zero.
std::shared_ptr<MemoryShape> MemoryPage::GroupShapes(const std::vector<int>& ids)
{
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    const auto extend = [&](double x, double y) {
        minX = first ? x : std::min(minX, x);
        maxX = first ? x : std::max(maxX, x);
        minY = first ? y : std::min(minY, y);
        maxY = first ? y : std::max(maxY, y);
        first = false;
    };
    for (const int id : ids) {
        const auto& shape = *byId_.at(id);
        if (shape.state().oneD) {
            extend(shape.value("BeginX"), shape.value("BeginY"));
            extend(shape.value("EndX"), shape.value("EndY"));
        } else {
            const double x = shape.value("PinX"), y = shape.value("PinY");
            const double w = shape.value("Width") / 2, h = shape.value("Height") / 2;
            extend(x - w, y - h);
            extend(x + w, y + h);
        }
    }
    // Members leave top_ before AddBox, so the group takes the last place in drawing order.
    std::erase_if(top_, [&](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); });
    auto group = AddBox("group", minX, minY, maxX, maxY);
    group->mutableState().type = visio::visTypeGroup;
    group->mutableState().members = ids;
    for (const int id : ids)
        byId_.at(id)->mutableState().parent = group->id();
    Touch();
    return group;
}

// Only a top-level group is ungrouped; anything else returns an empty list. The members take the
// group's former place in their stored order. The emptied group stays in byId_ but no longer
// appears in top_.
std::vector<int> MemoryPage::UngroupShape(int groupId)
{
    const auto at = std::find(top_.begin(), top_.end(), groupId);
    const auto group = ById(groupId);
    if (at == top_.end() || !group || group->state().type != visio::visTypeGroup)
        return {};
    const std::vector<int> members = group->state().members;
    const auto place = top_.erase(at);
    top_.insert(place, members.begin(), members.end());
    for (const int id : members)
        byId_.at(id)->mutableState().parent = 0;
    group->mutableState().members.clear();
    Touch();
    return members;
}

// Copies the state of every shape in byId_, including group members.
MemoryPage::Snapshot MemoryPage::Take() const
{
    Snapshot snapshot{top_, {}};
    for (const auto& [id, shape] : byId_)
        snapshot.states[id] = shape->state();
    return snapshot;
}

// Restores only the ids found in the snapshot, together with the top-level order it recorded.
void MemoryPage::Restore(const Snapshot& snapshot)
{
    top_ = snapshot.top;
    for (const auto& [id, state] : snapshot.states)
        byId_.at(id)->mutableState() = state;
}

// KnowNewShapes runs before the change so that shapes created since the last action get a baseline
// and do not fire. The snapshot is taken before change() so that undo returns to the earlier
// state.
void MemoryPage::UserAction(const std::function<void()>& change)
{
    KnowNewShapes();
    Snapshot before = Take();
    change();
    undo_.push_back(std::move(before));
    Touch();
    NoteChanges();
}

// Both the X and Y cells of the end get the same PAR(PNT(...)) formula, and the evaluator takes x
// or y depending on the cell. For a shape named "Box" and row "Center", the formula reads
// PAR(PNT(Box!Connections.Center.X,Box!Connections.Center.Y)).
void MemoryPage::GlueEnd(MemoryShape& connector, int part, MemoryShape& target, const std::string& row)
{
    UserAction([&] {
        const std::string name = target.name();
        const std::string glue =
            "PAR(PNT(" + name + "!Connections." + row + ".X," + name + "!Connections." + row + ".Y))";
        const bool begin = part == visio::visBegin;
        connector.mutableState().cells[begin ? "BeginX" : "EndX"] = glue;
        connector.mutableState().cells[begin ? "BeginY" : "EndY"] = glue;
    });
}

// Replaces any glue formula with plain numbers, so the end is no longer glued.
void MemoryPage::MoveEnd(MemoryShape& connector, int part, double x, double y)
{
    UserAction([&] {
        const bool begin = part == visio::visBegin;
        connector.mutableState().cells[begin ? "BeginX" : "EndX"] = NumberText(x);
        connector.mutableState().cells[begin ? "BeginY" : "EndY"] = NumberText(y);
    });
}

void MemoryPage::MoveShape(MemoryShape& shape, double pinX, double pinY)
{
    UserAction([&] {
        shape.mutableState().cells["PinX"] = NumberText(pinX);
        shape.mutableState().cells["PinY"] = NumberText(pinY);
    });
}

// Shapes moved back by the restore get new signatures, so NoteChanges may queue their add-ons just
// as a forward action would.
bool MemoryPage::UndoLast()
{
    if (undo_.empty())
        return false;
    KnowNewShapes();
    Restore(undo_.back());
    undo_.pop_back();
    Touch();
    NoteChanges();
    return true;
}

// Four numbers joined with commas, or eight for a connector. Derived cells are included, so a
// connector whose glued target moved gets a new signature.
std::string MemoryPage::Signature(MemoryShape& shape) const
{
    std::string signature;
    for (const char* cell : {"PinX", "PinY", "Width", "Height"})
        signature += NumberText(shape.value(cell)) + ",";
    if (shape.state().oneD)
        for (const char* cell : {"BeginX", "BeginY", "EndX", "EndY"})
            signature += NumberText(shape.value(cell)) + ",";
    return signature;
}

// A shape seen for the first time is recorded without firing. A changed signature queues each
// add-on name from its EventXFMod formula, in shape order.
void MemoryPage::NoteChanges()
{
    for (const auto& shape : allShapes()) {
        const std::string signature = Signature(*shape);
        const auto known = signatures_.find(shape->id());
        if (known != signatures_.end() && known->second != signature)
            for (auto& name : visio_formula::AddonsRunBy(shape->formula("EventXFMod")))
                pending_.push_back(std::move(name));
        signatures_[shape->id()] = signature;
    }
}

void MemoryPage::KnowNewShapes()
{
    for (const auto& shape : allShapes())
        if (!signatures_.count(shape->id()))
            signatures_[shape->id()] = Signature(*shape);
}

// The swap hands over the queue and leaves pending_ empty.
std::vector<std::string> MemoryPage::TakePendingAddonRuns()
{
    std::vector<std::string> runs;
    runs.swap(pending_);
    return runs;
}

// Accepts the current geometry as the new baseline and discards any runs that were queued.
void MemoryPage::SettleChanges()
{
    NoteChanges();
    pending_.clear();
}

}  // namespace platform::office
