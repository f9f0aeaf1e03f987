// Maps and desktop shapes in the store: the map list of the "Backups" folder,
// the hint file, the figures painted into shape pictures (end points of the
// cross-section, its polygon, rings) and an NE dropped on a shape laying out
// its subtree as items and lines on a real store.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QImage>

#include <filesystem>

#include "desktop/store/DeskCopies.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskLines.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/DeskPages.h"
#include "desktop/store/DeskShapes.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/MapFiles.h"
#include "desktop/store/ShapeDrop.h"
#include "desktop/store/tests/StoreFixture.h"
#include "platform/paths/Paths.h"
#include "platform/vcl/Dialogs.h"

namespace fs = std::filesystem;
using kelvo::test::TempDir;
using kelvo::test::WriteFile;

namespace {

void SetModified(const std::string& path, const QDateTime& when)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// Builds a Backups folder holding a directory named like a map, a map with a mixed-case extension,
// a text file and a dot-file. Only the two regular map files may be listed, and each is named
// without its extension.
TEST(MapList, ListsTheMapFilesOfTheFolderWithTheirDatesAndPaths)
{
    TempDir temp;
    const std::string folder = platform::paths::Join(temp.path().string(), "Backups");
    // A directory whose name ends in the map extension must not be listed as a map.
    fs::create_directories(folder + "/Folder.kelvopmap");
    WriteFile(folder + "/Rivers.kelvopmap", "x");
    WriteFile(folder + "/alps.KelvopMap", "x");
    WriteFile(folder + "/notes.txt", "x");
    WriteFile(folder + "/.hidden.kelvopmap", "x");
    // Both dates are set explicitly, so the dates the test checks come from the file's
    // modification time and not from the moment the file was written.
    SetModified(folder + "/Rivers.kelvopmap", QDateTime(QDate(2024, 3, 9), QTime(23, 30)));
    SetModified(folder + "/alps.KelvopMap", QDateTime(QDate(2019, 12, 1), QTime(1, 0)));

    const std::vector<TMapFile> maps = ListMapFiles(folder);
    ASSERT_EQ(maps.size(), 2u);
    // alps is listed before Rivers, an order that plain byte order of the names would not give,
    // since 'R' sorts before 'a'.
    EXPECT_EQ(maps[0].Name, "alps");
    // The date is the day part of the modification time as yyyy-MM-dd; the 23:30 time of Rivers
    // still gives 2024-03-09.
    EXPECT_EQ(maps[0].Date, "2019-12-01");
    EXPECT_EQ(maps[0].Path, folder + "/alps.KelvopMap");
    EXPECT_EQ(maps[1].Name, "Rivers");
    EXPECT_EQ(maps[1].Date, "2024-03-09");

    // FindMapFile matches a path whose name differs only in case and returns the 0-based index
    // into the list; a file of the same name in another folder gives -1.
    EXPECT_EQ(FindMapFile(maps, folder + "/RIVERS.kelvopmap"), 1);
    EXPECT_EQ(FindMapFile(maps, temp.path().string() + "/elsewhere/Rivers.kelvopmap"), -1);
}

TEST(MapList, AnEmptyOrMissingFolderHasNoMaps)
{
    TempDir temp;
    // A folder that does not exist gives an empty list rather than an error, and so does an
    // existing empty one.
    EXPECT_TRUE(ListMapFiles(temp.path().string() + "/Backups").empty());
    fs::create_directories(temp.path().string() + "/Backups");
    EXPECT_TRUE(ListMapFiles(temp.path().string() + "/Backups").empty());
}

TEST(ShapeHint, ShowsUntilTurnedOffAndKeepsTheOtherHints)
{
    StoreFixture store;
    // With no HintCenter.ini in the start folder yet, hint 3 is wanted.
    EXPECT_TRUE(HintWanted(store.Desk(), 3));
    const std::string ini = platform::paths::Join(store.Desk().StartFolder, "HintCenter.ini");
    // Turning hint 2 off in the ini must not turn off hint 3.
    WriteFile(ini, "[Hint_2]\nShow=False\n");
    EXPECT_TRUE(HintWanted(store.Desk(), 3));
    // HintNeverAgain has to add hint 3's setting while keeping the Hint_2 section already in the
    // file, which is why hint 2 stays off afterwards.
    HintNeverAgain(store.Desk(), 3);
    EXPECT_FALSE(HintWanted(store.Desk(), 3));
    EXPECT_FALSE(HintWanted(store.Desk(), 2));
    EXPECT_TRUE(HintWanted(store.Desk(), 0));
}

// --- Figures ---

struct EndPointCase {
    // Direction in degrees; 0 points right and 90 points down, because screen y grows downwards.
    double angle;
    // Width and height of the box, and the centre the ray starts from.
    int w, h, cx, cy;
    QPoint expected;
};

// Worked case for 320 degrees from (50,50): the ray leaves by the right edge at y = 50 − 50·tan
// 40° ≈ 8.05, which becomes 8. For 250 degrees from (25,50) it leaves by the top at x = 25 −
// 50/tan 70° ≈ 6.8, which becomes 7, so results are rounded to the nearest pixel rather than
// truncated.
TEST(ShapeFigure, EndPointsLieOnTheEdgeTheAngleLeavesBy)
{
    const EndPointCase cases[] = {
        {0, 100, 100, 50, 50, {100, 50}},
        {45, 100, 100, 50, 50, {100, 100}},   // exactly the corner
        {90, 100, 100, 50, 50, {50, 100}},    // tangent near infinite: straight down
        {270, 100, 100, 50, 50, {50, 0}},
        {180, 100, 100, 50, 50, {0, 50}},
        {320, 100, 100, 50, 50, {100, 8}},
        // Off-centre: left and top measure from the centre's own distance.
        {200, 100, 100, 25, 50, {0, 41}},
        {250, 100, 100, 25, 50, {7, 0}},
        {20, 100, 100, 25, 50, {100, 77}},
        {100, 100, 100, 25, 50, {16, 100}},
    };
    for (const EndPointCase& c : cases)
        EXPECT_EQ(CrossSectionEndPoint(c.angle, c.w, c.h, c.cx, c.cy), c.expected) << "angle " << c.angle;
}

TEST(ShapeFigure, TheCutOutPolygonHasEightPointsAndPassesTheCornersBetween)
{
    TShapeFigure f;
    f.Width = f.Height = 100;
    f.CenterX = f.CenterY = 50;
    f.FromAngle = 320;
    f.ToAngle = 45;
    // The polygon starts and ends at the centre and runs from the FromAngle end point down through
    // decreasing angles to the ToAngle end point. From 320 to 45 it passes 270, 180 and 90, so it
    // takes in all four corners.
    std::vector<QPoint> p = CrossSectionPolygon(f);
    // The last corner (100,100) and the 45-degree end point are the same point, so it appears
    // twice.
    const std::vector<QPoint> wide{{50, 50}, {100, 8}, {100, 0}, {0, 0}, {0, 100}, {100, 100}, {100, 100}, {50, 50}};
    EXPECT_EQ(p, wide);

    // From 200 (left) down to 100 (bottom): the bottom-left corner only.
    f.FromAngle = 200;
    f.ToAngle = 100;
    p = CrossSectionPolygon(f);
    ASSERT_EQ(p.size(), 8u);
    // At 200 degrees the ray meets the left edge at 50 − 50·tan 20° ≈ 31.8, so y is 32.
    EXPECT_EQ(p[1], QPoint(0, 32));
    EXPECT_EQ(p[2], QPoint(0, 100));
    // At 100 degrees the ray meets the bottom at 50 − 50/tan 80° ≈ 41.2, so x is 41; the three
    // unused slots are then filled with the centre.
    EXPECT_EQ(p[3], QPoint(41, 100));
    EXPECT_EQ(p[4], QPoint(50, 50));
    EXPECT_EQ(p[7], QPoint(50, 50));

    // Both ends low on the right edge: a narrow wedge, no way round the box.
    f.FromAngle = 40;
    f.ToAngle = 10;
    p = CrossSectionPolygon(f);
    EXPECT_EQ(p[1], QPoint(100, 92));
    EXPECT_EQ(p[2], QPoint(100, 59));
    // Without any corners to pass, every slot after the two end points repeats the centre, so the
    // point count stays the same as in the first case.
    for (size_t i = 3; i < p.size(); ++i)
        EXPECT_EQ(p[i], QPoint(50, 50));
}

// Each edge's step is its distance from the centre divided by Rings + 1, and ring k moves in by k
// steps. For example, the left step is 30 / 3 = 10 and the right step is (120 − 30) / 3 = 30.
TEST(ShapeFigure, RingsStepInFromEachEdgeTowardsTheCentre)
{
    TShapeFigure f;
    f.Width = 120;
    f.Height = 90;
    f.CenterX = 30;
    f.CenterY = 60;
    f.Rings = 2;
    const std::vector<QRect> rings = RingBounds(f);
    ASSERT_EQ(rings.size(), 2u);
    // Steps: left 10, top 20, right 30, bottom 10.
    EXPECT_EQ(rings[0], QRect(QPoint(10, 20), QPoint(89, 79)));
    EXPECT_EQ(rings[1], QRect(QPoint(20, 40), QPoint(59, 69)));
    f.Rings = 0;
    // Zero rings give no rectangles.
    EXPECT_TRUE(RingBounds(f).empty());
}

// The alpha byte is masked off, so comparisons look only at the RGB part.
QRgb Pixel(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }
// The colour that shape pictures use for their transparent parts, as the checks below expect.
QRgb Key() { return qRgb(0x42, 0x08, 0x08) & 0xFFFFFF; }

TEST(ShapeFigure, PicturesShowFillMarkHandlesAndTheCutOutAsTransparent)
{
    // The first argument is passed as 0 here; nothing in these checks depends on its value.
    const QImage fresh = NewShapePicture(0, 100, 80);
    EXPECT_EQ(fresh.size(), QSize(100, 80));
    EXPECT_EQ(Pixel(fresh, 3, 3), 0x00FFFFu);         // a corner handle
    EXPECT_EQ(Pixel(fresh, 50, 20), Key());           // transparent interior
    EXPECT_EQ(Pixel(fresh, 20, 40), 0u);              // the radius to the left edge
    EXPECT_EQ(Pixel(fresh, 0, 30), 0u);               // the outline
    EXPECT_EQ(Pixel(fresh, 50, 36), 0u);              // the centre mark

    TShapeFigure f;
    f.Width = f.Height = 100;
    f.CenterX = f.CenterY = 50;
    // Fill is given in 0x00BBGGRR order, which is why 0x0000FF shows up in the picture as the QRgb
    // value 0xFF0000.
    f.Fill = 0x0000FF;  // red
    f.FromAngle = 135;
    f.ToAngle = 45;
    const QImage picture = DrawShapePicture(f);
    EXPECT_EQ(Pixel(picture, 50, 20), 0xFF0000u);   // filled above the centre
    // Sweeping from 135 down to 45 passes 90, which points straight down, so the cut-out lies
    // below the centre and is painted in the key colour.
    EXPECT_EQ(Pixel(picture, 50, 90), Key());       // the cut-out below it
    EXPECT_EQ(Pixel(picture, 70, 70), 0u);          // a radius at 45 degrees

    f.FromAngle = f.ToAngle = 180;
    f.Fill = platform::vcl::clNone;
    f.Border = 0;
    const QImage plain = DrawShapePicture(f);
    EXPECT_EQ(Pixel(plain, 50, 90), Key());
    // With equal angles no cut-out radius is drawn, and with Fill set to clNone the interior stays
    // the key colour.
    EXPECT_EQ(Pixel(plain, 20, 50), Key());          // no radius while the angles agree
    EXPECT_EQ(Pixel(plain, 0, 50), Key());           // no border
}

TEST(ShapeFigure, ACornerDragScalesTheCentre)
{
    // Each coordinate of the centre is scaled by new size over old size on its own axis:
    // 25·200/100 = 50 and 50·100/100 = 50. In the second case 10·48/100 = 4.8 becomes 5.
    EXPECT_EQ(ScaledCenter({25, 50}, {100, 100}, {200, 100}), QPoint(50, 50));
    EXPECT_EQ(ScaledCenter({10, 0}, {100, 100}, {48, 48}), QPoint(5, 0));
}

// --- NEs dropped on shapes ---

class ShapeDropTest : public testing::Test {
protected:
    TDesktop& Desk() { return store_.Desk(); }
    void SetUp() override
    {
        // With a snap step of 0, positions are kept exactly as given, so the coordinates checked
        // in the drop tests are not moved to a grid.
        Desk().SettingVars.SnapStep = 0;
        // The page has to be saved into an existing folder before its items and lines can be
        // stored.
        ASSERT_TRUE(CreatePageFolder(Desk(), "Work"));
        SaveDesktopPage(Desk(), page_, "Work");
        // Builds the tree Cabinet > Top > {A, B} with A > A1; Top is the root that the drop tests
        // use.
        cabinet_ = store_.AddNE("Cabinet", 0, 0);
        top_ = store_.AddNE("Top", 1, cabinet_);
        a_ = store_.AddNE("A", 2, top_);
        b_ = store_.AddNE("B", 2, top_);
        a1_ = store_.AddNE("A1", 3, a_);
    }
    // Appends a 48×48 NE item with a white picture to the page and stores it. It returns the
    // item's row, and rows count from 1.
    int AddNEItem(int neId, QPoint at)
    {
        TDeskItem item;
        item.Kind = dkNE;
        item.Location = std::to_string(neId);
        item.Bounds = QRect(at, QSize(48, 48));
        item.Caption = "Top";
        QImage picture(48, 48, QImage::Format_RGB32);
        picture.fill(Qt::white);
        const int row = page_.Append(item, picture);
        SaveDeskItem(Desk(), page_, row, true);
        return row;
    }
    // Lines refer to desk ids, not NE ids, so this scans rows 1..Count for the NE item and returns
    // its DeskId, or 0 when the NE has no item on the page.
    int DeskIdOfNE(int neId)
    {
        for (int row = 1; row <= page_.Count(); ++row)
            if (page_.Item(row).Kind == dkNE && page_.Item(row).Location == std::to_string(neId))
                return page_.Item(row).DeskId;
        return 0;
    }

    StoreFixture store_;
    platform::vcl::RecordingDialogs dialogs_;
    TDeskItemModel page_{0};
    TDeskLineModel lines_;
    int cabinet_ = 0, top_ = 0, a_ = 0, b_ = 0, a1_ = 0;
};

TEST_F(ShapeDropTest, TheSubtreeIsListedInTreeOrderWithDepths)
{
    // An extra child of Top that gets a stop_time, so it must be left out of the subtree.
    const int dead = store_.AddNE("Gone", 2, top_);
    Desk().Data().NESearch.Locate("ID", dead);
    Desk().Data().NESearch.Edit();
    Desk().Data().NESearch.FieldByName("stop_time").SetAsFloat(5.0);
    Desk().Data().NESearch.Post();

    // The root comes first with depth 0, and the tree is walked depth-first, so A1 comes right
    // after A and before A's sibling B.
    const std::vector<TSubtreeNode> nodes = NESubtree(Desk(), top_);
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0].Id, top_);
    EXPECT_EQ(nodes[1].Id, a_);
    EXPECT_EQ(nodes[1].Depth, 1);
    EXPECT_EQ(nodes[2].Id, a1_);
    EXPECT_EQ(nodes[2].Depth, 2);
    EXPECT_EQ(nodes[2].ParentId, a_);
    EXPECT_EQ(nodes[3].Id, b_);
    EXPECT_EQ(nodes[3].Depth, 1);
}

TEST_F(ShapeDropTest, ADesktopNEDroppedOnAShapeLaysOutItsTreeAsLinkedItems)
{
    const int row = AddNEItem(top_, {300, 300});
    TShapeDrop drop;
    drop.NEId = top_;
    // Source 1 drops an item that is already on the page, so that item is moved to At rather than
    // a new one being created.
    drop.Source = 1;
    drop.Row = row;
    drop.At = QPoint(130, 90);
    const TShapeDropResult made = DropNEOnShape(Desk(), {page_, "Work"}, nullptr, lines_, drop);

    EXPECT_EQ(made.NERow, row);
    EXPECT_EQ(page_.Item(row).Bounds.topLeft(), QPoint(130, 90));
    // Top's moved item plus one new item for each of A, A1 and B.
    ASSERT_EQ(page_.Count(), 4);
    // A at depth 1, row 1; A1 at depth 2, row 2; B at depth 1, row 3; each
    // placed as new NE items are, around the point.
    const QPoint offset = page_.Item(made.NodeRows[0]).Bounds.topLeft() - QPoint(130 + 48, 90 + 48);
    EXPECT_EQ(page_.Item(made.NodeRows[1]).Bounds.topLeft(), QPoint(130 + 96, 90 + 96) + offset);
    EXPECT_EQ(page_.Item(made.NodeRows[2]).Bounds.topLeft(), QPoint(130 + 48, 90 + 144) + offset);
    EXPECT_EQ(page_.Item(made.NodeRows[1]).Location, std::to_string(a1_));

    ASSERT_EQ(lines_.Count(), 3);
    EXPECT_EQ(made.Lines, 3);
    // Every parent-to-child line is made with style 2.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(lines_.Line(i).Style, 2);
    auto joined = [&](int from, int to) {
        for (int i = 1; i <= lines_.Count(); ++i)
            if (lines_.Line(i).FromId == DeskIdOfNE(from) && lines_.Line(i).ToId == DeskIdOfNE(to))
                return true;
        return false;
    };
    EXPECT_TRUE(joined(top_, a_));
    EXPECT_TRUE(joined(a_, a1_));
    EXPECT_TRUE(joined(top_, b_));
    // Stored: items and lines of the page survive in their tables.
    EXPECT_EQ(ReadDeskLines(Desk(), page_.PageId()).size(), 3u);
}

TEST_F(ShapeDropTest, ABenchNEIsCopiedAndAnNEWithoutChildrenPlacesOnlyItself)
{
    // A separate item model standing for the bench, given -1 where the page model was given 0.
    TDeskItemModel bench{-1};
    TDeskItem item;
    item.Kind = dkNE;
    item.Location = std::to_string(b_);
    item.Bounds = QRect(5, 5, 48, 48);
    QImage picture(48, 48, QImage::Format_RGB32);
    picture.fill(Qt::white);
    bench.Append(item, picture);

    TShapeDrop drop;
    drop.NEId = b_;
    // Source 2 copies the bench item onto the page, so the page gains exactly one item. B has no
    // children, so no node rows or lines are added.
    drop.Source = 2;
    drop.Row = 1;
    drop.At = QPoint(200, 200);
    const TShapeDropResult made = DropNEOnShape(Desk(), {page_, "Work"}, &bench, lines_, drop);
    EXPECT_EQ(made.NERow, 1);
    EXPECT_EQ(page_.Count(), 1);
    EXPECT_TRUE(made.NodeRows.empty());
    EXPECT_EQ(lines_.Count(), 0);

    // An unknown source places no item for the NE; its children still come, unlinked.
    drop.NEId = a_;
    // Source 7 matches neither case, so no item is placed for A (NERow is 0). A1 is still placed,
    // but with no parent item there is nothing to join it to.
    drop.Source = 7;
    const TShapeDropResult other = DropNEOnShape(Desk(), {page_, "Work"}, &bench, lines_, drop);
    EXPECT_EQ(other.NERow, 0);
    ASSERT_EQ(other.NodeRows.size(), 1u);
    EXPECT_NE(other.NodeRows[0], 0);
    EXPECT_EQ(lines_.Count(), 0);
}

}  // namespace
