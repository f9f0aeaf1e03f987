// The texts of known form that the program's grids and views show (dates,
// headers, combo box entries, step names, the clipboard item's text) are
// whole in the user's font, on a small screen, a large one and at scale 2.
// One walk goes through every such place of the running window; it runs in
// this process on the screen it has, and in a child process of this binary
// for each screen of the table, on the offscreen platform set to that size.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidgetAction>

#include <cstdlib>
#include <map>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/store/WebSessions.h"
#include "desktop/ui/GoogleForm.h"
#include "desktop/ui/search/SearchResults.h"
#include "desktop/ui/tests/FrameFixture.h"
#include "desktop/ui/views/PreviewImageMenus.h"
#include "desktop/ui/views/TilePictureCommands.h"
#include "desktop/ui/webrecorder/IO_form.h"
#include "desktop/ui/webrecorder/RecordGrid.h"
#include "desktop/ui/wizards/NEWizard.h"
#include "desktop/ui/wizards/TileWizard.h"

namespace {

using desktop::components::TStringGrid;

// The screen a child run is asked to check: "WIDTHxHEIGHT@SCALE".
constexpr const char* kScreenVariable = "KELVO_READABLE_SCREEN";

// Dates of the form "yyyy-mm-dd", one for each digit: whatever the font's
// digits, the widest date of that form is among them.
QStringList DatesOfEveryDigit()
{
    QStringList dates;
    for (char d = '0'; d <= '9'; ++d)
        dates << QString("%1-%2-%3").arg(QString(4, QChar(d)), QString(2, QChar(d)), QString(2, QChar(d)));
    return dates;
}

// The colour most of a rectangle of an image has: a cell's background.
QRgb Background(const QImage& image, const QRect& rect)
{
    std::map<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++counts[image.pixel(x, y)];
    return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

// The columns of `rect` (in the widget's pixels) of a grabbed `image` with
// ink (pixels unlike the background): first and last, -1 for none. The image
// holds the screen's pixels: at scale 2 four for each of the widget's.
std::pair<int, int> InkColumns(const QImage& image, const QRect& rect)
{
    const qreal scale = image.devicePixelRatio();
    const QRect pixels = QRect(QPoint(qRound(rect.left() * scale), qRound(rect.top() * scale)),
                               QPoint(qRound((rect.right() + 1) * scale) - 1, qRound((rect.bottom() + 1) * scale) - 1))
                             .intersected(image.rect());
    const QRgb back = Background(image, pixels);
    int first = -1;
    int last = -1;
    for (int x = pixels.left(); x <= pixels.right(); ++x)
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            if (image.pixel(x, y) != back) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    if (first < 0)
        return {-1, -1};
    return {static_cast<int>(first / scale), static_cast<int>(last / scale)};
}

class ReadableWalk : public FrameTest {
protected:
    // A date column: as wide as every date of its form and its header in the
    // grid's font, written 2 pixels in with as much room after it, unless hidden.
    static void ExpectDateColumnWhole(const TStringGrid& grid, int col, const std::string& what)
    {
        SCOPED_TRACE(what);
        const int width = grid.ColWidths(col);
        if (width == 0)
            return;
        const QFontMetrics metrics(grid.font());
        QStringList texts = DatesOfEveryDigit();
        texts << grid.Cells(col, 0);
        for (const QString& text : texts)
            EXPECT_GE(width, 2 + metrics.horizontalAdvance(text) + 2) << text.toStdString();
        EXPECT_GE(width, 60);
    }

    // A date written into a row of the grid is drawn whole: its ink is as
    // wide as the text and ends inside its cell.
    static void ExpectDateDrawnWhole(TStringGrid& grid, int col, const std::string& what)
    {
        SCOPED_TRACE(what);
        if (grid.RowCount() < 3)
            grid.SetRowCount(3);
        const int row = grid.Row() == 2 ? 1 : 2;
        const QString date = "2026-12-28";
        grid.SetCells(col, row, date + " 10:00:00");
        const QRect cell = grid.CellRect(col, row);
        ASSERT_FALSE(cell.isEmpty()) << "the date cell is not on the grid of " << grid.width() << "x"
                                     << grid.height() << ", columns 0-11 "
                                     << grid.CellRect(4, row).right() << " " << grid.ColWidths(11);
        const QImage shown = grid.viewport()->grab().toImage();
        const auto [first, last] = InkColumns(shown, cell);
        ASSERT_GE(first, 0) << "no date drawn";
        EXPECT_GE(last - first + 1, QFontMetrics(grid.font()).boundingRect(date).width() - 2);
        EXPECT_LT(last, cell.right());
        EXPECT_LT(last, grid.viewport()->width());
    }

    // The tile grids' layout: the picture column and the measured date column;
    // the name column takes the grid's width less them and 20 pixels.
    static void ExpectTileListColumns(TStringGrid& grid, const std::string& what)
    {
        ExpectDateColumnWhole(grid, 11, what);
        EXPECT_EQ(grid.ColWidths(3), 16) << what;
        EXPECT_EQ(grid.ColWidths(4), std::max(0, grid.width() - 16 - grid.ColWidths(11) - TileListSlack(grid))) << what;
        EXPECT_GE(TileListSlack(grid), 20);
        // The shown columns fit beside a vertical scroll bar.
        const int scrollBar = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
        if (grid.ColWidths(4) > 0) {
            EXPECT_LE(16 + grid.ColWidths(4) + grid.ColWidths(11) + 3 * grid.GridLineWidth(),
                      grid.width() - 2 * grid.frameWidth() - scrollBar)
                << what;
        }
        // A list as wide as its columns need does not scroll sideways.
        if (grid.ColWidths(4) > 0) {
            EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0) << what << " " << grid.width() << " viewport "
                                                                << grid.viewport()->width();
        }
        ExpectDateDrawnWhole(grid, 11, what);
    }

    // A combo box's edit field holds each of its entries whole, and the box
    // lies inside the window.
    void ExpectComboWhole(QComboBox* box, const std::string& what)
    {
        SCOPED_TRACE(what);
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        const QFontMetrics metrics(box->font());
        for (int i = 0; i < box->count(); ++i)
            EXPECT_GE(field.width(), metrics.horizontalAdvance(box->itemText(i))) << box->itemText(i).toStdString();
        ExpectInsideWindow(box);
    }

    void ExpectInsideWindow(QWidget* widget)
    {
        const QRect at(widget->mapTo(&Form(), QPoint(0, 0)), widget->size());
        EXPECT_TRUE(Form().rect().contains(at)) << widget->objectName().toStdString() << " lies at "
                                                << at.x() << "," << at.y() << " " << at.width() << "x" << at.height()
                                                << " in a window of " << Form().width() << "x" << Form().height();
    }

    // Every step of a wizard's step list shows whole: its state picture and
    // its text fit the item's row, and the list does not scroll sideways.
    static void ExpectStepsWhole(wizards::TWizardForm& wizard, const std::string& what)
    {
        SCOPED_TRACE(what);
        wizard.show();
        QApplication::processEvents();
        QTreeWidget* steps = wizard.TreeView1;
        const QFontMetrics metrics(steps->font());
        int count = 0;
        for (QTreeWidgetItemIterator it(steps); *it; ++it, ++count) {
            const QRect row = steps->visualItemRect(*it);
            const int need = steps->iconSize().width() + 4 + metrics.horizontalAdvance((*it)->text(0));
            EXPECT_GE(row.width(), need) << (*it)->text(0).toStdString();
            EXPECT_LE(row.right(), steps->viewport()->width()) << (*it)->text(0).toStdString();
        }
        EXPECT_GT(count, 1);
        EXPECT_FALSE(steps->horizontalScrollBar()->isVisible());
        wizard.hide();
    }

    // The drop-mode box shows each entry whole inside the window; its label
    // shows whole too, or gives way in a narrow bar and its text is the box's tip.
    void ExpectDropModeWhole()
    {
        ExpectComboWhole(DesktopView().CreateShortcuts, "Files dropped in");
        QLabel* label = DesktopView().DropModeLabel;
        EXPECT_EQ(label->text(), "Files dropped in:");
        if (label->isVisible()) {
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
            ExpectInsideWindow(label);
            EXPECT_LE(label->geometry().right(), DesktopView().CreateShortcuts->geometry().left());
        } else {
            EXPECT_EQ(DesktopView().CreateShortcuts->toolTip(), "Files dropped in");
        }
        if (Form().width() >= 1200) {
            EXPECT_TRUE(label->isVisible()) << "a wide window shows the label";
        }
    }

    // `commandBar`: the desktop's command bar is checked too; in a font much
    // larger than the bar was laid out for, its buttons alone fill it.
    void WalkTheWindow(bool commandBar = true)
    {
        // The desktop page's "Files dropped in" box and its label.
        Form().SwitchView(ViewId::Desktop);
        QApplication::processEvents();
        if (commandBar)
            ExpectDropModeWhole();
        // The cabinet view's tile list and its twelve configuration panels.
        Form().SwitchView(ViewId::Cabinets);
        QApplication::processEvents();
        ExpectTileListColumns(*Cabinets().CabGridTiles, "cabinet view's tile list");
        ExpectConfigPanelsReadable();

        // The spill view's tile list.
        Form().SwitchView(ViewId::Spill);
        QApplication::processEvents();
        ExpectTileListColumns(*Spill().SpillGridTiles, "spill view's tile list");

        // The Maps list.
        Form().SwitchView(ViewId::Maps);
        QApplication::processEvents();
        ExpectDateColumnWhole(*Maps().MapsinSystemGrid, 1, "Maps list");

        // The web recorder: the address column takes the grid's width less
        // 301 pixels, and the default split leaves it room for an address.
        Form().SwitchView(ViewId::InternetManager);
        QApplication::processEvents();
        TIO_form& recorder = IO().Recorder();
        recorder.ShowPage(TIO_form::TPage::Work);
        QApplication::processEvents();
        TStringGrid& record = *recorder.RecordGrid;
        EXPECT_EQ(record.ColWidths(rcLabel), 75);
        EXPECT_EQ(record.ColWidths(rcTitle), 200);
        EXPECT_EQ(record.ColWidths(rcAddress), std::max(0, record.width() - 301));
        if (IO().IOSplitter->width() >= 700) {
            EXPECT_GE(record.ColWidths(rcAddress),
                      QFontMetrics(record.font()).horizontalAdvance("http://127.0.0.1:8080/") + 4)
                << "split " << IO().IOSplitter->sizes()[0] << " | " << IO().IOSplitter->sizes()[1];
        }
        Form().SwitchView(ViewId::Desktop);

        // The search window's two grids: the location takes the grid's width
        // less 300 pixels, counting a 60-pixel date column as the date column's width.
        Find("SearchTiles1")->trigger();
        auto* search = Form().findChild<TSearchResults*>();
        ASSERT_NE(search, nullptr);
        QApplication::processEvents();
        for (TStringGrid* grid : {search->SearchTilesGrid, search->SearchNEsGrid}) {
            const std::string what = grid->objectName().toStdString();
            ExpectDateColumnWhole(*grid, 11, what);
            EXPECT_EQ(grid->ColWidths(4), 200) << what;
            EXPECT_EQ(grid->ColWidths(5), std::max(0, search->SearchTilesGrid->width() - 240 - grid->ColWidths(11)))
                << what;
        }
        ExpectDateDrawnWhole(*search->SearchTilesGrid, 11, "search window's tiles");
        search->close();

        // The web search's grid.
        Find("WebSearch1")->trigger();
        TGoogleForm* web = Form().WebSearchForm();
        ASSERT_NE(web, nullptr);
        QApplication::processEvents();
        ExpectTileListColumns(*web->GoogleGridTiles, "web search's grid");
        web->close();

        // The wizards' step lists.
        ExpectStepsWhole(Views().NEWizard(), "folder wizard");
        ExpectStepsWhole(Views().TileWizard(), "file wizard");

        ExpectClipboardItemWhole();
    }

    // Each configuration panel shows a readable tree: a node one level in with
    // its picture and ten characters of its name; where the view is narrower
    // than the panels need, the page scrolls.
    void ExpectConfigPanelsReadable()
    {
        views::TCabinetPage& page = Cabinets();
        const QFontMetrics metrics(page.CabConfigTree[0]->font());
        const int readable = page.CabConfigTree[0]->indentation() + 16 + 10 * metrics.averageCharWidth();
        for (int n = 0; n < 12; ++n) {
            EXPECT_GE(page.CabConfigTree[n]->viewport()->width(), readable) << "panel " << n + 1;
            // The 4 x 3 grid: each panel a quarter of the container's width.
            EXPECT_NEAR(page.CabConfigTreePanel[n]->width(), page.PanelCabConfigNEs->width() / 4, 1) << n + 1;
        }
        QScrollArea* scroll = page.CabConfigScroll;
        const bool wider = page.PanelCabConfigNEs->width() > scroll->viewport()->width();
        EXPECT_EQ(scroll->horizontalScrollBar()->isVisible(), wider);
        if (!wider) {
            EXPECT_EQ(page.PanelCabConfigNEs->width(), scroll->viewport()->width());
        }
    }

    // The clipboard item of "Change Preview Image" without a picture: its
    // whole text shows, 20 pixels in, with room after it.
    void ExpectClipboardItemWhole()
    {
        QGuiApplication::clipboard()->clear();
        auto* commands = Form().findChild<TTilePictureCommands*>("TilePictureCommands");
        ASSERT_NE(commands, nullptr);
        QMenu* menu = commands->ChangePreviewImage1;
        menu->popup(Form().geometry().topLeft() + QPoint(10, 10));
        ASSERT_TRUE(kelvo::test::WaitUntil([menu] { return menu->isVisible(); }));
        auto* item = static_cast<TClipboardItem*>(commands->NoImageAvailable1->defaultWidget());
        QApplication::processEvents();
        const QString text = commands->NoImageAvailable1->text();
        const QFontMetrics metrics(item->font());
        EXPECT_GE(item->width(), 20 + metrics.horizontalAdvance(text));
        const QImage shown = item->grab().toImage();
        const auto [first, last] = InkColumns(shown, item->rect());
        ASSERT_GE(first, 0) << "no text drawn";
        EXPECT_GE(last - first + 1, metrics.boundingRect(text).width() - 2);
        EXPECT_LT(last, item->width() - 1);
        menu->hide();
    }
};

TEST_F(ReadableWalk, TextsOfKnownFormShowWholeOnThisScreen)
{
    // A child run checks that it got the screen it was asked for.
    if (const char* asked = std::getenv(kScreenVariable)) {
        int width = 0, height = 0, scale = 1;
        ASSERT_EQ(std::sscanf(asked, "%dx%d@%d", &width, &height, &scale), 3) << asked;
        QScreen* screen = QGuiApplication::primaryScreen();
        EXPECT_EQ(screen->geometry().size(), QSize(width / scale, height / scale));
        EXPECT_DOUBLE_EQ(screen->devicePixelRatio(), scale);
    }
    {
        SCOPED_TRACE("the window at its first size");
        WalkTheWindow();
    }
    // The window as large as the screen lets it be.
    Form().setGeometry(Form().screen()->availableGeometry());
    QApplication::processEvents();
    SCOPED_TRACE("the window filling the screen");
    WalkTheWindow();
}

TEST_F(ReadableWalk, ALargerUserFontWidensTheMeasuredColumns)
{
    const int before = Cabinets().CabGridTiles->ColWidths(11);
    struct AppFont {
        QFont before = QApplication::font();
        ~AppFont() { QApplication::setFont(before); }
    } restore;
    QFont large = restore.before;
    large.setPixelSize(18);
    QApplication::setFont(large);
    // The program starts again in the user's larger font.
    Restart();
    Form().SwitchView(ViewId::Cabinets);
    QApplication::processEvents();
    EXPECT_GT(Cabinets().CabGridTiles->ColWidths(11), before);
    WalkTheWindow(false);
}

struct TScreenCase {
    const char* name;
    int width;
    int height;
    int scale;
};

class ReadableOnScreens : public ::testing::TestWithParam<TScreenCase> {};

TEST_P(ReadableOnScreens, TheWalkPassesOnThatScreen)
{
    const TScreenCase& screen = GetParam();
    kelvo::test::TempDir dir;
    const QString config = QString::fromStdString((dir.path() / "screen.json").string());
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QString(R"({"screens": [{"name": "Readable", "x": 0, "y": 0, "width": %1, "height": %2,)"
                       R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(screen.width)
                   .arg(screen.height)
                   .toUtf8());
    file.close();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    env.insert("QT_SCALE_FACTOR", QString::number(screen.scale));
    env.insert(kScreenVariable, QString("%1x%2@%3").arg(screen.width).arg(screen.height).arg(screen.scale));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=ReadableWalk.TextsOfKnownFormShowWholeOnThisScreen"});
    ASSERT_TRUE(child.waitForFinished(120000)) << "the walk did not end";
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, ReadableOnScreens,
                         ::testing::Values(TScreenCase{"Small", 800, 600, 1}, TScreenCase{"Large", 1600, 1000, 1},
                                           TScreenCase{"Scale2", 1600, 1000, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
