#pragma once
// Visio's automation object model, reduced to the objects, properties and
// methods the system uses: the link program Stencilgate (open a drawing,
// select a shape) and the Visio add-on (documents and their saving, pages
// and the shapes drawn on them, windows and their selections, groups,
// ShapeSheet cells and rows, glue and connections, shape texts, toolbars,
// undo). Objects are shared references, as automation references are; a
// call the application refuses throws AutomationError; only a property that
// names nothing (no active document, page or window) gives null.
//
// Measures are in Visio's internal units: inches for lengths, radians for
// angles; y grows upwards on a page.
//
// Two implementations: the platform binding (OfficeBinding.h), which reports
// that Visio is not available on this system, and the in-memory application
// of the tests (MemoryVisio.h).

#include <memory>
#include <string>
#include <vector>

#include "platform/office/AutomationError.h"

namespace platform::office::visio {

// Selection actions of Window.Select.
enum SelectAction : int {
    visDeselect = 1,
    visSelect = 2,
    visDeselectAll = 256,
};

// Shape.Type.
enum ShapeType : int {
    visTypeGroup = 2,
    visTypeShape = 3,
    visTypeForeignObject = 4,  // an imported picture
};

// ShapeSheet sections that rows are added to, and the columns used in them.
enum Section : int {
    visSectionConnectionPts = 7,
    visSectionAction = 240,
};
enum Column : int {
    visX = 0,  // connection points
    visY = 1,
    visActionMenu = 0,  // action rows
    visActionPrompt = 1,
    visActionAction = 3,
};
inline constexpr int visTagDefault = 0;

// Connect.FromPart: which end of a connector is glued.
enum ConnectPart : int {
    visBegin = 9,
    visEnd = 12,
};

// Units of Document.PaperHeight.
inline constexpr int visInches = 65;

// Application.BuiltInToolbars: the set of Visio's own toolbars; the toolbar
// set of the drawing window in it; the control type of a button.
inline constexpr int visToolBarBuiltIn = 0;
inline constexpr int visUIObjSetDrawing = 2;
inline constexpr int visCtrlTypeBUTTON = 2;

class Shape;

// One cell of a shape's ShapeSheet: its formula as text and its value.
class Cell {
public:
    virtual ~Cell() = default;
    virtual std::string Formula() = 0;
    // Throws when the formula cannot be parsed.
    virtual void SetFormula(const std::string& formula) = 0;
    // The value in internal units.
    virtual double ResultIU() = 0;
    // Replaces the formula by the value.
    virtual void SetResultIU(double value) = 0;
};

// A glue of a connector's end (FromSheet, FromPart) to a shape (ToSheet).
class Connect {
public:
    virtual ~Connect() = default;
    virtual std::shared_ptr<Shape> FromSheet() = 0;
    virtual std::shared_ptr<Shape> ToSheet() = 0;
    virtual int FromPart() = 0;
};

class Connects {
public:
    virtual ~Connects() = default;
    virtual int Count() = 0;
    // 1 to Count; throws outside.
    virtual std::shared_ptr<Connect> Item(int index) = 0;
};

class Shape {
public:
    virtual ~Shape() = default;
    virtual std::string Name() = 0;
    // A name another shape of the page holds is made unique by Visio, which
    // adds "." and the shape's ID; read it back.
    virtual void SetName(const std::string& name) = 0;
    // Unique on the page.
    virtual int ID() = 0;
    virtual int Type() = 0;

    // A cell by name ("PinX", "Geometry1.X1", "Connections.Center.X");
    // throws when the shape has no such cell.
    virtual std::shared_ptr<Cell> Cells(const std::string& name) = 0;
    // A cell by section, row and column; throws when there is none.
    virtual std::shared_ptr<Cell> CellsSRC(int section, int row, int column) = 0;
    // Adds a row to a section at `row` (rows beyond the end are added at
    // the end); returns the new row's index.
    virtual int AddRow(int section, int row, int tag) = 0;
    // Adds a named row at the end of a section; returns its index.
    virtual int AddNamedRow(int section, const std::string& rowName, int tag) = 0;

    // The glues of this connector's ends, the begin's first.
    virtual std::shared_ptr<visio::Connects> Connects() = 0;
    // The glues of connectors to this shape.
    virtual std::shared_ptr<visio::Connects> FromConnects() = 0;

    virtual std::string Text() = 0;
    virtual void SetText(const std::string& text) = 0;
    // The help reference ("file!#topic").
    virtual std::string Help() = 0;
    virtual void SetHelp(const std::string& help) = 0;
    // Three texts a program may keep on a shape.
    virtual std::string Data1() = 0;
    virtual void SetData1(const std::string& text) = 0;
    virtual std::string Data2() = 0;
    virtual void SetData2(const std::string& text) = 0;
    // Styles by name ("None" draws no line or fill).
    virtual void SetLineStyle(const std::string& style) = 0;
    virtual void SetFillStyle(const std::string& style) = 0;
};

class Shapes {
public:
    virtual ~Shapes() = default;
    // The shape of that name; throws when the page holds none.
    virtual std::shared_ptr<Shape> Item(const std::string& name) = 0;
    // The shape at 1 to Count, in the page's order (a new shape is last);
    // throws outside.
    virtual std::shared_ptr<Shape> Item(int index) = 0;
    virtual int Count() = 0;
};

class Selection {
public:
    virtual ~Selection() = default;
    virtual int Count() = 0;
    // 1 to Count, in the order of selecting; throws outside.
    virtual std::shared_ptr<Shape> Item(int index) = 0;
    // Breaks the selected groups into their members, which are then
    // selected; throws when the selection holds no group.
    virtual void Ungroup() = 0;
};

class Page {
public:
    virtual ~Page() = default;
    virtual std::shared_ptr<visio::Shapes> Shapes() = 0;
    // Each draws a new shape and returns it; corners and points in page inches.
    virtual std::shared_ptr<Shape> DrawRectangle(double x1, double y1, double x2, double y2) = 0;
    virtual std::shared_ptr<Shape> DrawOval(double x1, double y1, double x2, double y2) = 0;
    virtual std::shared_ptr<Shape> DrawLine(double x1, double y1, double x2, double y2) = 0;
    // Points as x1, y1, x2, y2, …
    virtual std::shared_ptr<Shape> DrawPolyline(const std::vector<double>& xy, int flags) = 0;
    // Places a picture file on the page; throws when it cannot be read.
    virtual std::shared_ptr<Shape> Import(const std::string& fileName) = 0;
};

class Window {
public:
    virtual ~Window() = default;
    virtual void DeselectAll() = 0;
    // Applies a selection action (SelectAction) to a shape of the window's page.
    virtual void Select(Shape& shape, int selectAction) = 0;
    virtual std::shared_ptr<visio::Selection> Selection() = 0;
    // Groups the selected shapes; the group is the page's last shape and the
    // selection. Throws when nothing is selected.
    virtual void Group() = 0;
};

class Document {
public:
    virtual ~Document() = default;
    // The path of a saved drawing; a drawing never saved has a bare name ("Drawing1").
    virtual std::string FullName() = 0;
    // True when the drawing has no changes that are not saved.
    virtual bool Saved() = 0;
    // Throws when the drawing cannot be saved (a never-saved drawing whose
    // Save As was cancelled).
    virtual void Save() = 0;
    virtual double PaperHeight(int units) = 0;
};

class Documents {
public:
    virtual ~Documents() = default;
    // Opens a drawing by its path (a drawing already open is brought to the
    // front); throws when it cannot be opened.
    virtual std::shared_ptr<Document> Open(const std::string& fileName) = 0;
};

// Receives the events a client has advised.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void VisEventProc(int eventCode, int eventId) = 0;
};

// One advise registered with the application.
class Event {
public:
    virtual ~Event() = default;
    // Removes the advise.
    virtual void Delete() = 0;
};

class EventList {
public:
    virtual ~EventList() = default;
    // Registers the sink for an event code; throws when the application refuses.
    virtual std::shared_ptr<Event> AddAdvise(int eventCode, std::shared_ptr<EventSink> sink) = 0;
};

// A button of a toolbar: the add-on it runs, its caption, control type,
// priority and picture.
class ToolbarItem {
public:
    virtual ~ToolbarItem() = default;
    virtual void SetAddOnName(const std::string& name) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetCntrlType(int type) = 0;
    virtual void SetPriority(int priority) = 0;
    // Loads the button's picture from an icon file; throws when it cannot.
    virtual void IconFileName(const std::string& fileName) = 0;
};

class ToolbarItems {
public:
    virtual ~ToolbarItems() = default;
    // A new item at a position (0 is the first).
    virtual std::shared_ptr<ToolbarItem> AddAt(int position) = 0;
};

class Toolbar {
public:
    virtual ~Toolbar() = default;
    virtual void SetName(const std::string& name) = 0;
    virtual std::shared_ptr<visio::ToolbarItems> ToolbarItems() = 0;
};

class Toolbars {
public:
    virtual ~Toolbars() = default;
    // A new, empty toolbar at the end.
    virtual std::shared_ptr<Toolbar> Add() = 0;
};

class ToolbarSet {
public:
    virtual ~ToolbarSet() = default;
    virtual std::shared_ptr<visio::Toolbars> Toolbars() = 0;
};

class ToolbarSets {
public:
    virtual ~ToolbarSets() = default;
    // The set of a window kind (visUIObjSetDrawing); throws when there is none.
    virtual std::shared_ptr<ToolbarSet> ItemAtID(int id) = 0;
};

// A set of toolbars that can be changed and installed as a whole.
class UIObject {
public:
    virtual ~UIObject() = default;
    virtual std::shared_ptr<visio::ToolbarSets> ToolbarSets() = 0;
};

class Application {
public:
    virtual ~Application() = default;
    virtual std::shared_ptr<visio::Documents> Documents() = 0;
    virtual std::shared_ptr<Document> ActiveDocument() = 0;
    virtual std::shared_ptr<Page> ActivePage() = 0;
    virtual std::shared_ptr<Window> ActiveWindow() = 0;
    virtual std::shared_ptr<visio::EventList> EventList() = 0;
    // A copy of Visio's own toolbars, to be changed and installed.
    virtual std::shared_ptr<UIObject> BuiltInToolbars(int flags) = 0;
    // Installs toolbars in place of the ones shown.
    virtual void SetCustomToolbars(std::shared_ptr<UIObject> toolbars) = 0;
    // Undoes the last action of the active drawing; throws when it cannot.
    virtual void Undo() = 0;
};

}  // namespace platform::office::visio

namespace platform::office {

// Reaches Visio: the automation libraries of the process and the application.
class VisioConnector {
public:
    virtual ~VisioConnector() = default;
    // Prepares the process for automation; false when it cannot.
    virtual bool InitializeAutomation() = 0;
    virtual void UninitializeAutomation() = 0;
    // A running Visio, else a new one; null when none can be had.
    virtual std::shared_ptr<visio::Application> GetApplication() = 0;
};

}  // namespace platform::office
