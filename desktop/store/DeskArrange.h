#pragma once
// The desktop toolbar's arrangement of the selected desk items, on the
// store's side: aligning and distributing them (their places change in the
// page's model only; the page's save writes them), the three size steps
// (stored at once), and taking back the last line drawn by line drawing.
// The items are given as rows of a page's model, in row order.

#include <QPoint>
#include <QRect>

#include <optional>
#include <string>
#include <vector>

#include "platform/vcl/RowGrid.h"

class TDesktop;
class TDeskItemModel;
class TDeskLineModel;

// The Tags of the "Align Shapes" dialog.
enum TAlignMode {
    amTop = 1,
    amCenter = 2,  // the mean of the vertical centres
    amBottom = 3,
    amLeft = 4,
    amMiddle = 5,  // the mean of the horizontal centres
    amRight = 6,
};

// The Tags of the "Distribute Shapes" dialog.
enum TDistributeMode {
    dmVerticalSpace = 1,  // equal space between bottom and next top
    dmVerticalCenter = 2,
    dmBottom = 3,
    dmTop = 4,
    dmHorizontalSpace = 5,  // equal space between right and next left
    dmHorizontalCenter = 6,
    dmRight = 7,
    dmLeft = 8,
};

// The Tags of the size buttons.
enum TSizeStep {
    ssReset = 1,    // 48 x 48
    ssLarger = 2,   // 4 more each way
    ssSmaller = 3,  // 4 less each way
};

// Items are never made smaller than this by the size buttons.
inline constexpr int MinToolItemSize = 36;

// The bounds after aligning, in the order given. No bounds or an unknown
// mode: the bounds as they were.
std::vector<QRect> AlignBounds(const std::vector<QRect>& bounds, int mode);
// The bounds after distributing, in the order given: the items sorted by
// the mode's key, the first and last stay and the others are spaced by the
// mean gap. Fewer than two bounds or an unknown mode: the bounds as they were.
std::vector<QRect> DistributeBounds(const std::vector<QRect>& bounds, int mode);
// A side after a size step (the Tag of the size button); never below 36.
int SteppedSide(int side, int step);

// Aligns or distributes the rows of a page's model: their new places go into
// the model only, and the lines of the items placed are re-created (with
// `lines`). Returns the rows placed (none for an empty list, an unknown mode,
// or fewer than two rows to distribute).
std::vector<int> AlignDeskItems(TDesktop& desk, TDeskItemModel& items, TDeskLineModel* lines,
                                const std::vector<int>& rows, int mode);
std::vector<int> DistributeDeskItems(TDesktop& desk, TDeskItemModel& items, TDeskLineModel* lines,
                                     const std::vector<int>& rows, int mode);

// The size buttons: every row gets its new size, its picture at that size
// and its lines re-created, and is stored at once. Returns the rows sized.
std::vector<int> ReSizeDeskItems(TDesktop& desk, TDeskItemModel& items, TDeskLineModel* lines,
                                 const std::vector<int>& rows, int step);

// --- The undo steps of a page (GridUndo: row 0 unused, one row per step) ---

// One "Connect" step: the places the two items had when the line was drawn,
// kept with their desk ids.
struct TConnectStep {
    int EndId = 0;  // the item pressed second (the line's end)
    QPoint EndPlace;
    int StartId = 0;  // the line's start
    QPoint StartPlace;
};

// Appends a "Connect" row: column 0 "Connect", columns 1 and 2 the end and
// start items' places as "left,top", columns 3 and 4 their desk ids.
void AddConnectStep(platform::vcl::RowGrid& undo, const TConnectStep& step);
// The last row's step when it is a "Connect" row; none for any other.
std::optional<TConnectStep> LastConnectStep(const platform::vcl::RowGrid& undo);

// Takes back the last "Connect" row: the line between its two items goes
// (from the screen and DeskLines), each item still on the page goes back to
// the place it had then and is stored, and the row is deleted. An item
// deleted since is skipped. False (nothing done) when the last row is no
// "Connect" row.
bool UndoLastConnect(TDesktop& desk, TDeskItemModel& items, TDeskLineModel& lines, platform::vcl::RowGrid& undo);
