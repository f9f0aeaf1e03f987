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

#include <filesystem>

#include "desktop/components/StringGrid.h"
#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/tests/DrawingFileWriter.h"
#include "desktop/store/DeskShapes.h"
#include "desktop/store/OpenTiles.h"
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

class MapsView : public FrameTest {
protected:
    views::TMapsPage& Page() { return *Form().MapsPage; }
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
    // The user shows the maps view from the Favorites menu.
    void ShowMaps() { Find("LocalMaps1")->trigger(); }
    void ClickRow(int row)
    {
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->CellRect(0, row).center());
    }
    int AddMapTile(const std::string& folder, const std::string& name)
    {
        auto& t = Desk().Data().TileSearch;
        t.Append();
        t.FieldByName("Parent_id").SetAsInteger(0);
        t.FieldByName("file_long_name").SetAsString(name);
        t.FieldByName("file_path").SetAsString(folder + "/");
        t.FieldByName("file_type").SetAsInteger(47);
        t.FieldByName("Order").SetAsInteger(1);
        t.Post();
        return t.FieldByName("ID").AsInteger();
    }
};

TEST_F(MapsView, TheListShowsHeaderWebRowAndTheMapsWithTheirDatesOnceARun)
{
    const std::string rivers = WriteMap("Rivers.kelvopmap", 1, false, QDate(2024, 3, 9));
    WriteMap("Alps.kelvopmap", 2, false, QDate(2019, 12, 1));
    fs::create_directories(Backups());
    kelvo::test::WriteFile(Backups() + "/notes.txt", "not a map");
    EXPECT_EQ(Page().MapCad->Tag(), 0);

    ShowMaps();
    EXPECT_EQ(Form()._Notebook->currentWidget(), &Page());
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
    const QImage drawn = picture->RenderedPicture();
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

    Form().SwitchView(ViewId::Cabinets);
    OpenTile(Desk(), Form().OwnViews(), listed);
    EXPECT_EQ(Form()._Notebook->currentWidget(), &Page());
    EXPECT_EQ(Grid()->Row(), 3);
    EXPECT_EQ(Page().MapCad->ShapeCount(), 2);
    EXPECT_DOUBLE_EQ(Page().MapCad->Zoom(), 1.0);

    // A map that the list does not hold: shown, with the web row current,
    // and the web site is not opened for it.
    OpenTile(Desk(), Form().OwnViews(), unlisted);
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
        EXPECT_EQ(Form()._Notebook->currentWidget(), &Page());
    }
    // A missing file from a tile: the message, and the view switch does not happen.
    dialogs_.clear();
    Form().SwitchView(ViewId::Desktop);
    OpenTile(Desk(), Form().OwnViews(), AddMapTile(Backups(), "Gone.kelvopmap"));
    ASSERT_EQ(dialogs_.texts().size(), 1u);
    EXPECT_EQ(dialogs_.texts()[0].rfind("Unable to open the map:\r", 0), 0u);
    EXPECT_NE(Form()._Notebook->currentWidget(), &Page());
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
