#pragma once
// ShapeSheet formulas as the in-memory Visio keeps them: the text is what a
// cell holds; a value is worked out when it is read. Understood: numbers with
// units ("1.2 pt.", "0.5 in.", "45 deg."), + - * / and parentheses,
// references to cells of the shape itself ("Width") or of a shape by name
// ("Node!Connections.Center.X", a quoted name in '…'), and PAR(PNT(x, y)),
// which takes a point of a shape into page coordinates (a glue formula).
// Other functions (RUNADDON, OPENTEXTWIN, _XFTRIGGER, …) and texts in
// double quotes are kept as written and are worth 0.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::office::visio_formula {

// How a formula's references are read.
class Resolver {
public:
    virtual ~Resolver() = default;
    // The value of a cell of the shape `shapeName` ("" for the formula's own
    // shape) and the shape whose coordinates it is in; nothing when there is
    // no such shape or cell.
    virtual std::optional<double> Read(std::string_view shapeName, std::string_view cell, int* frameShape) = 0;
    // A point in a shape's own coordinates, in page coordinates.
    virtual void ToPage(int frameShape, double& x, double& y) = 0;
};

// False when the text is not a formula (unbalanced, a stray character).
bool IsWellFormed(std::string_view formula);

// The value of a formula for a cell; `wantY` picks the y of a point. A
// reference that cannot be read, or a nesting deeper than the resolver
// allows, is worth 0.
double Evaluate(std::string_view formula, Resolver& resolver, bool wantY = false);

// A glue formula =PAR(PNT(S!Connections.R.X, S!Connections.R.Y)): the shape
// S and the connection row R ("Center", or "X1" style for unnamed rows).
struct GlueTarget {
    std::string shape;
    std::string row;
};
std::optional<GlueTarget> GlueTargetOf(std::string_view formula);

// The add-on names run by RUNADDON("…") in a formula, in order.
std::vector<std::string> AddonsRunBy(std::string_view formula);

// The formula with every reference to the shape `from` made to `to`.
std::string RenameShapeReferences(std::string_view formula, std::string_view from, std::string_view to);

// A number as formulas write it (shortest text that reads back the same).
std::string NumberText(double value);

}  // namespace platform::office::visio_formula
