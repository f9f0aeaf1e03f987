/*
 * Tests the desktop controls TKelvoTreeView, TKelvoDeskImage, TKelvoShape and TStringGridEx, plus
 * the TGraphicControl mouse signals and hints that TKelvoDeskImage emits. Property tests check
 * each control's values after construction. Through CheckPlainStores and PaintCounter they also
 * check that setters store a value without repainting, except for the grid, whose setters repaint
 * only when the value really changes. Painting tests render a shown window, often with a blue
 * background, and read single pixels to check keying, stretching, the selection frame and handles.
 * They also check that a picture follows later edits of its TBitmapList. Controls are parented to
 * a shown window so that paint and help events reach them.
 */
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <functional>
#include <string>
#include <vector>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/components/KelvoShape.h"
#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/StringGridEx.h"
#include "desktop/components/tests/WidgetProbe.h"

using namespace desktop::components;
using desktop::components::test::PaintCounter;
using desktop::components::test::Render;
using platform::vcl::clNone;

namespace {

// One published property: its value after construction, a change, and the
// value the change must leave.
template <class T>
struct Property {
    // The name is used only in failure messages; atDefault checks the value after construction,
    // change applies a new value, and changed checks that the new value was kept.
    std::string name;
    std::function<bool(const T&)> atDefault;
    std::function<void(T&)> change;
    std::function<bool(const T&)> changed;
};

// Checks every property's default, then that its setter stores the value
// and causes no paint (the setters are plain stores).
template <class T>
void CheckPlainStores(T& control, QWidget* painted, const std::vector<Property<T>>& properties)
{
    // All defaults are checked before any setter runs, so each is checked against the construction
    // value rather than against what another property's setter may have left.
    for (const auto& p : properties)
        EXPECT_TRUE(p.atDefault(control)) << p.name << " after construction";
    // Counting starts only after the defaults are read, and every change must account for zero
    // paints of the painted widget.
    PaintCounter paints(painted);
    for (const auto& p : properties) {
        EXPECT_EQ(paints.PaintsOf([&] { p.change(control); }), 0) << p.name << " repainted";
        EXPECT_TRUE(p.changed(control)) << p.name << " not stored";
    }
}

QColor PixelOf(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

}  // namespace

TEST(KelvoTreeView, PropertiesStartEmptyAndStorePlainly)
{
    QWidget window;
    window.resize(200, 200);
    // The window owns the tree through its parent and is shown, so a repaint caused by a setter
    // would actually be delivered and counted.
    auto* tree = new TKelvoTreeView(&window);
    tree->resize(200, 200);
    window.show();
    TDragImageList drag;
    QWidget panel;
    using P = Property<TKelvoTreeView>;
    // DragImage must be readable through both DragImage() and GetDragImages(), which return the
    // same pointer before and after the change; NE_Id and Tag start at 0.
    CheckPlainStores<TKelvoTreeView>(
        *tree, tree,
        {P{"DragImage", [](auto& t) { return t.DragImage() == nullptr && t.GetDragImages() == nullptr; },
           [&](auto& t) { t.SetDragImage(&drag); },
           [&](auto& t) { return t.DragImage() == &drag && t.GetDragImages() == &drag; }},
         P{"Panel", [](auto& t) { return t.Panel() == nullptr; }, [&](auto& t) { t.SetPanel(&panel); },
           [&](auto& t) { return t.Panel() == &panel; }},
         P{"NE_Id", [](auto& t) { return t.NE_Id() == 0; }, [](auto& t) { t.SetNE_Id(4711); },
           [](auto& t) { return t.NE_Id() == 4711; }},
         P{"Tag", [](auto& t) { return t.Tag() == 0; }, [](auto& t) { t.SetTag(18); },
           [](auto& t) { return t.Tag() == 18; }}});
}

TEST(KelvoDeskImage, PropertiesStartAsAnUnselectedStretchedTransparentPicture)
{
    QWidget window;
    window.resize(200, 200);
    auto* item = new TKelvoDeskImage(&window);
    item->resize(48, 48);
    window.show();
    // An unset control is forced transparent with clFuchsia as key, uses stretch style and shows
    // hints. It has no image list and ListIndex -1; a later test shows that -1 draws no picture.
    EXPECT_TRUE(item->ForceTransparent());
    EXPECT_EQ(item->TransparentColor(), platform::vcl::clFuchsia);
    EXPECT_EQ(item->Style(), sbStretch);
    EXPECT_TRUE(item->ShowHint());
    EXPECT_EQ(item->ImageList(), nullptr);
    EXPECT_EQ(item->ListIndex(), -1);

    TDragImageList drag;
    QLabel label(&window);
    using P = Property<TKelvoDeskImage>;
    // Selected and SelectedStyle are among the plain stores, so a selection change alone does not
    // repaint; the painting tests below call update() after such changes for that reason.
    CheckPlainStores<TKelvoDeskImage>(
        *item, item,
        {P{"KelvoLabel", [](auto& d) { return d.KelvoLabel() == nullptr; }, [&](auto& d) { d.SetKelvoLabel(&label); },
           [&](auto& d) { return d.KelvoLabel() == &label; }},
         P{"DragImage", [](auto& d) { return d.DragImage() == nullptr && d.GetDragImages() == nullptr; },
           [&](auto& d) { d.SetDragImage(&drag); },
           [&](auto& d) { return d.DragImage() == &drag && d.GetDragImages() == &drag; }},
         P{"Location", [](auto& d) { return d.Location() == 0; }, [](auto& d) { d.SetLocation(2); },
           [](auto& d) { return d.Location() == 2; }},
         P{"Selected", [](auto& d) { return !d.Selected(); }, [](auto& d) { d.SetSelected(true); },
           [](auto& d) { return d.Selected(); }},
         P{"SelectedStyle", [](auto& d) { return d.SelectedStyle() == 0; }, [](auto& d) { d.SetSelectedStyle(2); },
           [](auto& d) { return d.SelectedStyle() == 2; }},
         P{"ConnectionPoints", [](auto& d) { return d.ConnectionPoints(); }, [](auto& d) { d.SetConnectionPoints(false); },
           [](auto& d) { return !d.ConnectionPoints(); }},
         P{"Tag", [](auto& d) { return d.Tag() == 0; }, [](auto& d) { d.SetTag(7); },
           [](auto& d) { return d.Tag() == 7; }}});
}

TEST(KelvoShape, NinePropertiesStartAsTheFigureDefaults)
{
    QWidget window;
    window.resize(200, 200);
    auto* shape = new TKelvoShape(&window);
    shape->resize(100, 100);
    window.show();
    EXPECT_TRUE(shape->Transparent());

    using P = Property<TKelvoShape>;
    // Builds a Property from a getter and setter member pointer pair, a construction value and a
    // new value; for example KelvoBorder must start at 1 and read 3 after SetKelvoBorder(3).
    auto intProperty = [](std::string name, int (TKelvoShape::*get)() const, void (TKelvoShape::*set)(int),
                          int initial, int value) {
        return P{name, [=](auto& s) { return (s.*get)() == initial; }, [=](auto& s) { (s.*set)(value); },
                 [=](auto& s) { return (s.*get)() == value; }};
    };
    // Both cross-section values start at 180, the fill colour starts at clNone and the ring
    // display starts off.
    CheckPlainStores<TKelvoShape>(
        *shape, shape,
        {intProperty("KelvoShapeStyle", &TKelvoShape::KelvoShapeStyle, &TKelvoShape::SetKelvoShapeStyle, 0, 1),
         intProperty("KelvoBorder", &TKelvoShape::KelvoBorder, &TKelvoShape::SetKelvoBorder, 1, 3),
         P{"KelvoFillColor", [](auto& s) { return s.KelvoFillColor() == clNone; },
           [](auto& s) { s.SetKelvoFillColor(0x00FF8000); }, [](auto& s) { return s.KelvoFillColor() == 0x00FF8000; }},
         intProperty("KelvoShapeCenterX", &TKelvoShape::KelvoShapeCenterX, &TKelvoShape::SetKelvoShapeCenterX, 0, 50),
         intProperty("KelvoShapeCenterY", &TKelvoShape::KelvoShapeCenterY, &TKelvoShape::SetKelvoShapeCenterY, 0, 40),
         intProperty("KelvoRings", &TKelvoShape::KelvoRings, &TKelvoShape::SetKelvoRings, 0, 3),
         P{"KelvoShowRings", [](auto& s) { return !s.KelvoShowRings(); }, [](auto& s) { s.SetKelvoShowRings(true); },
           [](auto& s) { return s.KelvoShowRings(); }},
         intProperty("KelvoCrossSectionX", &TKelvoShape::KelvoCrossSectionX, &TKelvoShape::SetKelvoCrossSectionX, 180,
                     320),
         intProperty("KelvoCrossSectionY", &TKelvoShape::KelvoCrossSectionY, &TKelvoShape::SetKelvoCrossSectionY, 180,
                     45)});
}

TEST(StringGridEx, PropertiesStartAsTheRowSelectGridAndRepaintOnlyOnChange)
{
    QWidget window;
    window.resize(300, 300);
    auto* grid = new TStringGridEx(&window);
    grid->resize(300, 300);
    window.show();
    // A new grid selects whole rows and draws all grid lines, is not 3D and not multi-select, and
    // uses the system highlight colours.
    EXPECT_EQ(grid->Options(),
              goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goDrawFocusSelected | goRowSelect);
    EXPECT_FALSE(grid->CTL3D());
    EXPECT_FALSE(grid->MultiSelect());
    EXPECT_EQ(grid->SelectedColor(), clHighlight);
    EXPECT_EQ(grid->SelectedTextColor(), clHighlightText);

    // Setting the present value does not repaint; a new value does, except
    // MultiSelect, which never repaints.
    const struct {
        const char* name;
        std::function<void()> same;
        std::function<void()> change;
        std::function<bool()> changed;
        bool repaints;
    } cases[] = {
        {"CTL3D", [&] { grid->SetCTL3D(false); }, [&] { grid->SetCTL3D(true); }, [&] { return grid->CTL3D(); }, true},
        {"SelectedColor", [&] { grid->SetSelectedColor(clHighlight); }, [&] { grid->SetSelectedColor(0x0000FF); },
         [&] { return grid->SelectedColor() == 0x0000FF; }, true},
        {"SelectedTextColor", [&] { grid->SetSelectedTextColor(clHighlightText); },
         [&] { grid->SetSelectedTextColor(0x00FF00); }, [&] { return grid->SelectedTextColor() == 0x00FF00; }, true},
        {"MultiSelect", [&] { grid->SetMultiSelect(false); }, [&] { grid->SetMultiSelect(true); },
         [&] { return grid->MultiSelect(); }, false},
    };
    PaintCounter paints(grid);
    for (const auto& c : cases) {
        // same runs first, while the value is still the default; run after change it would be a
        // real change and could repaint.
        EXPECT_EQ(paints.PaintsOf(c.same), 0) << c.name << " set to its own value";
        const int count = paints.PaintsOf(c.change);
        EXPECT_EQ(count > 0, c.repaints) << c.name << " changed: " << count << " paints";
        EXPECT_TRUE(c.changed()) << c.name;
    }
}

TEST(KelvoDeskImage, ShowsItsPictureStretchedWithMagentaTransparentAndFollowsTheList)
{
    QWidget window;
    window.resize(100, 100);
    // The window fills itself with blue, so any pixel the control leaves transparent reads blue in
    // the render.
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::blue);
    window.setPalette(palette);
    auto* item = new TKelvoDeskImage(&window);
    // The control spans window x and y 10 to 49, and pixels are read from the window render, so
    // they include this offset.
    item->setGeometry(10, 10, 40, 40);
    window.show();

    // A 4 x 4 picture: the left half magenta, the right half red.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            picture.setPixelColor(x, y, QColor(255, 0, 255));
    TBitmapList list;
    QImage black(4, 4, QImage::Format_RGB32);
    black.fill(Qt::black);
    // A black entry sits at index 0, so a ListIndex of -1 treated as 0 would show black where blue
    // is expected.
    list.Add(black);
    list.Add(picture);  // no transparent colour of its own: the control's magenta applies
    item->SetImageList(&list);

    EXPECT_EQ(PixelOf(Render(window), 40, 30), QColor(Qt::blue)) << "no picture while ListIndex is -1";
    item->SetListIndex(1);
    QImage shown = Render(window);
    // 4 x 4 stretched to 40 x 40 makes 10 x 10 blocks. Window (15, 30) is control (5, 20), source
    // column 0, which is magenta and keyed out. Window (45, 45) is control (35, 35), source (3,
    // 3), which is red.
    EXPECT_EQ(PixelOf(shown, 15, 30), QColor(Qt::blue)) << "magenta must show what lies behind";
    EXPECT_EQ(PixelOf(shown, 45, 45), QColor(Qt::red)) << "the picture is stretched over the 40 x 40 control";

    PaintCounter paints(item);
    QImage green(4, 4, QImage::Format_RGB32);
    green.fill(Qt::green);
    // Only the list is edited, yet the control must repaint and show the new green picture at the
    // pixel that was transparent before.
    EXPECT_GT(paints.PaintsOf([&] { list.Replace(1, green); }), 0);
    EXPECT_EQ(PixelOf(Render(window), 15, 30), QColor(Qt::green));

    // With forcing off, the control's key is no longer applied, so the restored picture's magenta
    // column shows as magenta; the Replace also triggers the repaint.
    item->SetForceTransparent(false);
    list.Replace(1, picture);
    EXPECT_EQ(PixelOf(Render(window), 15, 30), QColor(255, 0, 255)) << "opaque when not forced transparent";
}

TEST(KelvoDeskImage, TheSelectionFrameAndHandlesArePaintedOverThePictureNotIntoIt)
{
    QWidget window;
    window.resize(100, 100);
    auto* item = new TKelvoDeskImage(&window);
    // At the window origin with the picture's size, window pixels and control pixels coincide.
    item->setGeometry(0, 0, 48, 48);
    window.show();
    QImage picture(48, 48, QImage::Format_RGB32);
    picture.fill(Qt::red);
    TBitmapList list;
    list.Add(picture);
    item->SetImageList(&list);
    item->SetListIndex(0);
    const QColor lime(0, 255, 0), aqua(0, 255, 255), red(Qt::red);
    // How many pixels of the frame's left side (x = 3, between the handles) have a colour.
    const auto frameSide = [](const QImage& shown, const QColor& colour) {
        int n = 0;
        for (int y = 10; y < 38; ++y)
            n += PixelOf(shown, 3, y) == colour;
        return n;
    };

    QImage shown = Render(window);
    EXPECT_EQ(frameSide(shown, red), 28) << "no frame while not selected";
    EXPECT_EQ(PixelOf(shown, 0, 0), red);

    // These setters do not repaint, so update() is needed before the render can show the frame.
    item->SetSelected(true);
    item->SetSelectedStyle(1);
    item->update();
    shown = Render(window);
    EXPECT_GT(frameSide(shown, lime), 10);
    // Some red remains between lime pixels along the side, which is how the dashes show.
    EXPECT_GT(frameSide(shown, red), 0) << "the frame is dashed";
    EXPECT_EQ(PixelOf(shown, 24, 3), lime);
    EXPECT_EQ(PixelOf(shown, 4, 24), red) << "inside the frame the picture shows";
    // Each corner handle is a 7 x 7 square with a black outline and lime inside. The top-left one
    // covers 0 to 6, so (0, 0) and (6, 6) are black, (1, 1) and (5, 5) lime, and (7, 7) is picture
    // red.
    for (QPoint corner : {QPoint(0, 0), QPoint(47, 0), QPoint(0, 47), QPoint(47, 47), QPoint(6, 6), QPoint(40, 40)})
        EXPECT_EQ(PixelOf(shown, corner.x(), corner.y()), QColor(Qt::black)) << corner.x() << "," << corner.y();
    for (QPoint centre : {QPoint(1, 1), QPoint(5, 5), QPoint(42, 2), QPoint(2, 42), QPoint(46, 46)})
        EXPECT_EQ(PixelOf(shown, centre.x(), centre.y()), lime) << centre.x() << "," << centre.y();
    EXPECT_EQ(PixelOf(shown, 7, 7), red) << "a handle is 7 pixels square";
    // The frame exists only on screen; the list's stored picture still reads red where the frame
    // was painted.
    EXPECT_EQ(list.Bitmap(0).pixelColor(3, 24), red) << "the picture itself keeps no frame";

    // Without connection points, or on the bench, no handles; style 2 is aqua without handles.
    item->SetConnectionPoints(false);
    item->update();
    EXPECT_EQ(PixelOf(Render(window), 0, 0), red);
    item->SetConnectionPoints(true);
    item->SetLocation(2);
    item->update();
    EXPECT_EQ(PixelOf(Render(window), 0, 0), red);
    item->SetLocation(1);
    item->SetSelectedStyle(2);
    item->update();
    shown = Render(window);
    // Style 2 paints the frame in aqua and still draws no handle, so (0, 0) stays red.
    EXPECT_GT(frameSide(shown, aqua), 10);
    EXPECT_EQ(PixelOf(shown, 0, 0), red);

    // Deselected: the picture shows whole again, its own pixels under the frame included.
    item->SetSelected(false);
    item->update();
    shown = Render(window);
    // After deselecting, all 28 side pixels and the top frame's midpoint show the picture again.
    EXPECT_EQ(frameSide(shown, red), 28);
    EXPECT_EQ(PixelOf(shown, 24, 3), red);
}

TEST(KelvoShape, PictureIsDrawnWithItsTransparentColourLeftOut)
{
    const QColor ground(0x42, 0x08, 0x08);  // 0x080842 as RGB
    QWidget window;
    window.resize(100, 100);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::blue);
    window.setPalette(palette);
    auto* shape = new TKelvoShape(&window);
    shape->setGeometry(0, 0, 60, 60);
    window.show();

    QImage picture(60, 60, QImage::Format_RGB32);
    picture.fill(ground);
    QPainter(&picture).fillRect(QRect(20, 20, 20, 20), Qt::red);
    // With key 0x080842 the ground is keyed out and blue shows. With clNone the key is taken from
    // the bottom-left pixel, which is ground, giving the same result. A non-transparent control
    // shows the ground in spite of the key.
    const struct {
        const char* name;
        platform::vcl::TColor transparentColor;  // given with the picture
        bool transparent;
        QColor ground;  // what shows at a pixel of the ground
    } cases[] = {
        {"explicit colour", 0x080842, true, Qt::blue},
        {"bottom-left pixel", clNone, true, Qt::blue},
        {"control not transparent", 0x080842, false, ground},
    };
    for (const auto& c : cases) {
        // Transparency is set before the picture on each pass, so each render reflects this case's
        // pair; (30, 30) lies in the red square from 20 to 39 and must always show red.
        shape->SetTransparent(c.transparent);
        shape->SetPicture(picture, c.transparentColor);
        const QImage shown = Render(window);
        EXPECT_EQ(PixelOf(shown, 5, 5), c.ground) << c.name;
        EXPECT_EQ(PixelOf(shown, 30, 30), QColor(Qt::red)) << c.name;
    }
}

TEST(GraphicControl, ReportsMouseEventsInItsOwnCoordinatesAndHintsOnlyWhenAsked)
{
    QWidget window;
    window.resize(100, 100);
    auto* item = new TKelvoDeskImage(&window);
    // The control sits at (20, 30), so its events must report control coordinates (3, 44), not
    // window coordinates (23, 74).
    item->setGeometry(20, 30, 48, 48);
    window.show();

    std::vector<std::string> events;
    // Each down event is written as digits for sender == item, left button and Shift held,
    // followed by x,y, so one string checks every argument.
    QObject::connect(item, &TGraphicControl::OnMouseDown,
                     [&](TGraphicControl* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
                         events.push_back("down " + std::to_string(sender == item) + " " +
                                          std::to_string(button == Qt::LeftButton) + " " +
                                          std::to_string(shift == Qt::ShiftModifier) + " " + std::to_string(x) + "," +
                                          std::to_string(y));
                     });
    QObject::connect(item, &TGraphicControl::OnMouseUp,
                     [&](TGraphicControl*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
                         events.push_back("up " + std::to_string(x) + "," + std::to_string(y));
                     });
    QObject::connect(item, &TGraphicControl::OnDblClick, [&](TGraphicControl*) { events.push_back("dblclick"); });

    const QPointF at(3, 44);
    const QPointF global = item->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(item, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    QApplication::sendEvent(item, &release);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, global, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(item, &twice);
    // The double-click event alone produces a second down before the dblclick signal, which gives
    // four entries from three events.
    EXPECT_EQ(events, (std::vector<std::string>{"down 1 1 1 3,44", "up 3,44", "down 1 1 1 3,44", "dblclick"}));

    item->SetHint("/home/user/report.txt");
    // Hiding a tip takes a while, so the case without a tip comes first.
    for (const bool show : {false, true}) {
        item->SetShowHint(show);
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), item->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(item, &help);
        // A tool-tip help event shows the hint text only while ShowHint is true.
        EXPECT_EQ(QToolTip::isVisible(), show) << "ShowHint " << show;
        if (show) {
            EXPECT_EQ(QToolTip::text(), "/home/user/report.txt");
        }
    }
    // Hidden here so that a visible tip does not carry over into later tests.
    QToolTip::hideText();
}
