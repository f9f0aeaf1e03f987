// Desktop shapes as a user handles them on the view set without the main window: drawn
// with the rectangle and ellipse buttons, styled in "Shape Properties",
// moved, resized by their corners, their centre dragged, and NE items
// dropped on them laying out their trees; the one-time hint of the tool
// window through "HintCenter.ini".
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QScreen>
#include <QSizeGrip>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/components/KelvoShape.h"
#include "desktop/store/Bench.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskLines.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/DeskShapes.h"
#include "desktop/store/MapFiles.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/ShellDrops.h"
#include "desktop/ui/frame/HintCenter.h"
#include "desktop/ui/tests/ViewSetFixture.h"
#include "desktop/ui/views/DeskPageView.h"
#include "desktop/ui/views/DeskShapes.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/ui/views/ShapeProperties.h"
#include "platform/paths/Paths.h"

namespace {

using desktop::components::TKelvoDeskImage;
using desktop::components::TKelvoShape;

class DeskShapesTest : public ViewSetFixture {
protected:
    void SetUp() override
    {
        ViewSetFixture::SetUp();
        StartViews();
        ShowView(ViewId::Desktop);
        // The one-time hint is modal: the tests that do not answer it go without it.
        realHint_ = Shapes().ShowShapeHint;
        Shapes().ShowShapeHint = {};
        Window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
        // A new page, as the desktop menu's "New Desktop" makes it.
        dialogs_.QueueInput(std::string("Shapes"));
        Page().actNewExecute();
        ASSERT_EQ(Page().ShownPage(), "Shapes");
    }

    std::function<bool()> realHint_;
    views::TDesktopPage& Page() { return DesktopView(); }
    views::TShapeProperties& Tool() { return Shapes().ShapeProperties(); }

    static void MoveOver(QWidget* widget, QPoint at, Qt::MouseButtons buttons)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton, buttons,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    // The user arms a drawing button and draws the outline on the page.
    void Draw(QToolButton* button, QPoint from, QPoint to)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QWidget* background = Page().PanelGridBackground;
        QTest::mousePress(background, Qt::LeftButton, Qt::NoModifier, from);
        MoveOver(background, to, Qt::LeftButton);
        QTest::mouseRelease(background, Qt::LeftButton, Qt::NoModifier, to);
    }
    TKelvoShape* DrawSquare(QRect r)
    {
        const int before = Shapes().Shapes().size();
        Draw(Page().DrawaSquare, r.topLeft(), r.topLeft() + QPoint(r.width(), r.height()));
        const QList<TKelvoShape*> shapes = Shapes().Shapes();
        return shapes.size() > before ? shapes.back() : nullptr;
    }
    static QRgb Pixel(const TKelvoShape* shape, int x, int y) { return shape->Picture().pixel(x, y) & 0xFFFFFF; }
    static QRgb Key() { return qRgb(0x42, 0x08, 0x08) & 0xFFFFFF; }
    // A drag of a desk item's control, pressed at `press`, to a point of the target.
    void DragItem(QWidget* control, QWidget* target, QPoint at, QPoint press = QPoint(10, 10))
    {
        Drags().SetRunner(DragAlong({{target, at}}));
        QTest::mousePress(control, Qt::LeftButton, Qt::NoModifier, press);
        MoveOver(control, press + QPoint(30, 30), Qt::LeftButton);
        Drags().SetRunner(nullptr);
    }
    int PutItem(QPoint at, int kind, const std::string& location)
    {
        TDeskItem item;
        item.Kind = kind;
        item.Location = location;
        item.Bounds = QRect(at, QSize(48, 48));
        item.Caption = location;
        return AddSavedDeskItem(Desk(), *Page().GridData, item, Qt::darkGreen);
    }
};

TEST_F(DeskShapesTest, TheToolWindowIsSizedByItsCornerGripAndItsEdges)
{
    ASSERT_NE(DrawSquare({50, 60, 100, 100}), nullptr);
    ASSERT_TRUE(Tool().isVisible());
    // Still frameless, with its own title strip; the grip in its bottom right corner.
    EXPECT_TRUE(Tool().windowFlags().testFlag(Qt::FramelessWindowHint));
    QSizeGrip* grip = Tool().SizeGrip;
    ASSERT_NE(grip, nullptr);
    EXPECT_TRUE(grip->isVisible());
    const QRect gripBounds(grip->mapTo(&Tool(), QPoint(0, 0)), grip->size());
    EXPECT_GE(gripBounds.right(), Tool().width() - 4);
    EXPECT_GE(gripBounds.bottom(), Tool().height() - 4);
    // Room on the screen to grow in every direction.
    const QRect available = Tool().screen()->availableGeometry();
    Tool().setGeometry(available.left() + 100, available.top() + 60, Tool().width(), 300);
    // The pointer goes to screen points; each is given where the widget is by then.
    const auto drag = [](QWidget* on, QPoint from, QPoint by) {
        const QPoint start = on->mapToGlobal(from);
        QTest::mousePress(on, Qt::LeftButton, {}, from);
        QTest::mouseMove(on, on->mapFromGlobal(start + by / 2));
        QTest::mouseMove(on, on->mapFromGlobal(start + by));
        QTest::mouseRelease(on, Qt::LeftButton, {}, on->mapFromGlobal(start + by));
    };
    const struct {
        const char* what;
        std::function<QWidget*()> on;
        std::function<QPoint()> from;  // in the widget dragged
        QPoint by;
        QMargins grown;  // how far each edge moves out
    } cases[] = {
        {"the grip", [&] { return grip; }, [&] { return grip->rect().center(); }, {30, 40}, {0, 0, 30, 40}},
        {"the right edge", [&] { return &Tool(); }, [&] { return QPoint(Tool().width() - 2, Tool().height() / 2); },
         {25, 0}, {0, 0, 25, 0}},
        {"the left edge", [&] { return &Tool(); }, [&] { return QPoint(1, Tool().height() / 2); }, {-20, 0},
         {20, 0, 0, 0}},
        {"the bottom edge", [&] { return &Tool(); }, [&] { return QPoint(Tool().width() / 2, Tool().height() - 2); },
         {0, 30}, {0, 0, 0, 30}},
        {"the right edge inwards", [&] { return &Tool(); },
         [&] { return QPoint(Tool().width() - 2, Tool().height() / 2); }, {-25, 0}, {0, 0, -25, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect before = Tool().geometry();
        drag(c.on(), c.from(), c.by);
        EXPECT_EQ(Tool().geometry(), before.marginsAdded(c.grown));
    }
    // Not smaller than its contents allow.
    const QRect before = Tool().geometry();
    drag(&Tool(), QPoint(Tool().width() - 2, Tool().height() / 2), {-400, 0});
    EXPECT_EQ(Tool().geometry().left(), before.left());
    EXPECT_GE(Tool().width(), Tool().minimumSizeHint().width());
    EXPECT_LT(Tool().width(), before.width());
}

TEST_F(DeskShapesTest, ABandUnder48MakesNoShapeAndASquareOneShowsInTheToolWindow)
{
    Draw(Page().DrawaSquare, {40, 40}, {80, 140});  // 40 x 100
    EXPECT_TRUE(Shapes().Shapes().isEmpty());
    EXPECT_FALSE(Tool().isVisible());

    TKelvoShape* shape = DrawSquare({50, 60, 100, 100});
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->geometry(), QRect(50, 60, 100, 100));
    EXPECT_EQ(shape->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(shape->KelvoShapeStyle(), 0);
    EXPECT_EQ(shape->KelvoBorder(), 1);
    EXPECT_EQ(shape->KelvoFillColor(), platform::vcl::clNone);
    EXPECT_EQ(shape->KelvoCrossSectionX(), 180);
    EXPECT_EQ(shape->KelvoCrossSectionY(), 180);
    EXPECT_TRUE(Tool().isVisible());
    EXPECT_EQ(Tool().windowTitle(), "Shape Properties");
    // Beside the desktop page, never over the view bar left of it, on the screen, titled without border icons.
    const QRect page(Page().mapToGlobal(QPoint(0, 0)), Page().size());
    const QRect available = Tool().screen()->availableGeometry();
    EXPECT_GE(Tool().frameGeometry().left(), page.left());
    const auto text = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
               + std::to_string(r.height());
    };
    EXPECT_TRUE(available.contains(Tool().frameGeometry()))
        << text(Tool().frameGeometry()) << " on " << text(available) << " beside " << text(page);
    // No window manager's frame, so none adds close, minimise or maximise
    // buttons; the window's own title strip at its top shows the title.
    EXPECT_TRUE(Tool().windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(Tool().TitleCaption->text(), "Shape Properties");
    EXPECT_TRUE(Tool().TitleCaption->isVisible());
    EXPECT_EQ(Tool().TitleStrip->mapTo(&Tool(), QPoint(0, 0)).y(), 1);
    EXPECT_GE(Tool().TitleCaption->width(), Tool().TitleCaption->sizeHint().width()) << "the title is cut";
    for (QAbstractButton* button : Tool().findChildren<QAbstractButton*>())
        EXPECT_FALSE(Tool().TitleStrip->isAncestorOf(button)) << button->objectName().toStdString();
    // At its full size every group shows without scrolling.
    {
        const QSize placedSize = Tool().size();
        Tool().resize(Tool().FullSize());
        QApplication::processEvents();
        auto* groups = Tool().findChild<QScrollArea*>("ShapeGroups");
        ASSERT_NE(groups, nullptr);
        EXPECT_FALSE(groups->verticalScrollBar()->isVisible());
        Tool().resize(placedSize);
    }
    // Dragging the title strip moves the window.
    const QPoint before = Tool().pos();
    // The pointer goes to screen points; each is given where the strip is by then.
    const QPoint grab = Tool().TitleStrip->mapToGlobal(QPoint(40, 10));
    QTest::mousePress(Tool().TitleStrip, Qt::LeftButton, {}, QPoint(40, 10));
    QTest::mouseMove(Tool().TitleStrip, Tool().TitleStrip->mapFromGlobal(grab + QPoint(-10, -6)));
    QTest::mouseRelease(Tool().TitleStrip, Qt::LeftButton, {}, Tool().TitleStrip->mapFromGlobal(grab + QPoint(-15, -8)));
    EXPECT_EQ(Tool().pos(), before + QPoint(-15, -8));
    Tool().move(before);
    EXPECT_EQ(Shapes().SelectedShape, shape);
    EXPECT_EQ(Tool().ShapeShapeIndex(), 0);
    EXPECT_EQ(Tool().ShapeLeft->value(), 50);
    EXPECT_EQ(Tool().ShapeTop->value(), 60);
    EXPECT_EQ(Tool().ShapeWidth->value(), 100);
    EXPECT_EQ(Tool().ShapeHeight->value(), 100);
    EXPECT_EQ(Tool().ShapeWidth->minimum(), 48);
    EXPECT_EQ(Tool().ShapeCenterX->value(), 50);
    EXPECT_EQ(Tool().ShapeCenterY->value(), 50);
    EXPECT_EQ(Tool().ShapeBorder->currentIndex(), 1);
    EXPECT_EQ(Tool().ShapeColor->currentIndex(), -1);
    EXPECT_EQ(Tool().ShapeRings->maximum(), 50);
    EXPECT_EQ(Tool().ShapeAngle1->value(), 180);
    EXPECT_EQ(Tool().ShapeAngle2->value(), 180);
    EXPECT_FALSE(Tool().ShowRings->isChecked());
    // The fresh picture: outline, the radius to the left edge, a corner handle.
    EXPECT_EQ(Pixel(shape, 0, 50), 0u);
    EXPECT_EQ(Pixel(shape, 20, 50), 0u);
    EXPECT_EQ(Pixel(shape, 50, 20), Key());
    EXPECT_EQ(Pixel(shape, 97, 97), 0x00FFFFu);

    // The ellipse button releases the rectangle one and hides the window.
    QTest::mouseClick(Page().DrawaSquare, Qt::LeftButton);
    QTest::mouseClick(Page().DrawaCircle, Qt::LeftButton);
    EXPECT_FALSE(Page().DrawaSquare->isChecked());
    EXPECT_FALSE(Tool().isVisible());
    QWidget* background = Page().PanelGridBackground;
    QTest::mousePress(background, Qt::LeftButton, Qt::NoModifier, QPoint(300, 60));
    MoveOver(background, QPoint(380, 160), Qt::LeftButton);
    QTest::mouseRelease(background, Qt::LeftButton, Qt::NoModifier, QPoint(380, 160));
    ASSERT_EQ(Shapes().Shapes().size(), 2);
    TKelvoShape* ellipse = Shapes().Shapes().back();
    EXPECT_EQ(ellipse->KelvoShapeStyle(), 1);
    EXPECT_TRUE(Tool().ShapeEllipse->isChecked());
    EXPECT_EQ(Pixel(ellipse, 2, 2), 0x00FFFFu);   // the handle
    EXPECT_EQ(Pixel(ellipse, 10, 10), Key());     // outside the ellipse
}

TEST_F(DeskShapesTest, EveryControlOfTheToolWindowRestylesTheShapeAtOnce)
{
    TKelvoShape* shape = DrawSquare({50, 60, 100, 100});
    ASSERT_NE(shape, nullptr);

    // Fill: the colour list, then "Transparent / None".
    Tool().ShapeColor->setCurrentIndex(8);  // Silver; the user moves on to Red
    Tool().ShapeColor->setFocus();
    QTest::keyClick(Tool().ShapeColor, Qt::Key_Down);
    EXPECT_EQ(shape->KelvoFillColor(), 0x0000FFu);
    EXPECT_EQ(Pixel(shape, 50, 20), 0xFF0000u);
    QTest::mouseClick(Tool().Transparentbutton, Qt::LeftButton);
    EXPECT_EQ(shape->KelvoFillColor(), platform::vcl::clNone);
    EXPECT_EQ(Pixel(shape, 50, 20), Key());

    // Border and kind.
    Tool().ShapeBorder->setFocus();
    QTest::keyClick(Tool().ShapeBorder, Qt::Key_Up);
    EXPECT_EQ(shape->KelvoBorder(), 0);
    EXPECT_EQ(Pixel(shape, 0, 30), Key());
    QTest::mouseClick(Tool().ShapeEllipse, Qt::LeftButton, {}, QPoint(6, Tool().ShapeEllipse->height() / 2));
    EXPECT_EQ(shape->KelvoShapeStyle(), 1);

    // Size and position by the spin edits' steps.
    QTest::keyClick(Tool().ShapeWidth, Qt::Key_PageUp);
    QTest::keyClick(Tool().ShapeLeft, Qt::Key_Up);
    EXPECT_EQ(shape->geometry(), QRect(51, 60, 110, 100));
    EXPECT_EQ(shape->Picture().size(), QSize(110, 100));
    EXPECT_EQ(Tool().ShapeCenterX->maximum(), 110);

    // To Angle above From Angle raises From; From above To cuts the sector out.
    QTest::keyClick(Tool().ShapeAngle2, Qt::Key_Up);
    EXPECT_EQ(Tool().ShapeAngle2->value(), 185);
    EXPECT_EQ(Tool().ShapeAngle1->value(), 185);
    EXPECT_EQ(shape->KelvoCrossSectionX(), 185);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(Tool().ShapeAngle1, Qt::Key_Up);
    EXPECT_EQ(shape->KelvoCrossSectionX(), 205);
    EXPECT_EQ(shape->KelvoCrossSectionY(), 185);
    // The wedge left of the centre, a little above it, is cut out of the filled shape.
    Tool().ShapeColor->setCurrentIndex(11);
    QTest::keyClick(Tool().ShapeColor, Qt::Key_Down);  // Blue
    EXPECT_EQ(Pixel(shape, 30, 42), Key());
    EXPECT_EQ(Pixel(shape, 30, 70), 0x0000FFu);

    // Rings: shown once ticked.
    QTest::keyClick(Tool().ShapeRings, Qt::Key_Up);
    EXPECT_EQ(shape->KelvoRings(), 1);
    EXPECT_FALSE(shape->KelvoShowRings());
    QTest::mouseClick(Tool().ShowRings, Qt::LeftButton, {}, QPoint(6, Tool().ShowRings->height() / 2));
    EXPECT_TRUE(shape->KelvoShowRings());

    // The centre moved, then put back in the middle.
    QTest::keyClick(Tool().ShapeCenterX, Qt::Key_PageUp);
    EXPECT_EQ(shape->KelvoShapeCenterX(), 60);
    QTest::mouseClick(Tool().ResetButton, Qt::LeftButton);
    EXPECT_EQ(shape->KelvoShapeCenterX(), 55);
    EXPECT_EQ(shape->KelvoShapeCenterY(), 50);

    QTest::mouseClick(Tool().okbutton, Qt::LeftButton);
    EXPECT_FALSE(Tool().isVisible());
}

TEST_F(DeskShapesTest, ResetToCenterWithNoShapeShownDoesNothing)
{
    Tool().show();
    Tool().ShapeCenterX->setValue(7);
    QTest::mouseClick(Tool().ResetButton, Qt::LeftButton);
    EXPECT_EQ(Tool().ShapeCenterX->value(), 7);
    // Nor do the other controls.
    QTest::keyClick(Tool().ShapeWidth, Qt::Key_Up);
    QTest::mouseClick(Tool().Transparentbutton, Qt::LeftButton);
    EXPECT_TRUE(Shapes().Shapes().isEmpty());
    EXPECT_EQ(Shapes().SelectedShape, nullptr);
}

TEST_F(DeskShapesTest, CornersResizeThroughAnOutlineAndTheCentreIsScaled)
{
    TKelvoShape* shape = DrawSquare({100, 100, 100, 100});
    ASSERT_NE(shape, nullptr);
    Tool().ShapeCenterX->setValue(25);
    ASSERT_EQ(shape->KelvoShapeCenterX(), 25);

    // The cursor shows the zones before a press.
    const struct {
        QPoint at;
        Qt::CursorShape cursor;
    } zones[] = {{{2, 2}, Qt::SizeFDiagCursor},   {{98, 98}, Qt::SizeFDiagCursor}, {{2, 98}, Qt::SizeBDiagCursor},
                 {{98, 2}, Qt::SizeBDiagCursor},  {{27, 48}, Qt::CrossCursor},     {{60, 30}, Qt::PointingHandCursor}};
    for (const auto& z : zones) {
        MoveOver(shape, z.at, Qt::NoButton);
        EXPECT_EQ(shape->cursor().shape(), z.cursor) << z.at.x() << "," << z.at.y();
    }

    // The bottom-right corner 100 to the right: 200 x 100, centre (50, 50).
    QTest::mousePress(shape, Qt::LeftButton, Qt::NoModifier, QPoint(98, 98));
    EXPECT_EQ(Shapes().ShapeResizeCorner, 4);
    ASSERT_TRUE(Page().BoundingBoxResize->isVisible());
    MoveOver(shape, QPoint(198, 98), Qt::LeftButton);
    EXPECT_EQ(Page().BoundingBoxResize->geometry(), QRect(100, 100, 200, 100));
    EXPECT_EQ(shape->geometry(), QRect(100, 100, 100, 100));  // not yet
    QTest::mouseRelease(shape, Qt::LeftButton, Qt::NoModifier, QPoint(198, 98));
    EXPECT_FALSE(Page().BoundingBoxResize->isVisible());
    EXPECT_EQ(Shapes().ShapeResizeCorner, 0);
    EXPECT_EQ(shape->geometry(), QRect(100, 100, 200, 100));
    EXPECT_EQ(shape->KelvoShapeCenterX(), 50);
    EXPECT_EQ(shape->KelvoShapeCenterY(), 50);
    EXPECT_EQ(Tool().ShapeWidth->value(), 200);
    EXPECT_EQ(shape->Picture().size(), QSize(200, 100));

    // The top-left corner dragged past the opposite one: 48 x 48 at the bottom right.
    QTest::mousePress(shape, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    MoveOver(shape, QPoint(400, 300), Qt::LeftButton);
    EXPECT_EQ(Page().BoundingBoxResize->geometry(), QRect(252, 152, 48, 48));
    QTest::mouseRelease(shape, Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
    EXPECT_EQ(shape->geometry(), QRect(252, 152, 48, 48));

    // A right-button press on a corner records it; no drag, the release keeps the bounds.
    QTest::mousePress(shape, Qt::RightButton, Qt::NoModifier, QPoint(46, 46));
    EXPECT_EQ(Shapes().ShapeResizeCorner, 4);
    MoveOver(shape, QPoint(80, 80), Qt::RightButton);
    QTest::mouseRelease(shape, Qt::RightButton, Qt::NoModifier, QPoint(80, 80));
    EXPECT_EQ(shape->geometry(), QRect(252, 152, 48, 48));
}

TEST_F(DeskShapesTest, TheHandMovesTheShapeAndTheCrossDragsItsCentreToTheNearestEdge)
{
    TKelvoShape* shape = DrawSquare({100, 100, 100, 100});
    ASSERT_NE(shape, nullptr);
    MoveOver(shape, QPoint(30, 30), Qt::NoButton);
    QTest::mousePress(shape, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    MoveOver(shape, QPoint(50, 40), Qt::LeftButton);
    QTest::mouseRelease(shape, Qt::LeftButton, Qt::NoModifier, QPoint(50, 40));
    EXPECT_EQ(shape->pos(), QPoint(120, 110));
    EXPECT_EQ(Tool().ShapeLeft->value(), 120);
    EXPECT_EQ(Tool().ShapeTop->value(), 110);

    // Pressed in the centre zone: the centre follows the mouse, held to the shape.
    MoveOver(shape, QPoint(52, 48), Qt::NoButton);
    ASSERT_EQ(shape->cursor().shape(), Qt::CrossCursor);
    QTest::mousePress(shape, Qt::LeftButton, Qt::NoModifier, QPoint(52, 48));
    MoveOver(shape, QPoint(70, 20), Qt::LeftButton);
    EXPECT_EQ(shape->KelvoShapeCenterX(), 70);
    EXPECT_EQ(shape->KelvoShapeCenterY(), 20);
    MoveOver(shape, QPoint(-30, 250), Qt::LeftButton);
    QTest::mouseRelease(shape, Qt::LeftButton, Qt::NoModifier, QPoint(-30, 250));
    EXPECT_EQ(shape->KelvoShapeCenterX(), 0);
    EXPECT_EQ(shape->KelvoShapeCenterY(), 100);
    EXPECT_EQ(Tool().ShapeCenterX->value(), 0);
    EXPECT_EQ(shape->pos(), QPoint(120, 110));
}

TEST_F(DeskShapesTest, PressesDoubleClicksAndTheEmptyDesktopChooseWhatTheWindowShows)
{
    TKelvoShape* first = DrawSquare({50, 50, 100, 100});
    Tool().ShapeColor->setCurrentIndex(8);
    QTest::keyClick(Tool().ShapeColor, Qt::Key_Down);  // red
    TKelvoShape* second = DrawSquare({300, 50, 60, 80});
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Shapes().SelectedShape, second);

    // While the window shows, a press on a shape shows that shape.
    QTest::mousePress(first, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QTest::mouseRelease(first, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    EXPECT_EQ(Shapes().SelectedShape, first);
    EXPECT_EQ(Tool().ShapeColor->Selected(), 0x0000FFu);
    EXPECT_EQ(Tool().ShapeWidth->value(), 100);

    // A press on the empty desktop only hides the window.
    QTest::mousePress(Page().PanelGridBackground, Qt::LeftButton, Qt::NoModifier, QPoint(500, 300));
    EXPECT_FALSE(Tool().isVisible());
    EXPECT_FALSE(Page().BoundingBox->isVisible());
    QTest::mouseRelease(Page().PanelGridBackground, Qt::LeftButton, Qt::NoModifier, QPoint(500, 300));

    // Hidden, presses change nothing; a double click shows the shape.
    QTest::mousePress(second, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QTest::mouseRelease(second, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    EXPECT_EQ(Shapes().SelectedShape, first);
    QTest::mouseDClick(second, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    EXPECT_TRUE(Tool().isVisible());
    EXPECT_EQ(Shapes().SelectedShape, second);
    EXPECT_EQ(Tool().ShapeColor->currentIndex(), -1);
    EXPECT_EQ(Tool().ShapeWidth->value(), 60);

    // A corner drag of a shape the hidden window does not show keeps that shape's own style.
    QTest::mouseClick(Tool().okbutton, Qt::LeftButton);
    QTest::mousePress(first, Qt::LeftButton, Qt::NoModifier, QPoint(98, 98));
    MoveOver(first, QPoint(118, 98), Qt::LeftButton);
    QTest::mouseRelease(first, Qt::LeftButton, Qt::NoModifier, QPoint(118, 98));
    EXPECT_EQ(first->width(), 120);
    EXPECT_EQ(first->KelvoFillColor(), 0x0000FFu);
    EXPECT_EQ(second->geometry(), QRect(300, 50, 60, 80));
}

TEST_F(DeskShapesTest, AnNEItemDroppedOnAShapeLaysOutItsTreeWithLines)
{
    const int cabinet = AddNERow(Desk().Data(), "Cabinet", 0, 0);
    const int top = AddNERow(Desk().Data(), "Top", 1, cabinet);
    const int a = AddNERow(Desk().Data(), "A", 2, top);
    const int b = AddNERow(Desk().Data(), "B", 2, top);
    const int a1 = AddNERow(Desk().Data(), "A1", 3, a);
    Desk().SettingVars.SnapStep = 0;
    TKelvoShape* shape = DrawSquare({200, 100, 200, 200});
    ASSERT_NE(shape, nullptr);
    QTest::mouseClick(Tool().okbutton, Qt::LeftButton);
    const int file = PutItem({20, 400}, dkFile, (Folder() / "x.txt").string());
    const int ne = PutItem({20, 20}, dkNE, std::to_string(top));

    // A file item is not taken.
    TKelvoDeskImage* fileControl = Page().ItemsView->Control(file);
    DragItem(fileControl, shape, QPoint(40, 40));
    EXPECT_EQ(Page().GridData->Count(), 2);

    DragItem(Page().ItemsView->Control(ne), shape, QPoint(40, 40));
    ASSERT_EQ(Page().GridData->Count(), 5);
    EXPECT_EQ(Page().GridData->Item(ne).Bounds.topLeft(), QPoint(230, 130));  // pressed at (10, 10)
    auto placed = [&](int neId) {
        for (int row = 1; row <= Page().GridData->Count(); ++row)
            if (Page().GridData->Item(row).Location == std::to_string(neId))
                return Page().GridData->Item(row).Bounds.topLeft();
        return QPoint(-1, -1);
    };
    // A one column right and one row down, A1 a column further, B after A's subtree.
    const QPoint first = placed(a);
    EXPECT_EQ(placed(a1), first + QPoint(48, 48));
    EXPECT_EQ(placed(b), first + QPoint(0, 96));
    ASSERT_EQ(Page().GridConnLines->Count(), 3);
    for (const TDeskLine& line : Page().GridConnLines->Lines())
        EXPECT_EQ(line.Style, 2);
    EXPECT_EQ(ReadDeskLines(Desk(), Page().GridData->PageId()).size(), 3u);
    // The NE's own item, made before the shape, now lies above it.
    const QObjectList& onPage = Page().PanelGrid->children();
    EXPECT_GT(onPage.indexOf(Page().ItemsView->Control(ne)), onPage.indexOf(shape));

    // An NE item of the bench is copied onto the page where it was dropped; B has no children.
    TDeskItem benchItem;
    benchItem.Kind = dkNE;
    benchItem.Location = std::to_string(b);
    benchItem.Bounds = QRect(10, 10, 48, 48);
    const int benchRow = BenchItems().Append(benchItem, QImage());
    SaveBenchItem(Desk(), BenchItems(), benchRow, true);
    ASSERT_NE(Bench().Control(benchRow), nullptr);
    DragItem(Bench().Control(benchRow), shape, QPoint(150, 20));
    ASSERT_EQ(Page().GridData->Count(), 6);
    EXPECT_EQ(Page().GridData->Item(6).Location, std::to_string(b));
    EXPECT_TRUE(QRect(shape->geometry()).intersects(Page().GridData->Item(6).Bounds));
    EXPECT_EQ(Page().GridConnLines->Count(), 3);
    EXPECT_EQ(BenchItems().Count(), 1);
}

TEST_F(DeskShapesTest, TheHintShowsWhenTheWindowHidesUntilTheUserTurnsItOff)
{
    int shown = 0;
    bool tick = false;
    Shapes().ShowShapeHint = [&] {
        ++shown;
        return tick;
    };
    ASSERT_NE(DrawSquare({50, 50, 100, 100}), nullptr);
    QTest::mouseClick(Tool().okbutton, Qt::LeftButton);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(HintWanted(Desk(), 3));

    tick = true;
    QTest::mouseDClick(Shapes().Shapes().front(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QTest::mouseClick(Tool().okbutton, Qt::LeftButton);
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(HintWanted(Desk(), 3));
    EXPECT_FALSE(Shapes().ShapeHintShown);

    QTest::mouseDClick(Shapes().Shapes().front(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QTest::mouseClick(Tool().okbutton, Qt::LeftButton);
    EXPECT_EQ(shown, 2);
}

TEST_F(DeskShapesTest, TheRunningWindowShowsTheShapeHintOnceUntilItIsTurnedOff)
{
    Shapes().ShowShapeHint = realHint_;
    ASSERT_TRUE(Shapes().ShowShapeHint);
    frame::THintCenter& hint = *ShellDrops().HintCenter();
    int shownPage = -1;
    int shown = 0;
    // The user reads the hint on its page, ticks "Do not show this hint again" and closes it.
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (!hint.isVisible())
            return;
        ++shown;
        shownPage = hint.Notebook->currentIndex();
        QTest::mouseClick(hint.DontShow, Qt::LeftButton);
        QTest::mouseClick(hint.LMD3DEffectButton1, Qt::LeftButton);
    });
    answer.start();

    ASSERT_NE(DrawSquare({50, 50, 100, 100}), nullptr);
    QTest::mouseClick(Tool().okbutton, Qt::LeftButton);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(shownPage, static_cast<int>(frame::THintCenter::ShowShapeProperties));
    EXPECT_FALSE(hint.isVisible());
    EXPECT_FALSE(HintWanted(Desk(), 3));

    QTest::mouseDClick(Shapes().Shapes().front(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QTest::mouseClick(Tool().okbutton, Qt::LeftButton);
    EXPECT_EQ(shown, 1);
}

}  // namespace
