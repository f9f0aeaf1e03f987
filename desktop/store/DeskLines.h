#pragma once
// Connecting lines between the items of a desktop page: the DeskLines rows of
// the page shown (the original's hidden grid GridConnLines) as a model of the
// store, the choice of anchors from the direction between two items, the
// geometry of a line's picture, and the line commands' work on the store:
// connecting, removing, disconnecting, re-creating an item's lines after it
// moved, the connected group of an item, and clearing a page's lines.
// Lines exist only on desktop pages, never on the bench. Views draw the
// model and follow its signals.

#include <QObject>
#include <QPoint>
#include <QPolygon>
#include <QRect>

#include <optional>
#include <string>
#include <vector>

class TDesktop;
class TDeskItemModel;

// Line styles (Obj_Type of DeskLines, LineDrawMode).
enum TDeskLineStyle {
    dlStraight = 1,
    dlEndHead = 2,    // arrowhead at the end item
    dlBeginHead = 3,  // arrowhead at the start item
    dlDoubleHead = 4,
};

// The hint text of a new line.
inline constexpr const char* NewLineHint = "No hint assigned";

// One line of a page: what a DeskLines row holds.
struct TDeskLine {
    int Id = 0;          // the DeskLines Id; new each time the line is created
    int Style = dlStraight;
    std::string Hint = NewLineHint;
    int FromId = 0;      // the start item's desk id
    int ToId = 0;        // the end item's desk id
    int FromAnchor = 0;  // 1 to 8; 0 before the anchors are chosen
    int ToAnchor = 0;
    bool operator==(const TDeskLine&) const = default;

    bool Touches(int deskId) const { return FromId == deskId || ToId == deskId; }
    // Whether the line joins the two items, in either direction.
    bool Joins(int a, int b) const { return (FromId == a && ToId == b) || (FromId == b && ToId == a); }
};

// The lines of the page shown, rows 1 to Count() in the original's order
// (row 0 never used).
class TDeskLineModel : public QObject {
    Q_OBJECT
public:
    explicit TDeskLineModel(QObject* parent = nullptr) : QObject(parent) {}

    int Count() const { return static_cast<int>(lines_.size()); }
    bool IsRow(int row) const { return row >= 1 && row <= Count(); }
    // The line of a row; throws std::out_of_range for any other row.
    const TDeskLine& Line(int row) const;
    const std::vector<TDeskLine>& Lines() const { return lines_; }

    int Append(const TDeskLine& line);
    // Removes a row; the later rows move up one.
    void Remove(int row);
    void Reset(std::vector<TDeskLine> lines);
    void Clear() { Reset({}); }

    // The first row joining the two items in either direction; 0 for none.
    int FindJoining(int a, int b) const;

signals:
    void LinesReset();
    void LineAppended(int row);
    void LineRemoved(int row);

private:
    std::vector<TDeskLine> lines_;
};

// --- Anchors ---

// The direction from one item's top-left corner to another's in whole
// degrees (0 right, 90 down, 180 left, 270 up), halves rounded to even.
int DeskLineAngle(QPoint from, QPoint to);
// The start anchor for a line between items with these top-left corners; the
// end anchor is 9 minus it.
int StartAnchorFor(QPoint from, QPoint to);
// The point of anchor 1 to 8 on an item's bounds; none for any other anchor.
std::optional<QPoint> AnchorPoint(const QRect& bounds, int anchor);

// --- Geometry of a line's picture ---

struct TDeskLineShape {
    QRect Picture;       // on the page: the two points lie 8 pixels inside its edges
    QPoint Start, End;   // on the page
    QPolygon BeginHead;  // empty without a head there
    QPolygon EndHead;
};
// The shape of a line between the two anchor points.
TDeskLineShape DeskLineShapeOf(QPoint start, QPoint end, int style);
// The shape of a line row on a page; none when either item is not on the page
// (a folder page's item left out at load) or an anchor is not 1 to 8: only
// that line is left undrawn.
std::optional<TDeskLineShape> DeskLineShape(const TDeskLine& line, const TDeskItemModel& page);

// --- The page's lines in the store ---

// Writes a line to DeskLines on the page `pageId` with anchors chosen from
// its items' present places; with append a new row (and Id), without the
// row of line.Id is edited. Fills in the Id and the anchors and returns the
// Id; 0 when an item is not on the page or (without append) the row is gone.
int SaveDeskLine(TDesktop& desk, const TDeskItemModel& page, TDeskLine& line, bool append);

// The lines stored for a page, in the order of their rows.
std::vector<TDeskLine> ReadDeskLines(TDesktop& desk, int pageId);
// Shows the lines of the page of `page` in `lines`.
void LoadDeskLines(TDesktop& desk, const TDeskItemModel& page, TDeskLineModel& lines);

// Replaces any line between the two items (desk ids) by a new one of that
// style: a new row with new anchors, appended. Returns the new row; 0 when an
// item is not on the page.
int ConnectDeskItems(TDesktop& desk, const TDeskItemModel& page, TDeskLineModel& lines, int fromId, int toId, int style);
// Removes the first line between the two items (either direction) and its
// DeskLines row. False when there is none.
bool RemoveDeskLine(TDesktop& desk, TDeskLineModel& lines, int a, int b);
// Removes an item's lines: all of them (otherId 0) or those to the item otherId.
// Returns how many went.
int DisconnectDeskItem(TDesktop& desk, TDeskLineModel& lines, int deskId, int otherId = 0);
// Re-creates every line of an item after it moved or changed size: each gets
// new anchors, a new row and Id, and moves to the end. A line whose other
// item is not on the page is kept as it is.
void RedrawItemLines(TDesktop& desk, const TDeskItemModel& page, TDeskLineModel& lines, int deskId);
// The item and every item connected to it through lines, in the order they are
// reached (the original's SelectConnectedItems walk); items not on the page
// are not reached.
std::vector<int> ConnectedDeskItems(const TDeskItemModel& page, const TDeskLineModel& lines, int deskId);
// An entry of an item's "Disconnect From..." submenu: the item at the other
// end of one of its lines.
struct TDisconnectEntry {
    int OtherId = 0;
    std::string Caption;  // the other item's caption
    bool operator==(const TDisconnectEntry&) const = default;
};
// The entries for an item's lines, top first: each line's entry goes on top of
// those before it, so the last line's comes first. A line whose other item is
// not on the page has none.
std::vector<TDisconnectEntry> DisconnectEntries(const TDeskItemModel& page, const TDeskLineModel& lines, int deskId);

// Empties the lines shown; with deleteRecords also deletes the DeskLines rows
// of the page `pageId`.
void ClearDeskLines(TDesktop& desk, TDeskLineModel& lines, int pageId, bool deleteRecords);
