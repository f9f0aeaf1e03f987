/*
 * Maps cell names to the places where their formulas are stored and evaluates them for in-memory
 * shapes. Resolve turns a name into a CellRef: Derived for a connector's pin, size and angle,
 * Plain for fixed cells, and Row for connection-point rows. ValueOf evaluates a formula through
 * PageResolver, which follows references to other shapes and to page coordinates, adding one to
 * the depth per hop, up to kMaxDepth. MemoryCell and the MemoryShape methods log each call before
 * acting and call Touch after a change, and Connects lists are built from glue formulas.
 */
#include "platform/office/MemoryVisioShapes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "platform/office/VisioFormula.h"

namespace platform::office {
namespace {

namespace formula = visio_formula;
using formula::NumberText;

// Cells every shape has.
const std::set<std::string> kCells = {
    "PinX",           "PinY",          "Width",        "Height",         "Angle",         "LocPinX",
    "LocPinY",        "LineWeight",    "LinePattern",  "LineColor",      "BeginArrow",    "EndArrow",
    "BeginArrowSize", "EndArrowSize",  "FillPattern",  "LockWidth",      "LockHeight",    "LockAspect",
    "LockGroup",      "LockTextEdit",  "LockSelect",   "LockFormat",     "EventDblClick", "EventXFMod",
    "EventDrop",      "GlueType",      "WalkPreference", "BegTrigger",   "EndTrigger",    "Geometry1.X1",
    "Geometry1.Y1",   "Geometry1.X2",  "Geometry1.Y2",
};
// Cells of a connector only, and those worked out from its ends.
const std::set<std::string> kOneDCells = {"BeginX", "BeginY", "EndX", "EndY"};
// For a connector, these are always computed from its ends, and any formula stored under these
// names is ignored.
const std::set<std::string> kOneDDerived = {"Width", "Height", "Angle", "PinX", "PinY"};

// Bounds chains of references. A cycle such as A!PinX reading B!PinX reading A!PinX ends when Read
// reports no value at depth 32.
constexpr int kMaxDepth = 32;

// Where a cell's formula lives.
struct CellRef {
    enum Kind { Plain, Row, Derived } kind = Plain;
    std::string name;  // plain and derived cells
    // Used only by Row references. Column 0 is the x column and column 1 is the y column.
    int section = 0;
    int row = 0;
    int column = 0;
};

// Derived is checked before kCells because Width, PinX and the like are in both sets, and for a
// connector the derived meaning wins. "Connections.X2" gives row 1, column 0 when at least two
// rows exist; "Connections.Center.Y" gives the row named Center, column 1.
std::optional<CellRef> Resolve(const MemoryShapeState& s, const std::string& name)
{
    if (s.oneD && kOneDDerived.count(name))
        return CellRef{CellRef::Derived, name};
    if (kCells.count(name) || (s.oneD && kOneDCells.count(name)))
        return CellRef{CellRef::Plain, name};
    const std::string prefix = "Connections.";
    if (name.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    const std::string rest = name.substr(prefix.size());
    const auto found = s.sections.find(visio::visSectionConnectionPts);
    if (found == s.sections.end() || rest.size() < 2)
        return std::nullopt;
    const auto& rows = found->second;
    // Numbered rows: "X1"/"Y1"; named rows: "Center.X"/"Center.Y".
    if ((rest[0] == 'X' || rest[0] == 'Y') && rest.find('.') == std::string::npos) {
        // stoi throws for a name such as "Xa", which is then rejected.
        try {
            const int n = std::stoi(rest.substr(1));
            if (n >= 1 && n <= static_cast<int>(rows.size()))
                return CellRef{CellRef::Row, {}, visio::visSectionConnectionPts, n - 1, rest[0] == 'X' ? 0 : 1};
        } catch (const std::exception&) {
        }
        return std::nullopt;
    }
    // Uses rfind so that a row name containing dots stays whole, for example "A.B.X" gives the row
    // "A.B".
    const auto dot = rest.rfind('.');
    if (dot == std::string::npos || (rest.substr(dot) != ".X" && rest.substr(dot) != ".Y"))
        return std::nullopt;
    const std::string rowName = rest.substr(0, dot);
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == rowName)
            return CellRef{CellRef::Row, {}, visio::visSectionConnectionPts, static_cast<int>(i),
                           rest.back() == 'X' ? 0 : 1};
    return std::nullopt;
}

// Returns an empty string when no formula is stored.
std::string FormulaAt(const MemoryShapeState& s, const CellRef& ref)
{
    if (ref.kind == CellRef::Row) {
        const auto& row = s.sections.at(ref.section).at(ref.row);
        const auto found = row.formulas.find(ref.column);
        return found == row.formulas.end() ? std::string() : found->second;
    }
    const auto found = s.cells.find(ref.name);
    return found == s.cells.end() ? std::string() : found->second;
}

// Declared ahead because PageResolver and ValueOf call each other.
double ValueOf(const MemoryPage& page, const MemoryShape& shape, const CellRef& ref, int depth);

// Reads a formula's references on the page, for one shape.
class PageResolver final : public formula::Resolver {
public:
    PageResolver(const MemoryPage& page, const MemoryShape& self, int depth) : page_(page), self_(self), depth_(depth)
    {
    }

    // An empty shape name means the shape itself. frameShape is set to the shape that was read, so
    // ToPage can later map its local coordinates onto the page.
    std::optional<double> Read(std::string_view shapeName, std::string_view cell, int* frameShape) override
    {
        std::shared_ptr<MemoryShape> other;
        const MemoryShape* target = &self_;
        if (!shapeName.empty()) {
            other = page_.Find(std::string(shapeName));
            target = other.get();
        }
        if (!target || depth_ >= kMaxDepth)
            return std::nullopt;
        const auto ref = Resolve(target->state(), std::string(cell));
        if (!ref)
            return std::nullopt;
        *frameShape = target->id();
        return ValueOf(page_, *target, *ref, depth_ + 1);
    }

    // For example, a shape with PinX 4 and LocPinX 1 maps local x 0.5 to page x 3.5. Connectors
    // are left unchanged because their ends are already in page coordinates.
    void ToPage(int frameShape, double& x, double& y) override
    {
        const auto shape = page_.ById(frameShape);
        if (!shape || shape->state().oneD)
            return;
        const auto read = [&](const char* name) {
            return ValueOf(page_, *shape, *Resolve(shape->state(), name), depth_ + 1);
        };
        x += read("PinX") - read("LocPinX");
        y += read("PinY") - read("LocPinY");
    }

private:
    const MemoryPage& page_;
    const MemoryShape& self_;
    int depth_;
};

double Evaluate(const MemoryPage& page, const MemoryShape& shape, const std::string& text, bool wantY, int depth)
{
    PageResolver resolver(page, shape, depth);
    return formula::Evaluate(text, resolver, wantY);
}

// Each end is evaluated on its own, with wantY taken from its last letter, so a glue formula
// yields x for BeginX and y for BeginY. Ends at (0,0) and (3,4) give Width 5, Angle atan2(4,3)
// (about 0.927 radians), PinX 1.5 and PinY 2. A missing end evaluates an empty formula.
double ValueOf(const MemoryPage& page, const MemoryShape& shape, const CellRef& ref, int depth)
{
    const MemoryShapeState& s = shape.state();
    if (ref.kind == CellRef::Derived) {
        // A connector's ends, from their formulas (a glue formula gives a point).
        const auto end = [&](const std::string& name) {
            const auto cell = s.cells.find(name);
            return Evaluate(page, shape, cell == s.cells.end() ? "" : cell->second, name.back() == 'Y', depth);
        };
        const double bx = end("BeginX"), by = end("BeginY"), ex = end("EndX"), ey = end("EndY");
        if (ref.name == "Width")
            return std::hypot(ex - bx, ey - by);
        if (ref.name == "Angle")
            return std::atan2(ey - by, ex - bx);
        if (ref.name == "PinX")
            return (bx + ex) / 2;
        if (ref.name == "PinY")
            return (by + ey) / 2;
        return 0;  // a connector's height
    }
    // For example, "LocPinY" asks for y, while "LineWeight" asks for x.
    const bool wantY = ref.kind == CellRef::Row ? ref.column == visio::visY : ref.name.back() == 'Y';
    return Evaluate(page, shape, FormulaAt(s, ref), wantY, depth);
}

// The CellRef is fixed when the cell object is made, so a row reference keeps its index even if
// AddRow later inserts rows in front of it.
class MemoryCell final : public visio::Cell {
public:
    MemoryCell(std::shared_ptr<MemoryShape> shape, std::shared_ptr<MemoryPage> page, CellRef ref, std::string label)
        : shape_(std::move(shape)), page_(std::move(page)), ref_(std::move(ref)), label_(std::move(label))
    {
    }

    std::string Formula() override
    {
        Log(".Formula");
        return FormulaAt(shape_->state(), ref_);
    }

    // Logs first, then refuses derived cells and malformed text, so a rejected formula is never
    // stored.
    void SetFormula(const std::string& text) override
    {
        Log(".Formula=" + text);
        if (ref_.kind == CellRef::Derived)
            throw AutomationError("Cell is guarded.");
        if (!formula::IsWellFormed(text))
            throw AutomationError("#NAME?");
        Store(text);
    }

    // Evaluates afresh on every call, starting at depth 0.
    double ResultIU() override
    {
        Log(".ResultIU");
        return ValueOf(*page_, *shape_, ref_, 0);
    }

    // Stores the number as formula text, which replaces any formula, including a glue.
    void SetResultIU(double value) override
    {
        Log(".ResultIU=" + NumberText(value));
        if (ref_.kind == CellRef::Derived)
            throw AutomationError("Cell is guarded.");
        Store(NumberText(value));
    }

private:
    void Log(const std::string& call)
    {
        page_->sharedLog()->Add("Cells(" + shape_->name() + "!" + label_ + ")" + call);
    }

    // Touch follows the store because a changed formula can change glues, so the page's index must
    // be rebuilt.
    void Store(const std::string& text)
    {
        MemoryShapeState& s = shape_->mutableState();
        if (ref_.kind == CellRef::Row)
            s.sections.at(ref_.section).at(ref_.row).formulas[ref_.column] = text;
        else
            s.cells[ref_.name] = text;
        page_->Touch();
    }

    std::shared_ptr<MemoryShape> shape_;
    std::shared_ptr<MemoryPage> page_;
    CellRef ref_;
    std::string label_;
};

// Holds a fixed pair of shapes and an end, taken when the list was built.
class MemoryConnect final : public visio::Connect {
public:
    MemoryConnect(std::shared_ptr<MemoryShape> from, std::shared_ptr<MemoryShape> to, int part)
        : from_(std::move(from)), to_(std::move(to)), part_(part)
    {
    }
    std::shared_ptr<visio::Shape> FromSheet() override { return from_; }
    std::shared_ptr<visio::Shape> ToSheet() override { return to_; }
    int FromPart() override { return part_; }

    const std::shared_ptr<MemoryShape>& to() const { return to_; }

private:
    std::shared_ptr<MemoryShape> from_;
    std::shared_ptr<MemoryShape> to_;
    int part_;
};

// The list is built once, so later glue changes do not show up in it. Item counts from 1.
class MemoryConnects final : public visio::Connects {
public:
    MemoryConnects(std::shared_ptr<CallLog> log, std::vector<std::shared_ptr<MemoryConnect>> connects)
        : log_(std::move(log)), connects_(std::move(connects))
    {
    }
    int Count() override
    {
        log_->Add("Connects.Count");
        return static_cast<int>(connects_.size());
    }
    std::shared_ptr<visio::Connect> Item(int index) override
    {
        log_->Add("Connects.Item(" + std::to_string(index) + ")");
        if (index < 1 || index > static_cast<int>(connects_.size()))
            throw AutomationError("Invalid sheet identifier.");
        return connects_[index - 1];
    }

private:
    std::shared_ptr<CallLog> log_;
    std::vector<std::shared_ptr<MemoryConnect>> connects_;
};


}  // namespace

// --- MemoryShape ---

std::shared_ptr<MemoryPage> MemoryShape::Page() const
{
    // The shape holds only a weak reference, so once the page is gone every logged call throws
    // here.
    auto page = page_.lock();
    if (!page)
        throw AutomationError("The object is no longer available.");
    return page;
}

void MemoryShape::Log(const std::string& call) const { Page()->sharedLog()->Add("Shape(" + state_.name + ")." + call); }

std::string MemoryShape::Name()
{
    Log("Name");
    return state_.name;
}

// UniqueName may add a suffix to the requested name. References are then rewritten from the old
// name to the stored one, so glues and cross-shape formulas stay bound. The log records the name
// as requested.
void MemoryShape::SetName(const std::string& name)
{
    Log("Name=" + name);
    const auto page = Page();
    const std::string old = state_.name;
    state_.name = page->UniqueName(name, id_);
    page->RenameReferences(old, state_.name);
    page->Touch();
}

int MemoryShape::ID()
{
    Log("ID");
    return id_;
}

int MemoryShape::Type()
{
    Log("Type");
    return state_.type;
}

// Unknown names throw. Each call creates a new MemoryCell.
std::shared_ptr<visio::Cell> MemoryShape::Cells(const std::string& name)
{
    Log("Cells(" + name + ")");
    const auto ref = Resolve(state_, name);
    if (!ref)
        throw AutomationError("Unexpected end of file.");
    return std::make_shared<MemoryCell>(shared_from_this(), Page(), *ref, name);
}

// Bypasses Resolve, so it reaches only section rows, in any section that already exists. column
// must be between 0 and 7.
std::shared_ptr<visio::Cell> MemoryShape::CellsSRC(int section, int row, int column)
{
    const std::string label = std::to_string(section) + "," + std::to_string(row) + "," + std::to_string(column);
    Log("CellsSRC(" + label + ")");
    const auto found = state_.sections.find(section);
    if (found == state_.sections.end() || row < 0 || row >= static_cast<int>(found->second.size()) || column < 0 ||
        column > 7)
        throw AutomationError("Unexpected end of file.");
    return std::make_shared<MemoryCell>(shared_from_this(), Page(), CellRef{CellRef::Row, {}, section, row, column},
                                        "SRC(" + label + ")");
}

// The position is clamped. With three rows, row 10 inserts at 3 and row -1 inserts at 0. A missing
// section is created. tag is only logged, and the new row has no name.
int MemoryShape::AddRow(int section, int row, int tag)
{
    Log("AddRow(" + std::to_string(section) + "," + std::to_string(row) + "," + std::to_string(tag) + ")");
    auto& rows = state_.sections[section];
    const int at = std::clamp(row, 0, static_cast<int>(rows.size()));
    rows.insert(rows.begin() + at, MemoryRow{});
    Page()->Touch();
    return at;
}

// Always appends at the end and returns the new index. A name already used in the section throws.
int MemoryShape::AddNamedRow(int section, const std::string& rowName, int tag)
{
    Log("AddNamedRow(" + std::to_string(section) + "," + rowName + "," + std::to_string(tag) + ")");
    auto& rows = state_.sections[section];
    if (std::any_of(rows.begin(), rows.end(), [&](const MemoryRow& r) { return r.name == rowName; }))
        throw AutomationError("Row name is already in use.");
    rows.push_back(MemoryRow{rowName, {}});
    Page()->Touch();
    return static_cast<int>(rows.size()) - 1;
}

// Returns nullptr when the page is gone, instead of throwing as Page does.
std::shared_ptr<MemoryShape> MemoryShape::gluedAt(int part) const
{
    const auto page = page_.lock();
    return page ? page->GluedTo(*this, part) : nullptr;
}

// Holds at most two entries, begin before end.
std::shared_ptr<visio::Connects> MemoryShape::Connects()
{
    Log("Connects");
    std::vector<std::shared_ptr<MemoryConnect>> connects;
    for (const int part : {visio::visBegin, visio::visEnd})
        if (auto target = gluedAt(part))
            connects.push_back(std::make_shared<MemoryConnect>(shared_from_this(), std::move(target), part));
    return std::make_shared<MemoryConnects>(Page()->sharedLog(), std::move(connects));
}

// Built from the page's cached glue index, with one entry per glued end, so a connector with both
// ends on this shape appears twice.
std::shared_ptr<visio::Connects> MemoryShape::FromConnects()
{
    Log("FromConnects");
    const auto page = Page();
    std::vector<std::shared_ptr<MemoryConnect>> connects;
    for (const auto& [connector, part] : page->GluesTo(id_))
        connects.push_back(std::make_shared<MemoryConnect>(page->ById(connector), shared_from_this(), part));
    return std::make_shared<MemoryConnects>(page->sharedLog(), std::move(connects));
}

std::string MemoryShape::Text()
{
    Log("Text");
    return state_.text;
}

void MemoryShape::SetText(const std::string& text)
{
    Log("Text=" + text);
    state_.text = text;
    Page()->Touch();
}

std::string MemoryShape::Help()
{
    Log("Help");
    return state_.help;
}

void MemoryShape::SetHelp(const std::string& help)
{
    Log("Help=" + help);
    state_.help = help;
    Page()->Touch();
}

std::string MemoryShape::Data1()
{
    Log("Data1");
    return state_.data1;
}

void MemoryShape::SetData1(const std::string& text)
{
    Log("Data1=" + text);
    state_.data1 = text;
    Page()->Touch();
}

std::string MemoryShape::Data2()
{
    Log("Data2");
    return state_.data2;
}

void MemoryShape::SetData2(const std::string& text)
{
    Log("Data2=" + text);
    state_.data2 = text;
    Page()->Touch();
}

void MemoryShape::SetLineStyle(const std::string& style)
{
    Log("LineStyle=" + style);
    state_.lineStyle = style;
    Page()->Touch();
}

void MemoryShape::SetFillStyle(const std::string& style)
{
    Log("FillStyle=" + style);
    state_.fillStyle = style;
    Page()->Touch();
}

// Returns an empty string for unknown or derived cells.
std::string MemoryShape::formula(const std::string& cell) const
{
    const auto ref = Resolve(state_, cell);
    return ref && ref->kind != CellRef::Derived ? FormulaAt(state_, *ref) : std::string();
}

// Throws std::out_of_range rather than AutomationError, and logs nothing.
double MemoryShape::value(const std::string& cell) const
{
    const auto ref = Resolve(state_, cell);
    const auto page = page_.lock();
    if (!ref || !page)
        throw std::out_of_range("no cell " + cell + " on " + state_.name);
    return ValueOf(*page, *this, *ref, 0);
}

// A static empty vector keeps the returned reference valid when the section does not exist.
const std::vector<MemoryRow>& MemoryShape::rows(int section) const
{
    static const std::vector<MemoryRow> none;
    const auto found = state_.sections.find(section);
    return found == state_.sections.end() ? none : found->second;
}

bool HasCell(const MemoryShapeState& state, const std::string& name) { return Resolve(state, name).has_value(); }

}  // namespace platform::office
