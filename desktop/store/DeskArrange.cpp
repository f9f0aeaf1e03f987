/*
 * Computes new places and sizes for the selected desk items of a page and applies them to the
 * page's model, and records and takes back "Connect" steps in a page's undo grid. ListedItems
 * keeps only the rows the model knows, in the order given, with their bounds; AlignBounds,
 * DistributeBounds and SteppedSide compute new rectangles without touching anything; Place then
 * writes them into the model and re-creates lines inside one transaction. Resizing also stores
 * each item and its picture at once. AddConnectStep writes a row as text that LastConnectStep
 * parses back, and UndoLastConnect uses that parsed step.
 */
#include "desktop/store/DeskArrange.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskLines.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/ItemPictures.h"
#include "platform/db/Session.h"
#include "platform/vcl/Numbers.h"

using platform::vcl::Round;

namespace {

// The marker in column 0 that tells a connect step apart from other undo rows; LastConnectStep
// compares against it.
constexpr const char* kConnect = "Connect";
constexpr int kResetSide = 48;

// The half of a side as the original rounded it (halves to even).
int Half(int side) { return Round(side / 2.0); }
// Centres use the rounded half side: top 10, height 30 gives 25.
int CentreY(const QRect& b) { return b.top() + Half(b.height()); }
int CentreX(const QRect& b) { return b.left() + Half(b.width()); }
// These give top + height, one past what QRect::bottom() and QRect::right() return, so an item's
// far edge and the next item's near edge are measured the same way.
int Bottom(const QRect& b) { return b.top() + b.height(); }
int Right(const QRect& b) { return b.left() + b.width(); }

// The key the items are sorted by, and the ends the gaps are measured between.
int SortKey(const QRect& b, int mode)
{
    // Vertical modes sort by a y value, horizontal ones by an x value; dmLeft, and any other
    // value, sorts by the left edge.
    switch (mode) {
    case dmVerticalSpace:
    case dmVerticalCenter: return CentreY(b);
    case dmBottom: return Bottom(b);
    case dmTop: return b.top();
    case dmHorizontalSpace:
    case dmHorizontalCenter: return CentreX(b);
    case dmRight: return Right(b);
    default: return b.left();
    }
}

// In the two space modes a gap runs from one item's far edge to the next item's near edge; in the
// others it is the distance from key to key.
int GapEnd(const QRect& b, int mode)
{
    switch (mode) {
    case dmVerticalSpace: return Bottom(b);
    case dmHorizontalSpace: return Right(b);
    default: return SortKey(b, mode);
    }
}

int GapStart(const QRect& b, int mode)
{
    switch (mode) {
    case dmVerticalSpace: return b.top();
    case dmHorizontalSpace: return b.left();
    default: return SortKey(b, mode);
    }
}

// The place of an item after its predecessor `p`, already placed, at the gap.
QRect PlacedAfter(const QRect& p, const QRect& b, int mode, int gap)
{
    // Keeps the coordinate across the mode's axis and moves the item so its key sits `gap` beyond
    // the predecessor's. In dmVerticalCenter, with p at top 0 and height 40, gap 60 and h 20, the
    // top is 0+20+60-10 = 70, giving a centre of 80 = 20+60.
    const int w = b.width(), h = b.height();
    switch (mode) {
    case dmVerticalSpace: return {b.left(), p.top() + p.height() + gap, w, h};
    case dmVerticalCenter: return {b.left(), p.top() + Half(p.height()) + gap - Half(h), w, h};
    case dmBottom: return {b.left(), p.top() + p.height() + gap - h, w, h};
    case dmTop: return {b.left(), p.top() + gap, w, h};
    case dmHorizontalSpace: return {p.left() + p.width() + gap, b.top(), w, h};
    case dmHorizontalCenter: return {p.left() + Half(p.width()) + gap - Half(w), b.top(), w, h};
    case dmRight: return {p.left() + p.width() + gap - w, b.top(), w, h};
    default: return {p.left() + gap, b.top(), w, h};
    }
}

// Reads "left,top". Text without a comma gives y 0, and text that is not a number reads as 0
// through atoi.
QPoint ParsePlace(const std::string& text)
{
    const auto comma = text.find(',');
    if (comma == std::string::npos)
        return {std::atoi(text.c_str()), 0};
    return {std::atoi(text.substr(0, comma).c_str()), std::atoi(text.substr(comma + 1).c_str())};
}

// Writes the form that ParsePlace reads back: (12,-3) becomes "12,-3".
std::string PlaceText(QPoint place) { return std::to_string(place.x()) + "," + std::to_string(place.y()); }

// The rows that are items of the model, with their bounds.
std::pair<std::vector<int>, std::vector<QRect>> ListedItems(const TDeskItemModel& items, const std::vector<int>& rows)
{
    // The two vectors stay parallel, index by index, and rows the model rejects are dropped
    // without a trace.
    std::pair<std::vector<int>, std::vector<QRect>> listed;
    for (int row : rows)
        if (items.IsRow(row)) {
            listed.first.push_back(row);
            listed.second.push_back(items.Item(row).Bounds);
        }
    return listed;
}

// Gives the rows their new places in the model and re-creates the lines of
// `redraw`; nothing is written to DeskItems.
std::vector<int> Place(TDesktop& desk, TDeskItemModel& items, TDeskLineModel* lines, const std::vector<int>& rows,
                       const std::vector<QRect>& bounds, const std::vector<bool>& redraw)
{
    // Every SetBounds and line re-creation runs inside this transaction, and Commit is reached
    // only after every row has been placed. Lines are skipped when `lines` is null, the row is not
    // flagged, or the model is a bench.
    platform::db::TTransaction transaction(desk.Data().Session());
    for (size_t i = 0; i < rows.size(); ++i) {
        items.SetBounds(rows[i], bounds[i]);
        if (lines && redraw[i] && !items.IsBench())
            RedrawItemLines(desk, items, *lines, items.Item(rows[i]).DeskId);
    }
    transaction.Commit();
    return rows;
}

}  // namespace

std::vector<QRect> AlignBounds(const std::vector<QRect>& bounds, int mode)
{
    if (bounds.empty() || mode < amTop || mode > amRight)
        return bounds;
    // The first pass gathers the outer edges and the sums of the centres; the second pass moves
    // each rectangle along one axis only.
    int smallestLeft = 99999, largestRight = 0, smallestTop = 99999, largestBottom = 0;
    double sumCentreY = 0, sumCentreX = 0;
    for (const QRect& b : bounds) {
        smallestLeft = std::min(smallestLeft, b.left());
        largestRight = std::max(largestRight, Right(b));
        smallestTop = std::min(smallestTop, b.top());
        largestBottom = std::max(largestBottom, Bottom(b));
        sumCentreY += CentreY(b);
        sumCentreX += CentreX(b);
    }
    const double n = static_cast<double>(bounds.size());
    // The mean centre: with centres 10 and 30, cy is 20, and an item of height 10 gets top 20-5 =
    // 15.
    const int cy = Round(sumCentreY / n), cx = Round(sumCentreX / n);
    std::vector<QRect> placed;
    placed.reserve(bounds.size());
    for (QRect b : bounds) {
        switch (mode) {
        case amTop: b.moveTop(smallestTop); break;
        case amCenter: b.moveTop(cy - Half(b.height())); break;
        case amBottom: b.moveTop(largestBottom - b.height()); break;
        case amLeft: b.moveLeft(smallestLeft); break;
        case amMiddle: b.moveLeft(cx - Half(b.width())); break;
        // Only amRight reaches here, because the mode range was checked above.
        default: b.moveLeft(largestRight - b.width()); break;
        }
        placed.push_back(b);
    }
    return placed;
}

std::vector<QRect> DistributeBounds(const std::vector<QRect>& bounds, int mode)
{
    const int n = static_cast<int>(bounds.size());
    if (n < 2 || mode < dmVerticalSpace || mode > dmLeft)
        return bounds;
    // Selection sort by the key: a later item with a strictly smaller key is
    // exchanged into each place in turn, so equal keys keep no fixed order.
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        order[static_cast<size_t>(i)] = i;
    const auto key = [&](int i) { return SortKey(bounds[static_cast<size_t>(order[static_cast<size_t>(i)])], mode); };
    for (int i = 0; i < n - 1; ++i) {
        int smallest = i;
        for (int j = i + 1; j < n; ++j)
            if (key(j) < key(smallest))
                smallest = j;
        std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(smallest)]);
    }
    const auto at = [&](int i) -> const QRect& { return bounds[static_cast<size_t>(order[static_cast<size_t>(i)])]; };
    // The mean of the gaps between neighbours in sorted order. In dmVerticalSpace, items of height
    // 10 at tops 0, 15 and 50 give gaps 5 and 25, so the gap is 15. The middle item moves to top
    // 25, which leaves 15 before the last item. Overlapping items can make the gap negative.
    double total = 0;
    for (int i = 0; i + 1 < n; ++i)
        total += GapStart(at(i + 1), mode) - GapEnd(at(i), mode);
    const int gap = Round(total / (n - 1));

    std::vector<QRect> placed = bounds;
    // Runs from the second item to the one before last, so the first and last keep their places.
    // Each item is placed after its predecessor as already moved, not as it was.
    for (int i = 1; i + 1 < n; ++i) {
        const QRect& previous = placed[static_cast<size_t>(order[static_cast<size_t>(i - 1)])];
        placed[static_cast<size_t>(order[static_cast<size_t>(i)])] = PlacedAfter(previous, at(i), mode, gap);
    }
    return placed;
}

int SteppedSide(int side, int step)
{
    // For example, 38 made smaller is 34, which is raised to 36, and 36 stays 36. An unknown step
    // keeps the side but is still clamped.
    int next = side;
    switch (step) {
    case ssReset: next = kResetSide; break;
    case ssLarger: next = side + 4; break;
    case ssSmaller: next = side - 4; break;
    default: break;
    }
    return next < MinToolItemSize + 1 ? MinToolItemSize : next;
}

std::vector<int> AlignDeskItems(TDesktop& desk, TDeskItemModel& items, TDeskLineModel* lines,
                                const std::vector<int>& rows, int mode)
{
    const auto [listed, bounds] = ListedItems(items, rows);
    // Returns before any transaction is opened, so nothing is changed.
    if (listed.empty() || mode < amTop || mode > amRight)
        return {};
    // Every listed row gets its lines re-created, whether it moved or not.
    return Place(desk, items, lines, listed, AlignBounds(bounds, mode), std::vector<bool>(listed.size(), true));
}

std::vector<int> DistributeDeskItems(TDesktop& desk, TDeskItemModel& items, TDeskLineModel* lines,
                                     const std::vector<int>& rows, int mode)
{
    const auto [listed, bounds] = ListedItems(items, rows);
    if (listed.size() < 2 || mode < dmVerticalSpace || mode > dmLeft)
        return {};
    const std::vector<QRect> placed = DistributeBounds(bounds, mode);
    // The first and last in sorted order stay; the lines of the items moved are re-created.
    std::vector<bool> moved(listed.size());
    for (size_t i = 0; i < listed.size(); ++i)
        moved[i] = placed[i] != bounds[i];
    return Place(desk, items, lines, listed, placed, moved);
}

std::vector<int> ReSizeDeskItems(TDesktop& desk, TDeskItemModel& items, TDeskLineModel* lines,
                                 const std::vector<int>& rows, int step)
{
    std::vector<int> sized;
    if (step < ssReset || step > ssSmaller)
        return sized;
    // One transaction for all rows, so the stored sizes and pictures commit together. Rows the
    // model rejects are skipped and left out of the result.
    platform::db::TTransaction transaction(desk.Data().Session());
    for (int row : rows) {
        if (!items.IsRow(row))
            continue;
        const QRect b = items.Item(row).Bounds;
        // The top-left corner stays, so an item grows or shrinks to the right and downward.
        items.SetBounds(row, QRect(b.topLeft(), QSize(SteppedSide(b.width(), step), SteppedSide(b.height(), step))));
        SaveDeskItem(desk, items, row, false);
        SetDeskItemImage(desk, items, row);
        if (lines && !items.IsBench())
            RedrawItemLines(desk, items, *lines, items.Item(row).DeskId);
        sized.push_back(row);
    }
    transaction.Commit();
    return sized;
}

void AddConnectStep(platform::vcl::RowGrid& undo, const TConnectStep& step)
{
    // The columns hold the end's data before the start's, matching the columns LastConnectStep
    // reads.
    const int row = undo.AppendRow();
    undo.SetCells(0, row, kConnect);
    undo.SetCells(1, row, PlaceText(step.EndPlace));
    undo.SetCells(2, row, PlaceText(step.StartPlace));
    undo.SetCells(3, row, std::to_string(step.EndId));
    undo.SetCells(4, row, std::to_string(step.StartId));
}

std::optional<TConnectStep> LastConnectStep(const platform::vcl::RowGrid& undo)
{
    // Row 0 is never a step, so a grid with only that row has nothing to undo.
    const int row = undo.RowCount() - 1;
    if (row < 1 || undo.Cells(0, row) != kConnect)
        return std::nullopt;
    TConnectStep step;
    step.EndPlace = ParsePlace(undo.Cells(1, row));
    step.StartPlace = ParsePlace(undo.Cells(2, row));
    step.EndId = std::atoi(undo.Cells(3, row).c_str());
    step.StartId = std::atoi(undo.Cells(4, row).c_str());
    return step;
}

bool UndoLastConnect(TDesktop& desk, TDeskItemModel& items, TDeskLineModel& lines, platform::vcl::RowGrid& undo)
{
    const std::optional<TConnectStep> step = LastConnectStep(undo);
    if (!step)
        return false;
    // The line removal and every item's restored place commit together.
    platform::db::TTransaction transaction(desk.Data().Session());
    RemoveDeskLine(desk, lines, step->StartId, step->EndId);
    // Each item goes back by its desk id; one deleted since the line was drawn is not there to move.
    for (const auto& [id, place] : {std::pair{step->EndId, step->EndPlace}, std::pair{step->StartId, step->StartPlace}}) {
        const int row = items.RowOfDeskId(id);
        // A row of 0 is taken to mean the desk id was not found.
        if (!row)
            continue;
        // Only the place is restored; the item keeps its current size.
        items.SetBounds(row, QRect(place, items.Item(row).Bounds.size()));
        SaveDeskItem(desk, items, row, false);
    }
    transaction.Commit();
    // The undo row is deleted only after the commit, so if anything earlier throws, the step stays
    // in the grid to be tried again.
    undo.DeleteRow(undo.RowCount() - 1);
    return true;
}
