#pragma once
// Moving and resizing desk items by mouse and keyboard, on the store's side:
// the corner zones an item is grabbed by, the square outline shown while a
// corner is dragged, resizing the selected items when it is released, and
// the arrow-key steps. Each moved or resized desktop item's lines are
// re-created (desktop/store/DeskLines.h).

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

class TDesktop;
class TDeskItemModel;
class TDeskLineModel;

// The corners an item can be grabbed by.
enum class TItemCorner { None = 0, TopLeft = 1, TopRight = 2, BottomLeft = 3, BottomRight = 4 };

// Items are never made smaller than this by a corner drag.
inline constexpr int MinDeskItemSize = 36;

// The corner zone of a press at `at` (item coordinates) on an item of `size`:
// 5 pixels from each side; where zones overlap the first of top-left,
// top-right, bottom-left, bottom-right wins.
TItemCorner CornerAt(QSize size, QPoint at);

// The square outline while a corner of an item with `bounds` is dragged from
// `press` to `current` (both on the screen): the larger of the new width and
// height (each at least MinDeskItemSize), with the opposite corner fixed.
QRect CornerOutline(const QRect& bounds, TItemCorner corner, QPoint press, QPoint current);

// Applies the change from `released` (the bounds of the item the corner was
// dragged on) to `outline` to every row in `rows`: left and top move by the
// same amount (never below 0), width and height change by the same amount
// (never below MinDeskItemSize). Each is stored and, with `lines`, its lines
// are re-created.
void ResizeDeskItems(TDesktop& desk, TDeskItemModel& items, TDeskLineModel* lines, const std::vector<int>& rows,
                     const QRect& released, const QRect& outline);

// Logs a move: "Moved Desk Id: " ("Moved Bench Id: " on the bench) with the
// id, then " from x:y" and " to x:y" as two lines.
void LogDeskItemMove(TDesktop& desk, bool bench, int deskId, QPoint from, QPoint to);

enum class TArrowKey { Left, Right, Up, Down };

// The top-left corner after an arrow-key step of `snapStep` pixels: Left and
// Up go to 0 instead when the coordinate is not greater than the step.
QPoint ArrowStep(QPoint topLeft, TArrowKey key, int snapStep);

// Moves the rows one arrow-key step, in the order given, logging each
// ("Moved Desk Id: " or, on the bench, "Moved Bench Id: ", "from x:y" and
// "to x:y") and re-creating a desktop item's lines when `lines` is given. The
// moves are not written to DeskItems: the page's save writes them. A step of
// 0 moves nothing. Returns the rows moved.
std::vector<int> ArrowMoveDeskItems(TDesktop& desk, TDeskItemModel& items, TDeskLineModel* lines,
                                    const std::vector<int>& rows, TArrowKey key, int snapStep);

// The rows lying strictly inside a rubber band drawn from its press point
// with `band`'s left and top and a width and height that are negative while
// the mouse was left of or above the press point. Items touching the band's
// edges are not inside.
std::vector<int> RowsInsideBand(const TDeskItemModel& items, const QRect& band);
