// The desk-item model: rows in order with their pictures (row r owns picture
// r - 1), the signals its views follow, and its items stored in the desk tables.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "desktop/store/Bench.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/Thumbnails.h"
#include "desktop/store/tests/StoreFixture.h"
#include "tests/support/Pictures.h"

namespace {

using kelvo::test::Picture;

// Sets only kind, location, caption and bounds, and every other field keeps its TDeskItem default.
// The default bounds are a 48 by 48 box at (0, 8).
TDeskItem Item(int kind, const std::string& location, const std::string& caption, QRect bounds = {0, 8, 48, 48})
{
    TDeskItem item;
    item.Kind = kind;
    item.Location = location;
    item.Bounds = bounds;
    item.Caption = caption;
    return item;
}

// Records the model's signals.
struct Signals {
    // Each lambda captures this, so a Signals object must stay at its address while the model can
    // emit. The model is the context object, so the connections end when the model is destroyed.
    // Tests build this after their setup so that only later signals are recorded.
    explicit Signals(TDeskItemModel& model)
    {
        QObject::connect(&model, &TDeskItemModel::ItemInserted, &model,
                         [this](int row, TItemArrival arrival) { inserted.emplace_back(row, arrival); });
        QObject::connect(&model, &TDeskItemModel::ItemRemoved, &model, [this](int row) { removed.push_back(row); });
        QObject::connect(&model, &TDeskItemModel::ItemChanged, &model, [this](int row) { changed.push_back(row); });
        QObject::connect(&model, &TDeskItemModel::ItemsReset, &model, [this] { ++resets; });
    }
    // Inserted rows, each with the arrival it was announced with, in emission order.
    std::vector<std::pair<int, TItemArrival>> inserted;
    std::vector<int> removed;
    std::vector<int> changed;
    // Number of ItemsReset signals heard.
    int resets = 0;
};

// Row r's picture sits at index r - 1 of Pictures(), because row 0 is not an item. The pixel at
// (24, 24) lies inside each one-colour 48 by 48 test picture, so its colour shows which picture a
// row holds.
QColor PictureColour(const TDeskItemModel& model, int row) { return model.Pictures().Bitmap(row - 1).pixelColor(24, 24); }

}  // namespace

TEST(DeskItemModel, RowsKeepTheirPicturesThroughAppendsAndRemovals)
{
    TDeskItemModel model(BenchPageId);
    // A page id of BenchPageId makes a bench model. RowCount counts row 0 too, so it is 1 while
    // Count is 0.
    EXPECT_TRUE(model.IsBench());
    EXPECT_EQ(model.Where(), BenchWhere);
    EXPECT_EQ(model.RowCount(), 1);  // row 0 is never an item
    Signals heard(model);

    // Without an arrival, the insertion is announced as Plain. Each append takes the next row: 1,
    // 2, 3.
    model.Append(Item(dkTile, "11", "red"), Picture(Qt::red));
    model.Append(Item(dkNE, "12", "green"), Picture(Qt::green), TItemArrival::SlideIn);
    model.Append(Item(dkFile, "/a.txt", "blue"), Picture(Qt::blue), TItemArrival::Selected);
    ASSERT_EQ(model.Count(), 3);
    EXPECT_EQ(heard.inserted, (std::vector<std::pair<int, TItemArrival>>{
                                  {1, TItemArrival::Plain}, {2, TItemArrival::SlideIn}, {3, TItemArrival::Selected}}));

    // Removing row 1 drops its picture as well. Green moves to row 1 and picture 0, and blue to
    // row 2 and picture 1, as the loop checks.
    model.Remove(1);
    EXPECT_EQ(heard.removed, std::vector<int>{1});
    ASSERT_EQ(model.Count(), 2);
    ASSERT_EQ(model.Pictures().Count(), 2);
    const struct {
        int row;
        const char* caption;
        QColor picture;
    } rows[] = {{1, "green", Qt::green}, {2, "blue", Qt::blue}};
    for (const auto& r : rows) {
        EXPECT_EQ(model.Item(r.row).Caption, r.caption);
        EXPECT_EQ(PictureColour(model, r.row), r.picture);
    }
    // Row 0 and row 3, one past Count 2, are ignored and emit no ItemRemoved.
    model.Remove(0);
    model.Remove(3);
    EXPECT_EQ(model.Count(), 2);  // rows out of range remove nothing
    EXPECT_EQ(heard.removed, std::vector<int>{1});
    EXPECT_THROW(model.Item(0), std::out_of_range);
}

TEST(DeskItemModel, AnItemAppendedBeyondThePicturesGetsBlankOnesBeforeItsOwn)
{
    TDeskItemModel model(7);
    EXPECT_FALSE(model.IsBench());
    EXPECT_EQ(model.Where(), DeskWhere);
    // A null picture adds nothing to Pictures.
    model.Append(Item(dkFile, "/a", "no picture"), QImage());
    model.Append(Item(dkFile, "/b", "no picture either"), QImage());
    EXPECT_EQ(model.Pictures().Count(), 0);
    // Row 3 needs picture index 2, so indexes 0 and 1 are first filled with blank pictures and the
    // count jumps from 0 to 3.
    model.Append(Item(dkTile, "5", "with a picture"), Picture(Qt::red));
    ASSERT_EQ(model.Pictures().Count(), 3);
    EXPECT_EQ(PictureColour(model, 3), QColor(Qt::red));
    // A blank filler's transparent colour is kItemGround.
    EXPECT_EQ(model.Pictures().TransparentColor(0), kItemGround);
}

TEST(DeskItemModel, ChangesAreAnnouncedOnlyWhenSomethingChanged)
{
    // Rows 1 and 3 start with the same kind and location, so FindRow below shows which match it
    // returns.
    TDeskItemModel model(BenchPageId);
    model.Append(Item(dkTile, "11", "Plan"), Picture(Qt::red));
    model.Append(Item(dkNE, "11", "An NE"), Picture(Qt::red));
    model.Append(Item(dkTile, "11", "Plan again"), Picture(Qt::red));
    Signals heard(model);

    // announcedRow 0 means the change must emit no ItemChanged. Examples are a caption row 1
    // already has, bounds equal to the current ones, or the same desk id set twice.
    const struct {
        std::function<void()> change;
        int announcedRow;  // 0: none
    } cases[] = {
        {[&] { model.SetCaption(1, "Plan"); }, 0},
        {[&] { model.SetCaption(1, "The Plan"); }, 1},
        {[&] { model.SetBounds(2, QRect(0, 8, 48, 48)); }, 0},
        {[&] { model.SetBounds(2, QRect(16, 8, 48, 48)); }, 2},
        {[&] { model.SetLocation(3, "12"); }, 3},
        {[&] { model.SetDeskId(3, 40); }, 3},
        {[&] { model.SetDeskId(3, 40); }, 0},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so each case is checked against its own signals only.
        heard.changed.clear();
        c.change();
        EXPECT_EQ(heard.changed, c.announcedRow ? std::vector<int>{c.announcedRow} : std::vector<int>{});
    }
    EXPECT_EQ(model.Item(1).Caption, "The Plan");
    EXPECT_EQ(model.Item(2).Bounds.left(), 16);
    // LocationId reads the location "12" set above as the number 12.
    EXPECT_EQ(model.Item(3).LocationId(), 12);
    // Row 1 is the first row with that kind and location. With 2 as the third argument, row 1 is
    // not found, and neither row 2 (an NE) nor row 3 (now "12") matches, so 0 means no row.
    EXPECT_EQ(model.FindRow(dkTile, "11"), 1);
    EXPECT_EQ(model.FindRow(dkTile, "11", 2), 0);
    // Kind is part of the match: the NE at row 2 also has location "11".
    EXPECT_EQ(model.FindRow(dkNE, "11"), 2);
    // Clear is announced as a single ItemsReset.
    model.Clear();
    EXPECT_EQ(heard.resets, 1);
    EXPECT_EQ(model.Count(), 0);
}

TEST(DeskItemModel, BenchItemsAreStoredAsTheRowsTheyAreAndLoadInThatOrder)
{
    StoreFixture store;
    TDeskItemModel bench(BenchPageId);
    // Append returns the new row, which SaveBenchItem stores at once. Each record keeps row - 1 in
    // Image_Ref and the bench page id in Parent_Page.
    for (const char* caption : {"first", "second", "third"})
        SaveBenchItem(store.Desk(), bench, bench.Append(Item(dkNE, "12", caption), Picture(Qt::red)), true);
    auto& items = store.Data().DeskItems;
    for (int row = 1; row <= 3; ++row) {
        // Locate makes the item the table's current record, so the FieldByName reads below come
        // from it.
        ASSERT_TRUE(items.Locate("Id", bench.Item(row).DeskId));
        EXPECT_EQ(items.FieldByName("Image_Ref").AsInteger(), row - 1);
        EXPECT_EQ(items.FieldByName("Parent_Page").AsInteger(), BenchPageId);
    }
    // After "first" is deleted and the pictures are saved again, the two remaining records load
    // with Image_Ref 0 and 1, matching their new rows.
    DeleteBenchItem(store.Desk(), bench, 1, false);
    ASSERT_TRUE(SaveBenchImages(store.Desk(), bench));

    TDeskItemModel loaded(BenchPageId);
    Signals heard(loaded);
    // Loading replaces the model's rows and announces one ItemsReset.
    LoadBench(store.Desk(), loaded);
    EXPECT_EQ(heard.resets, 1);
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.Item(1).Caption, "second");
    EXPECT_EQ(loaded.Item(1).ImageRef, 0);
    EXPECT_EQ(loaded.Item(2).Caption, "third");
    EXPECT_EQ(loaded.Item(2).ImageRef, 1);
    EXPECT_EQ(loaded.Item(2).DeskId, bench.Item(2).DeskId);
    EXPECT_EQ(loaded.Pictures().Count(), 2);
}
