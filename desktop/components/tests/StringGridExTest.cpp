/*
 * Drives a shown TStringGridEx with real Qt mouse and key events and checks its row flags, its
 * current row, the order of its signals, when row-count changes reach the flags, how selected rows
 * are painted and its raised 3D edges. Harness places the grid in a 320x340 window, turns row
 * numbers into points in column 1 and sends mouse events to the viewport and key events to the
 * grid. Render from WidgetProbe paints the viewport into an image, which lets the tests read the
 * flags after a paint and check pixel colours.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>

#include <memory>
#include <string>
#include <vector>

#include "desktop/components/StringGridEx.h"
#include "desktop/components/tests/WidgetProbe.h"

using namespace desktop::components;
using desktop::components::test::Render;

namespace {

// PointOf maps this to 3 pixels above the viewport's bottom edge.
constexpr int kBelowRows = -1;  // a point under the last row

// A shown grid driven by real mouse and key events.
class Harness {
public:
    // The grid is a child of window_ and is deleted with it, so grid stays valid for as long as
    // the harness lives.
    explicit Harness(int rowCount, bool multiSelect)
    {
        window_.resize(320, 340);
        grid = new TStringGridEx(&window_);
        grid->setGeometry(0, 0, 320, 340);
        grid->SetRowCount(rowCount);
        grid->SetMultiSelect(multiSelect);
        window_.show();
    }

    QPoint PointOf(int row) const
    {
        if (row == kBelowRows)
            return QPoint(40, grid->viewport()->height() - 3);
        // Column 1, because column 0 is the fixed column, as the painting test shows.
        return grid->CellRect(1, row).center();
    }
    void Mouse(QEvent::Type type, int row, Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers keys)
    {
        const QPointF at = PointOf(row);
        // The global position is mapped from the viewport point so that both coordinates agree.
        QMouseEvent event(type, at, grid->viewport()->mapToGlobal(at), button, held, keys);
        QApplication::sendEvent(grid->viewport(), &event);
    }
    void Press(int row, Qt::KeyboardModifiers keys = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(QEvent::MouseButtonPress, row, button, button, keys);
    }
    void Move(int row) { Mouse(QEvent::MouseMove, row, Qt::NoButton, Qt::LeftButton, {}); }
    // The pointer reaches the point with the button still held, then lets go.
    void Release(int row, Qt::KeyboardModifiers keys = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        // A move with the button still held comes first, so the grid sees the drag reach the
        // target row before the release.
        Mouse(QEvent::MouseMove, row, Qt::NoButton, button, keys);
        Mouse(QEvent::MouseButtonRelease, row, button, Qt::NoButton, keys);
    }
    void Click(int row, Qt::KeyboardModifiers keys = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        Press(row, keys, button);
        Release(row, keys, button);
    }
    void Key(int key, Qt::KeyboardModifiers keys = {}, bool autoRepeat = false)
    {
        // The same autoRepeat flag goes to both the press and the release.
        QKeyEvent press(QEvent::KeyPress, key, keys, QString(), autoRepeat);
        QApplication::sendEvent(grid, &press);
        QKeyEvent release(QEvent::KeyRelease, key, keys, QString(), autoRepeat);
        QApplication::sendEvent(grid, &release);
    }
    std::string Flags() const
    {
        std::string flags;
        // Reads RowSelected for each row up to RowCount, giving strings in the same form as the
        // RowSelection tests.
        for (int row = 0; row < grid->RowCount(); ++row)
            flags += grid->RowSelected(row) ? 'Y' : 'N';
        return flags;
    }

    TStringGridEx* grid;

private:
    QWidget window_;
};

}  // namespace

TEST(StringGridEx, SelectsRowsWithTheMouse)
{
    // Captured by reference in the right-click case, which needs an empty set of modifiers.
    const Qt::KeyboardModifiers none;
    const struct {
        const char* name;
        int rowCount;
        bool multiSelect;
        std::function<void(Harness&)> act;
        std::string flags;
        int currentRow;
    } cases[] = {
        {"new grid", 5, false, [](Harness&) {}, "NYNNN", 1},
        {"single: click", 10, false, [](Harness& h) { h.Click(4); }, "NNNNYNNNNN", 4},
        {"single: shift and ctrl make no difference", 10, false,
         [](Harness& h) {
             h.Click(4);
             h.Click(6, Qt::ShiftModifier);
             h.Click(2, Qt::ControlModifier);
         },
         "NNYNNNNNNN", 2},
        {"single: a right click selects too", 10, false, [&](Harness& h) { h.Click(5, none, Qt::RightButton); },
         "NNNNNYNNNN", 1},
        {"single: a click on the fixed row sets its flag", 5, false, [](Harness& h) { h.Click(0); }, "YNNNN", 1},
        {"multi: drag from 3 to 7", 10, true,
         [](Harness& h) {
             h.Press(3);
             h.Move(5);
             h.Release(7);
         },
         "NNNYYYYYNN", 7},
        {"multi: shift-click ranges from the earlier anchor", 10, true,
         [](Harness& h) {
             h.Press(3);
             h.Release(7);
             h.Click(9, Qt::ShiftModifier);
         },
         "NYYYYYYYYY", 9},
        {"multi: ctrl-click on a selected row deselects it alone", 10, true,
         [](Harness& h) {
             h.Click(2);
             h.Click(5, Qt::ControlModifier);
             h.Click(8, Qt::ControlModifier);
             h.Click(5, Qt::ControlModifier);
         },
         "NNYNNNNNYN", 5},
        {"multi: shift and ctrl together change nothing", 10, true,
         [](Harness& h) {
             h.Click(2);
             h.Click(6, Qt::ShiftModifier | Qt::ControlModifier);
         },
         "NNYNNNNNNN", 6},
        {"multi: release below the last row", 5, true,
         [](Harness& h) {
             h.Press(2);
             h.Release(kBelowRows);
         },
         "NNYYY", 2},
    };
    for (const auto& c : cases) {
        // A fresh harness for each case, so no case sees another's flags.
        Harness h(c.rowCount, c.multiSelect);
        c.act(h);
        EXPECT_EQ(h.Flags(), c.flags) << c.name;
        EXPECT_EQ(h.grid->Row(), c.currentRow) << c.name;
    }
}

TEST(StringGridEx, SelectsRowsWithTheKeys)
{
    const struct {
        const char* name;
        bool multiSelect;
        std::function<void(Harness&)> act;
        std::string flags;
        int currentRow;
    } cases[] = {
        {"down", false, [](Harness& h) { h.Key(Qt::Key_Down); }, "NNYNNNNNNN", 2},
        {"multi: down selects the new row only", true,
         [](Harness& h) {
             h.Press(3);
             h.Release(6);
             h.Key(Qt::Key_Down);
         },
         "NNNNNNNYNN", 7},
        {"end, then home", false,
         [](Harness& h) {
             h.Key(Qt::Key_End);
             h.Key(Qt::Key_Home);
         },
         "NYNNNNNNNN", 1},
        {"page down from the top", false, [](Harness& h) { h.Key(Qt::Key_PageDown); }, "NNNNNNNNNY", 9},
        {"left keeps the row and selects it alone", true,
         [](Harness& h) {
             h.Click(4);
             h.Click(6, Qt::ControlModifier);
             h.Key(Qt::Key_Left);
         },
         "NNNNNNYNNN", 6},
        {"multi: shift-down adds, shift-up keeps", true,
         [](Harness& h) {
             h.Click(2);
             h.Key(Qt::Key_Down, Qt::ShiftModifier);
             h.Key(Qt::Key_Down, Qt::ShiftModifier);
             h.Key(Qt::Key_Up, Qt::ShiftModifier);
         },
         "NNYYYNNNNN", 3},
        {"single: shift-down moves without selecting", false,
         [](Harness& h) { h.Key(Qt::Key_Down, Qt::ShiftModifier); }, "NYNNNNNNNN", 2},
        {"keypad arrows count as arrows", false, [](Harness& h) { h.Key(Qt::Key_Down, Qt::KeypadModifier); },
         "NNYNNNNNNN", 2},
        {"a held key selects when it comes up", false,
         [](Harness& h) {
             // Press, a release marked as auto-repeat, then a second press with no final release:
             // the current row reaches 3, but the flags still show only row 1.
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
             QApplication::sendEvent(h.grid, &press);
             QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, QString(), true);
             QApplication::sendEvent(h.grid, &repeat);
             QApplication::sendEvent(h.grid, &press);
         },
         "NYNNNNNNNN", 3},
    };
    for (const auto& c : cases) {
        Harness h(10, c.multiSelect);
        c.act(h);
        EXPECT_EQ(h.Flags(), c.flags) << c.name;
        EXPECT_EQ(h.grid->Row(), c.currentRow) << c.name;
    }
}

TEST(StringGridEx, EventsFollowTheSelection)
{
    Harness h(10, true);
    std::vector<std::string> seen;
    // Each handler records the flags at the moment the signal fires; the expected strings show
    // that they are already updated.
    QObject::connect(h.grid, &TStringGrid::OnMouseUp, [&](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        seen.push_back("up " + h.Flags());
    });
    QObject::connect(h.grid, &TStringGrid::OnKeyUp,
                     [&](int, Qt::KeyboardModifiers) { seen.push_back("key " + h.Flags()); });
    h.Click(4);
    h.Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(seen, (std::vector<std::string>{"up NNNNYNNNNN", "key NNNNYYNNNN"}));
}

TEST(StringGridEx, RowCountChangesReachTheFlagsAtTheNextPaint)
{
    Harness h(10, true);
    h.Press(3);
    h.Release(5);
    h.grid->SetRowCount(12);
    // SetRowCount does not touch the flags; they follow the new count when the viewport paints.
    Render(*h.grid->viewport());
    EXPECT_EQ(h.Flags(), "NNNYYYNNNNNN");

    h.grid->SetRowCount(8);
    // Rendered only after this check, so the stale flag of row 3 is still there.
    EXPECT_TRUE(h.grid->RowSelected(3)) << "not before the grid paints";
    Render(*h.grid->viewport());
    EXPECT_EQ(h.Flags(), "NNNNNNNN");
}

TEST(StringGridEx, PaintsSelectedRowsInTheSelectedColours)
{
    Harness h(10, true);
    TStringGridEx& grid = *h.grid;
    QFont font = grid.font();
    font.setPixelSize(16);
    // Without antialiasing the text pixels are exactly the text colour, which hasText needs.
    font.setStyleStrategy(QFont::NoAntialias);
    grid.setFont(font);
    grid.SetColor(0x808080);
    // Colours are written as 0x00BBGGRR, so 0x0000FF is red and 0x00FF00 is green.
    grid.SetSelectedColor(0x0000FF);      // red
    grid.SetSelectedTextColor(0x00FF00);  // green
    for (int row = 1; row < 10; ++row)
        grid.SetCells(1, row, "MMMM");
    h.Press(3);
    h.Release(5);  // rows 3 to 5 selected; row 5 current

    const QImage shown = Render(*grid.viewport());
    // Samples 2 pixels in from the cell's bottom-right corner, away from the text and the grid
    // lines.
    auto ground = [&](int col, int row) {
        const QRect r = grid.CellRect(col, row);
        return shown.pixelColor(r.right() - 2, r.bottom() - 2);
    };
    // Scans every pixel of the cell for the exact colour.
    auto hasText = [&](int col, int row, QColor colour) {
        const QRect r = grid.CellRect(col, row);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (shown.pixelColor(x, y) == colour)
                    return true;
        return false;
    };
    const QColor red(Qt::red), green(Qt::green);
    for (int row : {3, 4, 5}) {
        EXPECT_EQ(ground(1, row), red) << row;
        EXPECT_TRUE(hasText(1, row, green)) << row;
        // The fixed column keeps clBtnFace even on selected rows.
        EXPECT_EQ(ground(0, row), grid.ToQColor(clBtnFace)) << "fixed cell of row " << row;
    }
    EXPECT_EQ(ground(1, 7), grid.ToQColor(0x808080));
    EXPECT_FALSE(hasText(1, 7, green));

    // The fixed row takes a flag from a click but keeps its look.
    h.Click(0, Qt::ControlModifier);
    ASSERT_TRUE(grid.RowSelected(0));
    EXPECT_EQ(Render(*grid.viewport()).pixelColor(grid.CellRect(1, 0).center()), grid.ToQColor(clBtnFace));
}

// The left and top edges of a cell are raised in clHighlightText only when Ctl3d is on and both
// goHorzLine and goVertLine are set; the centre of the cell always stays the base colour.
TEST(StringGridEx, Ctl3dRaisesTheLeftAndTopEdgeWithBothGridLines)
{
    const TGridOptions rowSelect =
        goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goDrawFocusSelected | goRowSelect;
    const struct {
        bool ctl3d;
        TGridOptions options;
        bool raised;
    } cases[] = {
        {false, rowSelect, false},
        {true, rowSelect, true},
        {true, rowSelect & ~goHorzLine, false},
        {true, rowSelect & ~goVertLine, false},
    };
    for (const auto& c : cases) {
        Harness h(10, false);
        h.grid->SetColor(0x808080);
        h.grid->SetOptions(c.options);
        h.grid->SetCTL3D(c.ctl3d);
        const QImage shown = Render(*h.grid->viewport());
        // Cell (2, 6) is a plain cell on a row that is not selected, so the base colour applies
        // outside its edges.
        const QRect r = h.grid->CellRect(2, 6);
        const QColor edge = c.raised ? h.grid->ToQColor(clHighlightText) : h.grid->ToQColor(0x808080);
        EXPECT_EQ(shown.pixelColor(r.left(), r.center().y()), edge) << c.ctl3d << " " << c.options;
        EXPECT_EQ(shown.pixelColor(r.center().x(), r.top()), edge) << c.ctl3d << " " << c.options;
        EXPECT_EQ(shown.pixelColor(r.center()), h.grid->ToQColor(0x808080));
    }
}
