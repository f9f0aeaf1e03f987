// The maps view in the running main window: the map list of the install
// root's "Backups" folder, maps opened from the list and from map tiles,
// the web row, maps that cannot be opened, the zoom buttons and the list's
// colours. Map files are written by the tests in the drawing file format.
#include <QAction>
#include <QDateTime>
#include <QFontMetrics>
#include <QScrollBar>
#include <QFile>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <sys/resource.h>

#include <filesystem>

#include "desktop/components/StringGrid.h"
#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/tests/DrawingFileWriter.h"
#include "desktop/components/cad/tests/ProbeShapes.h"
#include "desktop/store/DeskShapes.h"
#include "desktop/ui/tests/FrameFixture.h"
#include "desktop/ui/views/MapsPage.h"

namespace {

namespace cad = desktop::components::cad;
namespace fs = std::filesystem;
using desktop::components::TStringGrid;

// A map of a plain box and, with `picture`, a map picture ("Type" "MapNE").
QByteArray MapBytes(int boxes, bool picture)
{
    cad::test::DrawingFixture d;
    for (int i = 0; i < boxes; ++i) {
        cad::test::ShapeFixture box;
        box.Common.ShapeId = box.Common.ArrayIndex = static_cast<int>(d.Shapes.size());
        box.Common.Name = QString("Box%1").arg(i);
        const float x = 10.0f + 60.0f * i;
        box.Common.Nodes = {{x, 10}, {x + 40, 10}, {x + 40, 30}, {x, 30}};
        box.Common.RefPoints = {{x + 20, 10}};
        d.Shapes.push_back(box);
    }
    if (picture) {
        cad::test::ShapeFixture image;
        image.ClassName = "TMyImage";
        image.Common.ShapeId = image.Common.ArrayIndex = static_cast<int>(d.Shapes.size());
        image.Common.Name = "NEPicture";
        image.Common.Nodes = {{10, 50}, {42, 50}, {42, 82}, {10, 82}};
        image.Common.RefPoints = {{26, 50}};
        image.Common.UserData = {{"Type", "MapNE"}};
        // Red on the shapes' transparent ground.
        QImage art = cad::test::SolidPicture(32, 32, QColor(0x42, 0x08, 0x08));
        for (int y = 8; y < 24; ++y)
            for (int x = 8; x < 24; ++x)
                art.setPixel(x, y, qRgb(255, 0, 0));
        image.OwnFields = cad::test::ImageFields(d.Version, art, false);
        d.Shapes.push_back(image);
    }
    return cad::test::DrawingBytes(d);
}

// A map of one box filled with a left-to-right gradient from white to blue
// under a clear brush, its corners as stored and its stored angle.
QByteArray GradientMapBytes(const cad::TArrMyPoint& corners, float angle, uint8_t gradientStyle)
{
    cad::test::DrawingFixture d;
    cad::test::ShapeFixture box;
    box.Common.Name = "Gradient";
    box.Common.Nodes = corners;
    box.Common.RefPoints = {corners[0]};
    box.Common.Angle = angle;
    box.Common.GradientStyle = gradientStyle;
    box.Common.BrushStyle = static_cast<uint8_t>(cad::TBrushStyle::bsClear);
    box.Common.ColorBegin = platform::vcl::clWhite;
    box.Common.ColorEnd = cad::clBlue;
    d.Shapes.push_back(box);
    return cad::test::DrawingBytes(d);
}

// The peak memory of the test process so far, in MiB.
long PeakMemoryMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

class MapsView : public FrameTest {
protected:
    views::TMapsPage& Page() { return Maps(); }
    TStringGrid* Grid() { return Page().MapsinSystemGrid; }
    std::string Backups() { return (Folder() / "Backups").string(); }
    std::string WriteMap(const std::string& name, int boxes, bool picture = false, QDate date = {})
    {
        fs::create_directories(Backups());
        const std::string path = Backups() + "/" + name;
        EXPECT_TRUE(cad::test::WriteFile(QString::fromStdString(path), MapBytes(boxes, picture)));
        if (date.isValid()) {
            QFile file(QString::fromStdString(path));
            EXPECT_TRUE(file.open(QIODevice::ReadWrite));
            file.setFileTime(QDateTime(date, QTime(12, 0)), QFileDevice::FileModificationTime);
        }
        return path;
    }
    std::string WriteMapBytes(const std::string& name, const QByteArray& bytes)
    {
        fs::create_directories(Backups());
        const std::string path = Backups() + "/" + name;
        EXPECT_TRUE(cad::test::WriteFile(QString::fromStdString(path), bytes));
        return path;
    }
    int RowOf(const QString& name)
    {
        for (int r = 2; r < Grid()->RowCount(); ++r)
            if (Grid()->Cells(0, r) == name)
                return r;
        return 0;
    }
    // What the user sees of the map: the scroll box's viewport painted now.
    QImage ShownMap() { return Page().MapScrollBox->viewport()->grab().toImage(); }
    // The user scrolls the map until its point (surface pixels) is in the middle of the view.
    void ScrollTo(QPoint p)
    {
        QWidget* view = Page().MapScrollBox->viewport();
        Page().MapScrollBox->ensureVisible(p.x(), p.y(), view->width() / 2, view->height() / 2);
    }
    QPoint OnView(QPoint surfacePoint) { return Page().MapCad->mapTo(Page().MapScrollBox->viewport(), surfacePoint); }
    // The user shows the maps view from the Favorites menu.
    void ShowMaps() { Find("LocalMaps1")->trigger(); }
    void ClickRow(int row)
    {
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->CellRect(0, row).center());
    }
    // The NE that holds the map tiles, made with the first of them.
    int MapsNE()
    {
        if (mapsNE_ == 0) {
            auto& nes = Desk().Data().NESearch;
            nes.Append();
            nes.FieldByName("ne_long_name").SetAsString("Maps");
            nes.FieldByName("level").SetAsInteger(0);
            nes.Post();
            mapsNE_ = nes.FieldByName("ID").AsInteger();
        }
        return mapsNE_;
    }
    int AddMapTile(const std::string& folder, const std::string& name)
    {
        const int ne = MapsNE();
        auto& t = Desk().Data().TileSearch;
        t.Append();
        t.FieldByName("Parent_id").SetAsInteger(ne);
        t.FieldByName("file_long_name").SetAsString(name);
        t.FieldByName("file_path").SetAsString(folder + "/");
        t.FieldByName("file_type").SetAsInteger(47);
        t.FieldByName("Order").SetAsInteger(1);
        t.Post();
        return t.FieldByName("ID").AsInteger();
    }

private:
    int mapsNE_ = 0;
};

TEST_F(MapsView, TheListShowsHeaderWebRowAndTheMapsWithTheirDatesOnceARun)
{
    const std::string rivers = WriteMap("Rivers.kelvopmap", 1, false, QDate(2024, 3, 9));
    WriteMap("Alps.kelvopmap", 2, false, QDate(2019, 12, 1));
    fs::create_directories(Backups());
    kelvo::test::WriteFile(Backups() + "/notes.txt", "not a map");
    EXPECT_EQ(Page().MapCad->Tag(), 0);

    ShowMaps();
    EXPECT_EQ(Find<QStackedWidget>("_Notebook")->currentWidget(), &Page());
    EXPECT_TRUE(Page().MenuMaps->isVisible());
    ASSERT_EQ(Grid()->RowCount(), 4);
    EXPECT_EQ(Grid()->Cells(0, 0), "Map");
    EXPECT_EQ(Grid()->Cells(1, 0), "Date");
    EXPECT_FALSE(Grid()->Cells(0, 1).isEmpty());
    EXPECT_EQ(Grid()->Cells(1, 1), "");
    EXPECT_EQ(Grid()->Cells(0, 2), "Alps");
    EXPECT_EQ(Grid()->Cells(1, 2), "2019-12-01");
    EXPECT_EQ(Grid()->Cells(0, 3), "Rivers");
    EXPECT_EQ(Grid()->Cells(1, 3), "2024-03-09");
    EXPECT_EQ(Grid()->Cells(2, 3).toStdString(), rivers);
    EXPECT_EQ(Page().MapCad->Tag(), 1);
    EXPECT_FALSE(Page().MapCad->isVisible());  // hidden until a map is shown
    // Columns follow the list's width: the path column hidden.
    EXPECT_EQ(Grid()->ColWidths(2), 0);
    EXPECT_GE(Grid()->ColWidths(1), 60);

    // Kept for the run: a map added later shows after a restart only.
    WriteMap("Later.kelvopmap", 1);
    Form().SwitchView(ViewId::Desktop);
    ShowMaps();
    EXPECT_EQ(Grid()->RowCount(), 4);
    EXPECT_TRUE(dialogs_.texts().empty());
}

TEST_F(MapsView, AMissingOrEmptyBackupsFolderLeavesHeaderAndWebRow)
{
    ShowMaps();
    EXPECT_EQ(Grid()->RowCount(), 2);
    EXPECT_EQ(Grid()->Cells(0, 0), "Map");
    EXPECT_FALSE(Grid()->Cells(0, 1).isEmpty());
}

TEST_F(MapsView, AClickedMapOpensLockedWithItsPicturesTransparentAndTheWebRowOpensTheSite)
{
    WriteMap("Alps.kelvopmap", 2, true);
    ShowMaps();
    ClickRow(2);
    EXPECT_TRUE(dialogs_.texts().empty()) << dialogs_.last();
    cad::TMyCAD* cad = Page().MapCad;
    EXPECT_TRUE(cad->isVisible());
    ASSERT_EQ(cad->ShapeCount(), 3);
    for (int i = 0; i < cad->ShapeCount(); ++i)
        EXPECT_TRUE(cad->GetShape(i)->Locked()) << i;
    auto* picture = dynamic_cast<cad::TMyImage*>(cad->GetShape(2));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->Bitmap().Transparent);
    EXPECT_FALSE(picture->Bitmap().TransparentAuto);
    EXPECT_EQ(picture->Bitmap().TransparentColor, ShapeTransparentColor);
    const QImage drawn = picture->RenderedPicture(QRect(0, 0, 32, 32));
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(qAlpha(drawn.pixel(1, 1)), 0);
    EXPECT_EQ(QColor(drawn.pixel(drawn.width() / 2, drawn.height() / 2)), QColor(Qt::red));
    EXPECT_TRUE(starter_.documents().empty());

    // The arrow keys open the map of the row they move to.
    WriteMap("Zeta.kelvopmap", 5);
    QTest::keyClick(Grid(), Qt::Key_Down);
    EXPECT_EQ(Grid()->Row(), 2);  // the list was read before Zeta was written
    QTest::keyClick(Grid(), Qt::Key_Up);
    EXPECT_EQ(Grid()->Row(), 1);
    EXPECT_EQ(starter_.documents(), std::vector<std::string>{views::TMapsPage::WebAddress()});
    QTest::keyClick(Grid(), Qt::Key_Down);
    EXPECT_EQ(cad->ShapeCount(), 3);
    starter_.clear();

    // The user's click on the web row opens the maker's web site.
    ClickRow(1);
    EXPECT_EQ(starter_.documents(), std::vector<std::string>{views::TMapsPage::WebAddress()});
    EXPECT_TRUE(dialogs_.texts().empty());
}

TEST_F(MapsView, AMapTileOpensItsMapWithItsRowCurrentAndNeverTheWebSite)
{
    WriteMap("Alps.kelvopmap", 1);
    const std::string rivers = WriteMap("Rivers.kelvopmap", 2);
    const int listed = AddMapTile(Backups(), "Rivers.kelvopmap");
    fs::create_directories(Folder() / "Elsewhere");
    const std::string outside = (Folder() / "Elsewhere" / "Own.kelvopmap").string();
    cad::test::WriteFile(QString::fromStdString(outside), MapBytes(4, false));
    const int unlisted = AddMapTile((Folder() / "Elsewhere").string(), "Own.kelvopmap");

    DoubleClickTileRow(MapsNE(), listed);
    EXPECT_EQ(Find<QStackedWidget>("_Notebook")->currentWidget(), &Page());
    EXPECT_EQ(Grid()->Row(), 3);
    EXPECT_EQ(Page().MapCad->ShapeCount(), 2);
    EXPECT_DOUBLE_EQ(Page().MapCad->Zoom(), 1.0);

    // A map that the list does not hold: shown, with the web row current,
    // and the web site is not opened for it.
    DoubleClickTileRow(MapsNE(), unlisted);
    EXPECT_EQ(Find<QStackedWidget>("_Notebook")->currentWidget(), &Page());
    EXPECT_EQ(Page().MapCad->ShapeCount(), 4);
    EXPECT_EQ(Grid()->Row(), 1);
    EXPECT_TRUE(starter_.documents().empty());
    EXPECT_TRUE(dialogs_.texts().empty());
    (void)rivers;
}

TEST_F(MapsView, AMapThatCannotBeOpenedIsNamedAndTheMapShownStays)
{
    WriteMap("Alps.kelvopmap", 2);
    fs::create_directories(Backups());
    kelvo::test::WriteFile(Backups() + "/Broken.kelvopmap", "this is no drawing");
    // A damaged drawing: the magic, then the file ends in the header.
    QByteArray cut = MapBytes(3, false);
    cut.truncate(90);
    cad::test::WriteFile(QString::fromStdString(Backups() + "/Cut.kelvopmap"), cut);
    ShowMaps();
    ClickRow(2);  // Alps
    ASSERT_EQ(Page().MapCad->ShapeCount(), 2);

    for (const char* name : {"Broken", "Cut"}) {
        SCOPED_TRACE(name);
        dialogs_.clear();
        int row = 0;
        for (int r = 2; r < Grid()->RowCount(); ++r)
            if (Grid()->Cells(0, r) == name)
                row = r;
        ASSERT_GT(row, 0);
        ClickRow(row);
        EXPECT_EQ(dialogs_.texts(),
                  std::vector<std::string>{"Unable to open the map:\r" + Backups() + "/" + name + ".kelvopmap"});
        EXPECT_EQ(Page().MapCad->ShapeCount(), 2);
        EXPECT_EQ(Find<QStackedWidget>("_Notebook")->currentWidget(), &Page());
    }
    // A missing file from a tile: the message, and the view switch does not happen.
    dialogs_.clear();
    DoubleClickTileRow(MapsNE(), AddMapTile(Backups(), "Gone.kelvopmap"));
    ASSERT_EQ(dialogs_.texts().size(), 1u);
    EXPECT_EQ(dialogs_.texts()[0].rfind("Unable to open the map:\r", 0), 0u);
    EXPECT_NE(Find<QStackedWidget>("_Notebook")->currentWidget(), &Page());
}

TEST_F(MapsView, ZoomButtonsHalveAndDoubleWithinTheSurfacesBounds)
{
    WriteMap("Alps.kelvopmap", 1);
    ShowMaps();
    ClickRow(2);
    cad::TMyCAD* cad = Page().MapCad;
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(Page().ButtonZoomin, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(cad->Zoom(), 0.125);
    const QSize small = cad->size();
    QTest::mouseClick(Page().ButtonZoomout, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(cad->Zoom(), 0.25);
    EXPECT_GT(cad->width(), small.width());
    for (int i = 0; i < 20; ++i)
        QTest::mouseClick(Page().ButtonZoomin, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(cad->Zoom(), 1.0 / 64);
    for (int i = 0; i < 20; ++i)
        QTest::mouseClick(Page().ButtonZoomout, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(cad->Zoom(), 64.0);
    // Opening the map again starts at zoom 1.
    ClickRow(1);
    ClickRow(2);
    EXPECT_DOUBLE_EQ(cad->Zoom(), 1.0);
}

TEST_F(MapsView, AMapOfAGradientBandTenMillionUnitsLongIsShownAtEveryZoom)
{
    // One box 10,000,000 units long and 2 high, stored turned by 0.3: its
    // turned picture at the zoom would need terabytes, the part on screen
    // a few kilobytes.
    WriteMapBytes("Band.kelvopmap", GradientMapBytes({{0, 20}, {1e7f, 20}, {1e7f, 22}, {0, 22}}, 0.3f, 9));
    ShowMaps();
    const long before = PeakMemoryMiB();
    ClickRow(RowOf("Band"));
    EXPECT_TRUE(dialogs_.texts().empty()) << dialogs_.last();
    cad::TMyCAD* cad = Page().MapCad;
    ASSERT_EQ(cad->ShapeCount(), 1);
    ASSERT_TRUE(cad->isVisible());
    QImage shown = ShownMap();
    ASSERT_FALSE(shown.isNull());
    for (int i = 0; i < 6; ++i) {
        QTest::mouseClick(Page().ButtonZoomout, Qt::LeftButton);
        shown = ShownMap();
    }
    EXPECT_DOUBLE_EQ(cad->Zoom(), 64.0);
    // Scrolled along the band and painted again, as the user sees it.
    ScrollTo(QPoint(cad->width() - 10, 21 * 64));
    shown = ShownMap();
    ASSERT_FALSE(shown.isNull());
    EXPECT_LT(PeakMemoryMiB() - before, 200);
}

TEST_F(MapsView, AZoomedTurnedGradientBoxShowsItsGradientWhereTheUserLooks)
{
    // 400 x 300 units turned by 0.3 about its centre, as a turned box is stored.
    const cad::TMyPoint centre{210, 160};
    cad::TArrMyPoint corners;
    for (const cad::TMyPoint p : cad::test::BoxNodes(10, 10, 400, 300))
        corners.push_back(cad::RotatePoint(p, centre, 0.3));
    WriteMapBytes("Turned.kelvopmap", GradientMapBytes(corners, 0.3f, 10));
    ShowMaps();
    const long before = PeakMemoryMiB();
    ClickRow(RowOf("Turned"));
    cad::TMyCAD* cad = Page().MapCad;
    ASSERT_EQ(cad->ShapeCount(), 1);

    // A white-to-blue run across the box: along a row through the box, the
    // pixels inside it are never white and grow bluer to the right.
    auto checkRun = [&](int y, int fromX, int toX) {
        const QImage shown = ShownMap();
        const QColor left = shown.pixelColor(OnView({fromX, y}));
        const QColor right = shown.pixelColor(OnView({toX, y}));
        EXPECT_NE(left, QColor(Qt::white));
        EXPECT_NE(right, QColor(Qt::white));
        EXPECT_LT(right.red(), left.red()) << left.name().toStdString() << " " << right.name().toStdString();
        EXPECT_EQ(right.blue(), 255);
    };
    checkRun(150, 60, 240);

    for (int i = 0; i < 6; ++i)
        QTest::mouseClick(Page().ButtonZoomout, Qt::LeftButton);
    ASSERT_DOUBLE_EQ(cad->Zoom(), 64.0);
    const QPoint middle(210 * 64, 160 * 64);
    ScrollTo(middle);
    const int reach = Page().MapScrollBox->viewport()->width() / 3;
    ASSERT_GT(reach, 100);
    checkRun(middle.y(), middle.x() - reach, middle.x() + reach);
    EXPECT_LT(PeakMemoryMiB() - before, 200);
}

TEST_F(MapsView, AMapPictureAtTheLargestZoomIsShownFromThePartOnScreen)
{
    WriteMap("Alps.kelvopmap", 0, true);
    ShowMaps();
    ClickRow(2);
    cad::TMyCAD* cad = Page().MapCad;
    for (int i = 0; i < 6; ++i)
        QTest::mouseClick(Page().ButtonZoomout, Qt::LeftButton);
    ASSERT_DOUBLE_EQ(cad->Zoom(), 64.0);
    // The right edge of the picture's red middle (its pixels 8 to 23 of 32)
    // in the middle of the view: red to its left, and to its right the
    // picture's dark border, its transparent colour, left unpainted on the
    // map's ground.
    const QPoint edge((10 + 24) * 64, (50 + 16) * 64);
    ScrollTo(edge);
    const QImage shown = ShownMap();
    EXPECT_EQ(shown.pixelColor(OnView(edge - QPoint(100, 0))), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(OnView(edge + QPoint(100, 0))), cad::ToColor(cad->ColorOfBackGround()));
    const auto* picture = dynamic_cast<cad::TMyImage*>(cad->GetShape(0));
    ASSERT_NE(picture, nullptr);
    // Only a part is ever built: the whole picture at this zoom is 2048 x 2048.
    EXPECT_EQ(picture->RenderedPicture(QRect(1000, 1000, 50, 40)).size(), QSize(50, 40));
}

TEST_F(MapsView, TheDateColumnShowsWholeDatesInTheUsersFontWithoutScrollingSideways)
{
    // A user's font larger than the grid was laid out for.
    struct AppFont {
        QFont before = QApplication::font();
        ~AppFont() { QApplication::setFont(before); }
    } restore;
    QFont large = restore.before;
    large.setPixelSize(14);
    QApplication::setFont(large);
    WriteMap("Alps.kelvopmap", 1, false, QDate(2026, 12, 15));
    WriteMap("Rivers.kelvopmap", 1, false, QDate(2024, 3, 9));
    ShowMaps();
    QApplication::processEvents();
    ASSERT_EQ(Grid()->Cells(1, 2), "2026-12-15");
    const QFontMetrics metrics(Grid()->font());
    EXPECT_GE(Grid()->ColWidths(1), 2 + metrics.horizontalAdvance("2026-12-15"));
    EXPECT_LE(Grid()->ColWidths(0) + Grid()->ColWidths(1), Grid()->viewport()->width());
    EXPECT_FALSE(Grid()->horizontalScrollBar()->isVisible());

    // The date as drawn: its ink is as wide as the text and ends inside its cell and the list.
    // A row that is not the current one: black text on the list's colour.
    const int row = Grid()->Row() == 2 ? 3 : 2;
    const QString date = Grid()->Cells(1, row);
    const QImage shown = Grid()->viewport()->grab().toImage();
    const QRect cell = Grid()->CellRect(1, row);
    int first = -1;
    int last = -1;
    for (int x = 0; x < shown.width(); ++x)
        for (int y = cell.top(); y <= cell.bottom() && y < shown.height(); ++y)
            if (QColor(shown.pixel(x, y)).lightness() < 100 && x >= cell.left()) {
                first = first < 0 ? x : first;
                last = x;
            }
    ASSERT_GE(first, 0) << "no date drawn";
    EXPECT_GE(last - first + 1, metrics.boundingRect(date).width() - 2);
    EXPECT_LE(last, cell.right());
    EXPECT_LT(last, Grid()->viewport()->width());
}

TEST_F(MapsView, TheListDrawsHeaderCurrentRowAndOtherRowsInTheirColours)
{
    WriteMap("Alps.kelvopmap", 1);
    WriteMap("Rivers.kelvopmap", 1);
    ShowMaps();
    ClickRow(3);
    const QImage shown = Grid()->viewport()->grab().toImage();
    auto colourAt = [&](int row) { return QColor(shown.pixel(Grid()->CellRect(1, row).topLeft() + QPoint(50, 1))); };
    EXPECT_EQ(colourAt(0), QColor(0xFF, 0xD5, 0xC2));
    EXPECT_EQ(colourAt(3), QColor(0x00, 0x43, 0x21));
    EXPECT_EQ(colourAt(2), QColor(0xDF, 0xE3, 0xDD));
}

}  // namespace
