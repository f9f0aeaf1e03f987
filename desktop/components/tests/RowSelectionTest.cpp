/*
 * Table-driven tests of TRowSelection, the row-flag rules of a grid, without any widget. Each Case
 * starts a fresh selection with its row count and one fixed row, sets MultiSelect, replays its
 * Events through Apply in order, and then compares the Y/N flag string, the anchor row and the
 * known row count. Small builders make the events; Press pairs a down and an up on one row, and
 * Join concatenates such runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/components/RowSelection.h"

using namespace desktop::components;

namespace {

// One event of a case: a button down or up over a row, a key coming up with
// the grid's current row, or the grid's row count changing.
struct Event {
    // For Rows the row field holds the new count; for Multi it holds 1 or 0.
    enum Kind { Down, Up, Key, Rows, Multi } kind;
    int row;
    TShiftState shift = 0;
    // False stands for a key that does not move the current row; see OtherKey.
    bool navigation = true;
};

Event Down(int row) { return {Event::Down, row}; }
Event Up(int row, TShiftState shift = 0) { return {Event::Up, row, shift}; }
// Only an up event is sent, because the press row is kept only with MultiSelect, as the second
// test checks.
Event Click(int row, TShiftState shift = 0) { return Up(row, shift); }  // press row only matters with MultiSelect
Event Arrow(int currentRow, TShiftState shift = 0) { return {Event::Key, currentRow, shift}; }
Event OtherKey(int currentRow) { return {Event::Key, currentRow, 0, false}; }
Event Rows(int count) { return {Event::Rows, count}; }
Event MultiSelect(bool on) { return {Event::Multi, on ? 1 : 0}; }

struct Case {
    const char* name;
    int rowCount;
    bool multiSelect;
    std::vector<Event> events;
    std::string flags;
    int anchor;
};

// Each event becomes exactly one TRowSelection call, in the given order.
void Apply(TRowSelection& selection, const std::vector<Event>& events)
{
    for (const Event& e : events) {
        switch (e.kind) {
        case Event::Down:
            selection.MouseDown(e.row);
            break;
        case Event::Up:
            selection.MouseUp(e.row, e.shift);
            break;
        case Event::Key:
            selection.KeyUp(e.navigation, e.shift, e.row);
            break;
        case Event::Rows:
            selection.SyncRowCount(e.row);
            break;
        case Event::Multi:
            selection.SetMultiSelect(e.row != 0);
            break;
        }
    }
}

// Press and release on the same row.
std::vector<Event> Press(int row, TShiftState shift = 0) { return {Down(row), Up(row, shift)}; }

// Concatenates the parts in order, so whole presses and single events can be mixed into one case.
std::vector<Event> Join(std::initializer_list<std::vector<Event>> parts)
{
    std::vector<Event> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Flags give one Y or N per row, with row 0 as the fixed row. Worked cases: after a drag from 3 to
// 7 the anchor stays 1, so a shift-click on 9 selects rows 1 to 9. A ctrl-click on 7 anchors
// there, so a shift-click on 3 gives rows 3 to 7. Row -1 stands for a point below the last row and
// acts on it. An anchor of 9 left after shrinking to 5 rows lets a shift-click on 2 cover rows 2
// to 4 only.
const Case kCases[] = {
    // A new grid: the first row below the fixed row is selected and anchored.
    {"new grid", 5, false, {}, "NYNNN", 1},
    {"new multi-select grid", 5, true, {}, "NYNNN", 1},

    // Without MultiSelect a click moves the one selected row; keys make no difference.
    {"single: click", 5, false, {Click(3)}, "NNNYN", 3},
    {"single: shift-click", 5, false, Join({Press(3), Press(1, ssShift)}), "NYNNN", 1},
    {"single: ctrl-click", 5, false, Join({Press(3), Press(4, ssCtrl)}), "NNNNY", 4},
    {"single: click on a fixed row", 5, false, {Click(0)}, "YNNNN", 0},
    {"single: release below the rows", 5, false, {Click(-1)}, "NNNNY", 4},
    {"single: a click clears only the anchor's flag", 10, true,
     Join({Press(3), {Down(3), Up(6), MultiSelect(false)}, Press(8)}), "NNNNYYYNYN", 8},

    // With MultiSelect.
    {"multi: plain click", 10, true, Press(4), "NNNNYNNNNN", 4},
    {"multi: drag from 3 to 7", 10, true, {Down(3), Up(7)}, "NNNYYYYYNN", 1},
    {"multi: drag upwards", 10, true, {Down(7), Up(3)}, "NNNYYYYYNN", 1},
    {"multi: shift-click ranges from the earlier anchor", 10, true, Join({{Down(3), Up(7)}, Press(9, ssShift)}),
     "NYYYYYYYYY", 1},
    {"multi: shift-click replaces the selection", 10, true, Join({Press(5), Press(7, ssCtrl), Press(3, ssShift)}),
     "NNNYYYYYNN", 7},
    {"multi: ctrl-click adds and anchors", 10, true, Join({Press(2), Press(5, ssCtrl)}), "NNYNNYNNNN", 5},
    {"multi: ctrl-click on a selected row deselects it alone", 10, true,
     Join({Press(2), Press(5, ssCtrl), Press(2, ssCtrl)}), "NNNNNYNNNN", 5},
    {"multi: shift and ctrl together change nothing", 10, true, Join({Press(2), Press(6, ssShift | ssCtrl)}),
     "NNYNNNNNNN", 2},
    {"multi: alt changes nothing", 10, true, Join({Press(2), Press(6, ssAlt)}), "NNYNNNNNNN", 2},
    {"multi: release below the rows acts on the last row", 5, true, {Down(2), Up(-1)}, "NNYYY", 1},
    {"multi: press and release below the rows", 5, true, {Down(-1), Up(-1)}, "NNNNY", 4},
    {"multi: a press over no row makes a plain click", 10, true, {Down(-1), Up(6)}, "NNNNNNYNNN", 6},

    // Keys: the press has already moved the current row.
    {"arrow selects the current row", 5, false, {Arrow(3)}, "NNNYN", 3},
    {"multi: arrow selects the current row only", 10, true, Join({{Down(3), Up(7)}, {Arrow(8)}}), "NNNNNNNNYN", 8},
    {"multi: shift-arrows add rows", 10, true, {Arrow(2), Arrow(3, ssShift), Arrow(4, ssShift)}, "NNYYYNNNNN", 4},
    {"multi: shift-arrows back never remove rows", 10, true,
     {Arrow(2), Arrow(3, ssShift), Arrow(4, ssShift), Arrow(3, ssShift)}, "NNYYYNNNNN", 3},
    {"multi: shift-arrow keeps rows selected elsewhere", 10, true,
     Join({Press(8), Press(6, ssCtrl), {Arrow(5, ssShift)}}), "NNNNNYYNYN", 5},
    {"single: shift-arrow changes nothing", 5, false, {Arrow(3, ssShift)}, "NYNNN", 1},
    {"ctrl-arrow changes nothing", 5, true, {Arrow(3, ssCtrl)}, "NYNNN", 1},
    {"another key changes nothing", 5, false, {OtherKey(3)}, "NYNNN", 1},

    // Row count changes.
    {"growing keeps the selection", 10, true, Join({{Down(3), Up(5)}, {Rows(12)}}), "NNNYYYNNNNNN", 1},
    {"shrinking clears every flag", 12, true, Join({{Down(3), Up(5)}, {Rows(8)}}), "NNNNNNNN", 1},
    {"a range past the shrunk rows stops at the last row", 10, true,
     Join({Press(9), {Rows(5)}, Press(2, ssShift)}), "NNYYY", 9},
    {"single: an anchor past the rows is skipped", 10, false, Join({Press(9), {Rows(5)}, Press(2)}), "NNYNN", 2},
};

}  // namespace

TEST(RowSelection, RulesOfMouseAndKeys)
{
    for (const Case& c : kCases) {
        // The second argument is the one fixed row that the cases assume.
        TRowSelection selection(c.rowCount, 1);
        selection.SetMultiSelect(c.multiSelect);
        Apply(selection, c.events);
        EXPECT_EQ(selection.Flags(), c.flags) << c.name;
        EXPECT_EQ(selection.AnchorRow(), c.anchor) << c.name;
        // After a Rows event the known count follows it, so it always equals the length of the
        // expected flags.
        EXPECT_EQ(selection.KnownRowCount(), static_cast<int>(c.flags.size())) << c.name;
    }
}

TEST(RowSelection, PressRowIsKeptOnlyWithMultiSelect)
{
    TRowSelection selection(5, 1);
    selection.MouseDown(3);
    // Without MultiSelect a press records no row, so -1 remains.
    EXPECT_EQ(selection.PressRow(), -1);
    selection.SetMultiSelect(true);
    selection.MouseDown(3);
    EXPECT_EQ(selection.PressRow(), 3);
    // KeyUp returns whether the grid has to be painted again; here a non-navigation key, and an
    // Alt-arrow, give false.
    EXPECT_FALSE(selection.KeyUp(false, 0, 2)) << "a key that is not a navigation key leaves the grid unpainted";
    EXPECT_TRUE(selection.KeyUp(true, 0, 2));
    EXPECT_FALSE(selection.KeyUp(true, ssAlt, 2));
}
