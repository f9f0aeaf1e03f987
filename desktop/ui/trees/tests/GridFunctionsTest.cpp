// The grid sorts on both kinds of grid, PadNumber, the shortcut writer and the notice.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "desktop/ui/trees/StringGridFunctions.h"
#include "platform/shell/Shortcuts.h"
#include "platform/vcl/Dialogs.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using desktop::components::TStringGrid;
using platform::vcl::RowGrid;

namespace {

using Column = std::vector<std::string>;

// A grid of three columns whose rows from `first` on hold the keys in column
// 1, a row label in column 0 (so whole rows can be followed) and a marker
// object per row (objects must stay where they are).
template <class Grid>
void Fill(Grid& grid, int first, const Column& keys);

int marker[16];

template <>
void Fill(RowGrid& grid, int first, const Column& keys)
{
    grid.SetColCount(3);
    grid.SetRowCount(first + static_cast<int>(keys.size()));
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        grid.SetCells(0, first + i, QString("r%1").arg(i).toStdString());
        grid.SetCells(1, first + i, keys[i]);
    }
    for (int row = 0; row < grid.RowCount(); ++row)
        grid.SetObjects(0, row, &marker[row]);
}

template <>
void Fill(TStringGrid& grid, int first, const Column& keys)
{
    grid.SetColCount(3);
    grid.SetRowCount(first + static_cast<int>(keys.size()));
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        grid.SetCells(0, first + i, QString("r%1").arg(i));
        grid.SetCells(1, first + i, QString::fromStdString(keys[i]));
    }
    for (int row = 0; row < grid.RowCount(); ++row)
        grid.SetObjects(0, row, &marker[row]);
}

std::string Text(const RowGrid& grid, int col, int row) { return grid.Cells(col, row); }
std::string Text(const TStringGrid& grid, int col, int row) { return grid.Cells(col, row).toStdString(); }

// Column `col` of rows first..RowCount-1.
template <class Grid>
Column Read(const Grid& grid, int col, int first)
{
    Column out;
    for (int row = first; row < grid.RowCount(); ++row)
        out.push_back(Text(grid, col, row));
    return out;
}

template <class Grid>
bool ObjectsInPlace(const Grid& grid)
{
    for (int row = 0; row < grid.RowCount(); ++row)
        if (grid.Objects(0, row) != &marker[row])
            return false;
    return true;
}

enum class Sort { Text, Number, Rows };

struct SortCase {
    Sort sort;
    Column keys;    // from row 1 (Text, Number) or row 0 (Rows)
    Column sorted;  // the keys afterwards
    Column labels;  // the row labels afterwards
};

const SortCase kSortCases[] = {
    // Ordinal and case-sensitive: upper case comes first.
    {Sort::Text, {"b", "a", "B"}, {"B", "a", "b"}, {"r2", "r1", "r0"}},
    // Equal keys: the first smallest wins, so the two 10s change their order.
    {Sort::Number, {"10", "9", "10"}, {"9", "10", "10"}, {"r1", "r0", "r2"}},
    {Sort::Number, {"3", "-1", " 2", "$10"}, {"-1", " 2", "3", "$10"}, {"r1", "r2", "r0", "r3"}},
    // By text "10" comes before "9".
    {Sort::Text, {"9", "10", "0010"}, {"0010", "10", "9"}, {"r2", "r1", "r0"}},
    {Sort::Text, {"a", "a", "a"}, {"a", "a", "a"}, {"r0", "r1", "r2"}},
    {Sort::Text, {}, {}, {}},
    // Row 0 takes part; the last row is never compared or moved, number or not.
    {Sort::Rows, {"5", "4", "1", ""}, {"1", "4", "5", ""}, {"r2", "r1", "r0", "r3"}},
    {Sort::Rows, {"2", "1", "0"}, {"1", "2", "0"}, {"r1", "r0", "r2"}},
};

template <class Grid>
void RunSortCases()
{
    for (const SortCase& c : kSortCases) {
        SCOPED_TRACE(::testing::PrintToString(c.keys));
        Grid grid;
        const int first = c.sort == Sort::Rows ? 0 : 1;
        Fill(grid, first, c.keys);
        switch (c.sort) {
        case Sort::Text: SortGridByText(grid, 1); break;
        case Sort::Number: SortGridByNumber(grid, 1); break;
        case Sort::Rows: SortRowsByNumber(grid, 1); break;
        }
        EXPECT_EQ(Read(grid, 1, first), c.sorted);
        EXPECT_EQ(Read(grid, 0, first), c.labels);
        EXPECT_TRUE(ObjectsInPlace(grid));
    }
}

template <class Grid>
void RunNotANumber()
{
    for (const Sort sort : {Sort::Number, Sort::Rows}) {
        Grid grid;
        Fill(grid, 1, {"4", "x1", "2", "0"});
        if (sort == Sort::Number)
            EXPECT_THROW(SortGridByNumber(grid, 1), EConvertError);
        else
            EXPECT_THROW(SortRowsByNumber(grid, 1), EConvertError);
    }
}

}  // namespace

TEST(GridFunctions, SortsOnHiddenRowGrids) { RunSortCases<RowGrid>(); }

TEST(GridFunctions, SortsOnVisibleStringGrids) { RunSortCases<TStringGrid>(); }

TEST(GridFunctions, ALongTextSortMakesTheSameExchangesAsTheRowByRowSort)
{
    // Keys from a small alphabet, so that most have equals; the labels show where each row went.
    for (const int count : {65, 300, 1000}) {
        RowGrid grid(2, count + 1);
        std::vector<std::pair<std::string, std::string>> expected;
        for (int row = 1; row <= count; ++row) {
            const std::string key(1, static_cast<char>('a' + (row * 7919) % 5));
            grid.SetCells(0, row, std::to_string(row));
            grid.SetCells(1, row, key);
            expected.emplace_back(std::to_string(row), key);
        }
        // The row-by-row selection sort: the first smallest later row changes places with each row.
        for (size_t i = 0; i < expected.size(); ++i) {
            size_t best = i;
            for (size_t j = i + 1; j < expected.size(); ++j)
                if (expected[j].second < expected[best].second)
                    best = j;
            std::swap(expected[i], expected[best]);
        }
        SortGridByText(grid, 1);
        for (int row = 1; row <= count; ++row) {
            ASSERT_EQ(grid.Cells(0, row), expected[static_cast<size_t>(row - 1)].first) << count << " row " << row;
            ASSERT_EQ(grid.Cells(1, row), expected[static_cast<size_t>(row - 1)].second) << count << " row " << row;
        }
    }
}

TEST(GridFunctions, ACellThatIsNotANumberRaises)
{
    RunNotANumber<RowGrid>();
    RunNotANumber<TStringGrid>();
    EXPECT_THROW(GridStrToInt(std::string("")), EConvertError);
    EXPECT_THROW(GridStrToInt(QString("12 ")), EConvertError);
    EXPECT_EQ(GridStrToInt(QString("  -12")), -12);
}

TEST(GridFunctions, PadNumber)
{
    const struct {
        const char* text;
        int width;
        const char* padded;
    } cases[] = {{" 42 ", 5, "00042"}, {"123", 2, "123"}, {"7", 10, "0000000007"}, {"", 3, "000"},
                 {"12", 2, "12"},      {"\t9\r\n", 2, "09"}, {"x", 0, "x"}};
    for (const auto& c : cases)
        EXPECT_EQ(PadNumber(c.text, c.width), c.padded) << '"' << c.text << "\" " << c.width;
}

TEST(GridFunctions, CreateShortcutTakesAFreeNameAndNeverReplacesAFile)
{
    kelvo::test::TempDir dir;
    const fs::path target = dir / "Docs" / "plan.doc";
    kelvo::test::WriteFile(target, "plan");
    const fs::path pages = dir / "Pages";
    fs::create_directories(pages);
    const std::string folder = pages.string() + "/";

    std::string first;
    ASSERT_TRUE(CreateShortcut(target.string(), folder, first));
    EXPECT_EQ(first, (pages / "plan.doc.lnk").string());
    EXPECT_EQ(platform::shell::ResolveShortcut(first), target.string());

    // A file already holds the next free name: it is left alone and the name after it is taken.
    kelvo::test::WriteFile(pages / "(1)plan.doc.lnk", "mine");
    std::string second;
    ASSERT_TRUE(CreateShortcut(target.string(), folder, second));
    EXPECT_EQ(second, (pages / "(2)plan.doc.lnk").string());
    EXPECT_EQ(kelvo::test::ReadFile(pages / "(1)plan.doc.lnk"), "mine");
    EXPECT_EQ(platform::shell::ResolveShortcut(first), target.string());

    // A folder that does not exist: nothing is made and no path is given.
    std::string none = "stale";
    EXPECT_FALSE(CreateShortcut(target.string(), (dir / "Missing").string() + "/", none));
    EXPECT_EQ(none, "");
}

TEST(GridFunctions, ShowNotImplemented)
{
    platform::vcl::RecordingDialogs dialogs;
    ShowNotImplemented();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"not yet implemented"});
}
