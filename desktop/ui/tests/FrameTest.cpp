// The main window's frame: the view switch, the menu strip, the section
// pictures, the frame buttons and dragging the window by its frame.
#include <QActionGroup>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "desktop/components/StringGrid.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/ui/frame/ResizeForm.h"
#include "desktop/ui/frame/ShellDropTarget.h"
#include "desktop/store/BenchIntake.h"
#include "desktop/store/NERecords.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/tests/FrameFixture.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/views/IOPage.h"
#include "desktop/ui/webrecorder/IO_form.h"
#include "desktop/ui/views/MapsPage.h"
#include "desktop/ui/views/NEMapPage.h"
#include "desktop/ui/views/ShellListView.h"
#include "desktop/ui/views/ShellPage.h"
#include "desktop/ui/views/SpillPage.h"
#include "desktop/ui/views/TabStyle.h"
#include "platform/db/Table.h"
#include "platform/paths/Paths.h"

namespace pictures = desktop::pictures;
using frame::TMenuStripButton;
using frame::TSectionTrigger;

namespace {

std::set<std::string> Shown(QWidget& form, const std::vector<const char*>& names)
{
    std::set<std::string> shown;
    for (const char* name : names) {
        QWidget* w = form.findChild<QWidget*>(name);
        EXPECT_NE(w, nullptr) << name;
        if (w && !w->isHidden())
            shown.insert(name);
    }
    return shown;
}

}  // namespace

TEST_F(FrameTest, StartUpEndsOnTheDesktopView)
{
    EXPECT_EQ(Form().CurrentView(), 1);
    EXPECT_EQ(Find<QStackedWidget>("_Notebook")->currentWidget()->objectName(), "Desktop");
    EXPECT_EQ(Find<frame::TSectionPicture>("SectionDesktop")->ImageIndex(), pictures::spDesktop + pictures::spCurrent);
    // The one page of a new store is listed and marked in the tabs.
    ASSERT_EQ(DesktopView().TabControlKelvo->count(), 1);
    EXPECT_EQ(Find<QMenu>("Desktops2")->actions().size(), 1);
    EXPECT_EQ(Find<QMenu>("Desktops2")->actions()[0]->text(), "Default");
}

TEST_F(FrameTest, SwitchViewShowsEachViewsPageAndCommandAreas)
{
    const std::vector<const char*> strip = {"File2", "Cabinets2", "Spill2", "InternetManager2"};
    const std::vector<const char*> areas = {"MenuDesktop", "MenuCabinets", "MenuSpill", "MenuWindows", "MenuIO",
                                            "MenuMaps"};
    const struct {
        int view;
        const char* page;  // nullptr: the page stays
        std::set<std::string> strip;
        std::set<std::string> areas;
        bool upOneLevel;
        int desktop, cabinets, spill, io;  // section picture indexes
        const char* tileListGrid;          // where the tile-list drop target is attached
    } cases[] = {
        {9, "Cabinets", {"Cabinets2"}, {"MenuCabinets"}, false, 12, 1, 8, 4, "CabGridTiles"},
        {1, "Desktop", {"File2"}, {"MenuDesktop"}, false, 13, 0, 8, 4, "CabGridTiles"},
        {3, "Windows", {}, {"MenuCabinets", "MenuWindows"}, true, 12, 0, 8, 4, "CabGridTiles"},
        {13, "SpillConfigurations", {"Spill2"}, {"MenuSpill"}, false, 12, 0, 9, 4, "SpillGridTiles"},
        {12, "Maps", {}, {"MenuMaps"}, false, 12, 0, 8, 4, "SpillGridTiles"},
        {16, "IO", {"InternetManager2"}, {"MenuIO"}, false, 12, 0, 8, 5, "SpillGridTiles"},
        {10, "NE", {}, {}, false, 12, 0, 8, 4, "SpillGridTiles"},
        {17, nullptr, {}, {}, false, 12, 0, 8, 4, "SpillGridTiles"},
        {8, "Windows", {}, {"MenuCabinets", "MenuWindows"}, true, 12, 0, 8, 4, "SpillGridTiles"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        const QString before = Find<QStackedWidget>("_Notebook")->currentWidget()->objectName();
        Form().SwitchView(c.view);
        EXPECT_EQ(Find<QStackedWidget>("_Notebook")->currentWidget()->objectName(), c.page ? QString(c.page) : before);
        EXPECT_EQ(Shown(Form(), strip), c.strip);
        EXPECT_EQ(Shown(Form(), areas), c.areas);
        EXPECT_EQ(Find<QToolButton>("ButtonUpOneLevel")->isEnabled(), c.upOneLevel);
        EXPECT_EQ(Find<frame::TSectionPicture>("SectionDesktop")->ImageIndex(), c.desktop);
        EXPECT_EQ(Find<frame::TSectionPicture>("SectionCabinets")->ImageIndex(), c.cabinets);
        EXPECT_EQ(Find<frame::TSectionPicture>("SectionSpill")->ImageIndex(), c.spill);
        EXPECT_EQ(Find<frame::TSectionPicture>("SectionIO")->ImageIndex(), c.io);
        EXPECT_EQ(Views().TileListDropTarget().Control()->objectName(), c.tileListGrid);
        // The section popups: each section's own menu only in its view.
        EXPECT_EQ(Find<frame::TSectionTrigger>("SectionDesktopTrigger")->PopupMenu(), c.view == 1 ? Find<QMenu>("PopupDesktop") : Find<QMenu>("Desktops2"));
        EXPECT_EQ(Find<frame::TSectionTrigger>("SectionCabinetsTrigger")->PopupMenu(),
                  c.view == 9 ? Find<QMenu>("PopupCabinets") : Find<QMenu>("Configurations2"));
        EXPECT_EQ(Find<frame::TSectionTrigger>("SectionSpillTrigger")->PopupMenu(), c.view == 13 ? Find<QMenu>("PopupSpill") : Find<QMenu>("Spills2"));
        EXPECT_EQ(Find<frame::TSectionTrigger>("SectionIOTrigger")->PopupMenu(), c.view == 16 ? Find<QMenu>("PopupInternetManager") : Find<QMenu>("IO2"));
        // Menu items and tool buttons of one view.
        EXPECT_EQ(Find("SaveThisSpill1")->isVisible(), c.view == 13);
        EXPECT_EQ(Find("ManagemySpills1")->isEnabled(), c.view == 13);
        EXPECT_EQ(Find("Exit2")->isVisible(), c.view == 13);
        EXPECT_EQ(Find("MenuNewCabinet")->isVisible(), c.view == 9);
        EXPECT_EQ(Find("Exit1")->isVisible(), c.view == 9);
        EXPECT_EQ(Find("SaveThisBench1")->isEnabled(), c.view == 17);
        EXPECT_EQ(!DesktopView().NewDesktop->isHidden(), c.view == 1);
        EXPECT_EQ(!Cabinets().SaveThisConfiguration->isHidden(), c.view == 9);
        EXPECT_EQ(DesktopView().WindowsDragnDropDesktop->Enabled(), c.view == 1);
        for (QToolButton* size : {DesktopView().ResetSize, DesktopView().MakeLarger,
                                  DesktopView().MakeSmaller})
            EXPECT_TRUE(size->isHidden());
    }
    // The NE map shows its empty drawing surface without a word.
    EXPECT_TRUE(dialogs_.texts().empty());
    EXPECT_EQ(NEMap().PhysicalMap->ShapeCount(), 0);
    // Grids keep the colours they are given once their page is shown (no style sheet above them).
    Form().SwitchView(13);
    for (const auto& line : Spill().Lines)
        EXPECT_EQ(line.ThumbGrid->viewport()->palette().color(QPalette::Base), QColor(196, 196, 196));
}

TEST_F(FrameTest, ShellViewsShowTheirFoldersAndViewFourKeepsThePrevious)
{
    TShellListView* view = ShellView().DesktopView;
    EXPECT_FALSE(view->isEnabled());  // the desktop view shows no folder
    EXPECT_EQ(view->Root(), "");
    Form().SwitchView(3);
    EXPECT_TRUE(view->isEnabled());
    EXPECT_EQ(view->Root(), "/");
    Form().SwitchView(7);
    const QString trash = QString::fromStdString(platform::paths::DataHome()) + "/Trash/files";
    EXPECT_EQ(view->Root(), trash);
    EXPECT_TRUE(std::filesystem::is_directory(trash.toStdString()));
    Form().SwitchView(1);
    EXPECT_FALSE(view->isEnabled());
    EXPECT_EQ(view->Root(), "");
    Form().SwitchView(4);
    EXPECT_EQ(view->Root(), trash);
    // Up one level from the trash's files folder.
    Form().ButtonUpOneLevelClick();
    EXPECT_EQ(view->Root(), QString::fromStdString(platform::paths::DataHome()) + "/Trash");
}

TEST_F(FrameTest, MenuStripPlacesItsButtonsAndThePluginsButtonOnlyWithAPluginsFolder)
{
    const auto right = [](TMenuStripButton* b) { return b->x() + b->width(); };
    // Wide enough for every button: none goes into the strip's overflow menu.
    Form().resize(1024, 768);
    for (const bool plugins : {false, true}) {
        SCOPED_TRACE(plugins);
        if (plugins)
            std::filesystem::create_directories(Folder() / "plugins");
        Form().SwitchView(9);
        EXPECT_EQ(Find<frame::TMenuStripButton>("Cabinets2")->x(), 8);
        EXPECT_EQ(Find<frame::TMenuStripButton>("Settings2")->x(), right(Find<frame::TMenuStripButton>("Cabinets2")));
        EXPECT_EQ(Find<frame::TMenuStripButton>("Bench2")->x(), right(Find<frame::TMenuStripButton>("Settings2")));
        EXPECT_EQ(Find<frame::TMenuStripButton>("Favorites2")->x(), right(Find<frame::TMenuStripButton>("Bench2")));
        EXPECT_EQ(Find<frame::TMenuStripButton>("Microsoft2")->x(), right(Find<frame::TMenuStripButton>("Favorites2")));
        EXPECT_EQ(Find<frame::TMenuStripButton>("Search2")->x(), right(Find<frame::TMenuStripButton>("Microsoft2")));
        EXPECT_EQ(Find<frame::TMenuStripButton>("Plugins")->x(), right(Find<frame::TMenuStripButton>("Search2")));
        EXPECT_EQ(Find<frame::TMenuStripButton>("Plugins")->width(), plugins ? 71 : 0);
        EXPECT_EQ(Find<frame::TMenuStripButton>("Plugins")->isHidden(), !plugins);
        EXPECT_EQ(Find<frame::TMenuStripButton>("Help2")->x(), right(plugins ? Find<frame::TMenuStripButton>("Plugins") : Find<frame::TMenuStripButton>("Search2")));
        EXPECT_EQ(Find<frame::TMenuStripButton>("Search2")->text(), "Search for .......");
    }
    // With no section button shown the strip starts with "Settings".
    Form().SwitchView(12);
    EXPECT_EQ(Find<frame::TMenuStripButton>("Settings2")->x(), 8);
}

TEST_F(FrameTest, MainMenuClickPopsTheMenuUpRightBelowItsButton)
{
    Form().move(0, 0);
    for (TMenuStripButton* button : {Find<frame::TMenuStripButton>("File2"), Find<frame::TMenuStripButton>("Settings2"), Find<frame::TMenuStripButton>("Bench2")}) {
        SCOPED_TRACE(button->objectName().toStdString());
        QMenu* menu = button->PopupMenu();
        ASSERT_NE(menu, nullptr);
        Form().MainMenuClick(button);
        ASSERT_TRUE(kelvo::test::WaitUntil([menu] { return menu->isVisible(); }));
        EXPECT_EQ(menu->pos(), button->mapToGlobal(QPoint(0, button->height())));
        menu->hide();
    }
}

namespace {

// Whether every opaque pixel of the picture shows, at one place, inside the area of the image.
bool ShowsPicture(const QImage& shown, const QRect& area, const QImage& picture)
{
    const QImage image = shown.convertToFormat(QImage::Format_ARGB32);
    const QImage wanted = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = area.top(); y + wanted.height() <= area.bottom() + 1; ++y)
        for (int x = area.left(); x + wanted.width() <= area.right() + 1; ++x) {
            bool all = true;
            for (int py = 0; all && py < wanted.height(); ++py)
                for (int px = 0; all && px < wanted.width(); ++px)
                    if (qAlpha(wanted.pixel(px, py)) == 255 && image.pixel(x + px, y + py) != wanted.pixel(px, py))
                        all = false;
            if (all)
                return true;
        }
    return false;
}

}  // namespace

TEST_F(FrameTest, MenuItemsShowTheirPicturesWhenTheMenuIsShown)
{
    Form().move(0, 0);
    auto* button = Find<TMenuStripButton>("File2");
    QMenu* menu = button->PopupMenu();
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(kelvo::test::WaitUntil([menu] { return menu->isVisible(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QImage shown = menu->grab().toImage();
    const std::pair<const char*, int> items[] = {
        {"MenuNewDesktop", pictures::biDesktopPage}, {"FileDeleteItem", pictures::biDelete},
        {"FileExitItem", pictures::biExit}};
    for (const auto& [name, picture] : items) {
        SCOPED_TRACE(name);
        QAction* item = menu->findChild<QAction*>(name);
        ASSERT_NE(item, nullptr);
        const QRect place = menu->actionGeometry(item);
        EXPECT_TRUE(ShowsPicture(shown, place, pictures::ImagesButtons().DrawImage(picture)));
        EXPECT_FALSE(ShowsPicture(shown, place, pictures::ImagesButtons().DrawImage(pictures::biHelp)));
    }
    menu->hide();
}

TEST_F(FrameTest, SectionPicturesShowTheirAreasHintsAndActOnRelease)
{
    Form().SwitchView(1);
    TSectionTrigger* cabinets = Find<frame::TSectionTrigger>("SectionCabinetsTrigger");
    TSectionTrigger* desktop = Find<frame::TSectionTrigger>("SectionDesktopTrigger");
    const struct {
        TSectionTrigger* trigger;
        int x;
        int picture;
        const char* hint;
    } hover[] = {
        {cabinets, 25, 3, "Go to Cabinet"},
        {cabinets, 24, 2, "Open a saved Cabinet Configuration"},
        {desktop, 30, 15, ""},  // the view is shown: no hint
        {desktop, 10, 14, "Desktop menu"},
    };
    for (const auto& h : hover) {
        SCOPED_TRACE(h.x);
        Form().SectionTriggerMouseEnter(h.trigger);
        Form().SectionTriggerMouseMove(h.trigger, h.x, 40);
        EXPECT_EQ(h.trigger->Picture()->ImageIndex(), h.picture);
        EXPECT_EQ(h.trigger->toolTip(), h.hint);
        Form().SectionTriggerMouseExit(h.trigger);
    }
    // Leaving: the current-view picture for the view shown, else the normal one.
    EXPECT_EQ(cabinets->Picture()->ImageIndex(), 0);
    EXPECT_EQ(desktop->Picture()->ImageIndex(), 13);
    // Entering a section whose view is not shown shows its go-to picture.
    Form().SectionTriggerMouseEnter(cabinets);
    EXPECT_EQ(cabinets->Picture()->ImageIndex(), 3);

    // Releasing over the menu strip part opens the section's popup and switches nothing.
    Form().SwitchView(9);
    Form().SectionTriggerMouseMove(desktop, 10, 40);
    Form().SectionTriggerMouseUp(desktop, QPoint(50, 60));
    EXPECT_EQ(Form().CurrentView(), 9);
    EXPECT_EQ(desktop->Picture()->ImageIndex(), 12);
    ASSERT_TRUE(kelvo::test::WaitUntil([this] { return Find<QMenu>("Desktops2")->isVisible(); }));
    EXPECT_EQ(Find<QMenu>("Desktops2")->pos(), QPoint(50, 60));
    Find<QMenu>("Desktops2")->hide();
    // Releasing over the rest switches to the view.
    Form().SwitchView(1);
    Form().SectionTriggerMouseMove(cabinets, 60, 40);
    Form().SectionTriggerMouseUp(cabinets, QPoint(100, 150));
    EXPECT_EQ(Form().CurrentView(), 9);
    EXPECT_EQ(cabinets->Picture()->ImageIndex(), 1);
    // A release on the go-to part of the view already shown does nothing.
    Form().SectionTriggerMouseMove(cabinets, 60, 40);
    Form().SectionTriggerMouseUp(cabinets, QPoint(100, 150));
    EXPECT_EQ(Form().CurrentView(), 9);
    // The Desktop, Spill and Internet Manager sections hide the current configuration's label.
    Cabinets().Current_CConfig->show();
    Form().SectionTriggerMouseMove(desktop, 60, 40);
    Form().SectionTriggerMouseUp(desktop, QPoint(100, 60));
    EXPECT_EQ(Form().CurrentView(), 1);
    EXPECT_TRUE(Cabinets().Current_CConfig->isHidden());
}

TEST_F(FrameTest, MaximizeSwapsItsButtonsAndLeavesAMinimizedWindowAlone)
{
    Form().ButtonMaximizeClick();
    EXPECT_TRUE(Form().isMaximized());
    EXPECT_TRUE(Find<frame::TPictureButton>("ButtonMaximize")->isHidden());
    EXPECT_FALSE(Find<frame::TPictureButton>("ButtonRestore")->isHidden());
    Form().ButtonMaximizeClick();
    EXPECT_FALSE(Form().isMaximized());
    EXPECT_FALSE(Find<frame::TPictureButton>("ButtonMaximize")->isHidden());
    EXPECT_TRUE(Find<frame::TPictureButton>("ButtonRestore")->isHidden());

    Form().ButtonMinimizeClick();
    EXPECT_TRUE(Form().isMinimized());
    Form().ButtonMaximizeClick();
    EXPECT_TRUE(Form().isMinimized());
    EXPECT_FALSE(Form().isMaximized());
    EXPECT_FALSE(Find<frame::TPictureButton>("ButtonMaximize")->isHidden());
}

TEST_F(FrameTest, TheTopStripDragsTheWindowAndTheGripSizesIt)
{
    // The resize window left in percent; sizing by the grip goes back to pixels.
    WhenModal([](QWidget* dialog) {
        auto* resize = qobject_cast<frame::TResizeForm*>(dialog);
        ASSERT_NE(resize, nullptr);
        resize->Percentage->click();
        resize->AcceptButton->click();
    });
    Form().Resize1Click();
    ASSERT_EQ(Form().ResizeMode(), 1);

    Form().setGeometry(100, 100, 800, 560);
    QWidget* top = Find<frame::TFramePanel>("MenuTop");
    Mouse(top, QEvent::MouseButtonPress, {300, 110}, Qt::LeftButton, Qt::LeftButton);
    Mouse(top, QEvent::MouseMove, {340, 130}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(Form().pos(), QPoint(140, 120));
    // Shift held, or another button too: no move, and the last position stays recorded.
    Mouse(top, QEvent::MouseMove, {400, 130}, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    Mouse(top, QEvent::MouseMove, {400, 130}, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(Form().pos(), QPoint(140, 120));
    // Releasing moves by the last step.
    Mouse(top, QEvent::MouseButtonRelease, {350, 125}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Form().pos(), QPoint(150, 115));

    QWidget* grip = Find<frame::TFramePanel>("LMDBackPanel2");
    Mouse(grip, QEvent::MouseButtonPress, {900, 600}, Qt::LeftButton, Qt::LeftButton);
    Mouse(grip, QEvent::MouseMove, {930, 640}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(Form().size(), QSize(830, 600));
    EXPECT_EQ(Form().pos(), QPoint(150, 115));
    EXPECT_EQ(Form().ResizeMode(), 0);
    Mouse(grip, QEvent::MouseButtonRelease, {920, 650}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Form().size(), QSize(820, 610));

    // The resize button puts the lower right corner where the mouse is let go.
    Form().ButtonResizeAppMouseUp(QPoint(150 + 810, 115 + 500));
    EXPECT_EQ(Form().size(), QSize(810, 500));
    // Never smaller than the window can be.
    Form().ButtonResizeAppMouseUp(QPoint(150 + 300, 115 + 200));
    EXPECT_EQ(Form().size(), Form().minimumSize());
}

TEST_F(FrameTest, APressThatBeganOnAFrameButtonBelongsToTheButton)
{
    // Real events through the window, as the window system delivers them:
    // the pressed button keeps the mouse until it is released.
    Form().setGeometry(0, 0, 1000, 700);
    QWindow* window = Form().windowHandle();
    ASSERT_NE(window, nullptr);
    const auto at = [&](QWidget* button) { return button->mapTo(&Form(), button->rect().center()); };

    // Pressing Close, Minimize or Maximize and sliding off does nothing at all.
    for (QWidget* button : std::initializer_list<QWidget*>{Find<frame::TPictureButton>("ButtonClose"), Find<frame::TPictureButton>("ButtonMinimize"),
                                                           Find<frame::TPictureButton>("ButtonMaximize"), Find<frame::TPictureButton>("ButtonHelp")}) {
        SCOPED_TRACE(button->objectName().toStdString());
        QTest::mousePress(window, Qt::LeftButton, {}, at(button));
        QTest::mouseMove(window, at(button) + QPoint(-30, 2));
        QTest::mouseMove(window, QPoint(420, 14));  // over the top strip
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(420, 14));
        QApplication::processEvents();
        EXPECT_EQ(Form().pos(), QPoint(0, 0));
        EXPECT_EQ(Form().size(), QSize(1000, 700));
        EXPECT_TRUE(Form().isVisible());
        EXPECT_FALSE(Form().isMinimized());
        EXPECT_FALSE(Form().isMaximized());
        EXPECT_EQ(Find<QStackedWidget>("_Notebook")->currentIndex(), 0);  // help not shown
    }

    // The resize button puts the lower right corner where the mouse is let go, and nothing moves.
    QTest::mousePress(window, Qt::LeftButton, {}, at(Find<frame::TPictureButton>("ButtonResizeApp")));
    QTest::mouseMove(window, QPoint(700, 300));
    QTest::mouseMove(window, QPoint(900, 500));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(900, 500));
    QApplication::processEvents();
    EXPECT_EQ(Form().pos(), QPoint(0, 0));
    EXPECT_EQ(Form().size(), QSize(900, 500));

    // A click on a button still does what it shows.
    QTest::mouseClick(window, Qt::LeftButton, {}, at(Find<frame::TPictureButton>("ButtonMaximize")));
    EXPECT_TRUE(Form().isMaximized());
    QTest::mouseClick(window, Qt::LeftButton, {}, at(Find<frame::TPictureButton>("ButtonRestore")));
    EXPECT_FALSE(Form().isMaximized());
}

TEST_F(FrameTest, TabStylesFollowTheSettings)
{
    const struct {
        int location, style;
        QTabBar::Shape shape;
        QBoxLayout::Direction direction;
        int shownStyle;
    } cases[] = {
        {1, 0, QTabBar::RoundedWest, QBoxLayout::LeftToRight, 0},
        {2, 0, QTabBar::RoundedSouth, QBoxLayout::BottomToTop, 0},
        {3, 2, QTabBar::RoundedEast, QBoxLayout::RightToLeft, 0},
        {0, 1, QTabBar::RoundedNorth, QBoxLayout::TopToBottom, 1},
        {9, 0, QTabBar::RoundedNorth, QBoxLayout::TopToBottom, 0},  // no such place: the tabs stay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location * 10 + c.style);
        Desk().SettingVars.Desktop_Location = Desk().SettingVars.Cabinet_Location = c.location;
        Desk().SettingVars.Desktop_Style = Desk().SettingVars.Cabinet_Style = c.style;
        Form().ApplyTabStyles();
        for (QTabBar* tabs : {DesktopView().TabControlKelvo, Cabinets().TabControlCabinets}) {
            EXPECT_EQ(tabs->shape(), c.shape);
            EXPECT_EQ(views::TabStyle(*tabs), c.shownStyle);
            auto* layout = qobject_cast<QBoxLayout*>(tabs->parentWidget()->layout());
            ASSERT_NE(layout, nullptr);
            EXPECT_EQ(layout->direction(), c.direction);
        }
    }
}

TEST_F(FrameTest, ShellViewStyleFollowsTheCheckedItem)
{
    TShellListView* view = ShellView().DesktopView;
    const TShellListView::TViewStyle styles[] = {TShellListView::vsIcon, TShellListView::vsSmallIcon,
                                                 TShellListView::vsList, TShellListView::vsReport};
    auto styleItem = [this](int i) { return Find(("Win" + std::to_string(i + 1)).c_str()); };
    for (int i : {3, 1, 0, 2}) {
        Form().Win4Click(styleItem(i));
        EXPECT_EQ(view->ViewStyle(), styles[i]);
        EXPECT_TRUE(styleItem(i)->isChecked());
        EXPECT_EQ(view->Header()->isHidden(), i != 3);
    }
    // None checked leaves the style as it is.
    for (int i = 0; i < 4; ++i) {
        QAction* item = styleItem(i);
        item->actionGroup()->setExclusive(false);
        item->setChecked(false);
    }
    Form().ApplyWindowsViewStyle();
    EXPECT_EQ(view->ViewStyle(), TShellListView::vsList);
}

TEST_F(FrameTest, TabsShowThePictureOfTheCurrentTab)
{
    auto* cabinets = qobject_cast<views::TPictureTabBar*>(Cabinets().TabControlCabinets);
    auto* pages = qobject_cast<views::TPictureTabBar*>(DesktopView().TabControlKelvo);
    ASSERT_NE(cabinets, nullptr);
    ASSERT_NE(pages, nullptr);
    {
        // Tabs added and chosen without the tab events still show the right pictures.
        const QSignalBlocker quiet(cabinets);
        while (cabinets->count() < 3)
            cabinets->addTab("Cabinet");
        cabinets->setCurrentIndex(1);
    }
    // A strip filled while its page is not shown still gets its height when the page shows.
    Form().SwitchView(9);
    ASSERT_TRUE(kelvo::test::WaitUntil([cabinets] { return cabinets->height() > 0; }));
    EXPECT_EQ(cabinets->TabImageIndex(0), pictures::biCabinetTab);
    EXPECT_EQ(cabinets->TabImageIndex(1), pictures::biCurrentCabinetTab);
    EXPECT_EQ(cabinets->TabImageIndex(2), pictures::biCabinetTab);
    pages->addTab("Second");
    EXPECT_EQ(pages->TabImageIndex(pages->currentIndex()), pictures::biCurrentDesktopPage);
    EXPECT_EQ(pages->TabImageIndex(pages->count() - 1), pictures::biDesktopPage);
}

namespace {

// What shows of a widget covers all of `area` (in its own coordinates): no
// sibling lies over it and no parent cuts it off.
bool ShowsWhole(QWidget* widget, const QRect& area) { return (QRegion(area) - widget->visibleRegion()).isEmpty(); }

// The frame as the user must see it at any size: the four section pictures
// whole, none over another or under the add-ins button, each with its caption
// (measured in the pictures' caption font) inside what shows of it; and the
// bench a whole row of items: the row's top, the picture and two caption lines.
void ExpectFrameWhole(TMainForm& form)
{
    QApplication::processEvents();
    const struct {
        const char* name;
        const char* caption;
    } sections[] = {{"SectionDesktop", "Desktop"},
                    {"SectionCabinets", "Cabinets"},
                    {"SectionSpill", "Spill"},
                    {"SectionIO", "Internet Manager"}};
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    font.setBold(true);  // the current section's caption, the wider one
    for (const auto& s : sections) {
        auto* picture = form.findChild<QWidget*>(s.name);
        ASSERT_NE(picture, nullptr) << s.name;
        EXPECT_TRUE(ShowsWhole(picture, picture->rect())) << s.name << " at " << picture->y() << ", upper part "
                                                          << form.MainHeight();
        const QRect caption = QFontMetrics(font).boundingRect(QRect(27, 46, 74, 32),
                                                             Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                                                             QString::fromLatin1(s.caption));
        EXPECT_TRUE(ShowsWhole(picture, caption)) << s.caption;
    }
    auto* benchMain = form.findChild<QWidget*>("BenchMain");
    ASSERT_NE(benchMain, nullptr);
    const QRect row(0, kBenchRowTop, benchMain->width(), 48 + 2 * 16);
    EXPECT_TRUE(ShowsWhole(benchMain, row)) << "the bench is " << benchMain->height() << " px tall";
}

// The bar between the views and the bench dragged by the mouse by `dy`.
void DragBenchBar(QWidget* bar, int dy)
{
    const QPoint from = bar->rect().center();
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    QTest::mouseMove(bar, from + QPoint(0, dy / 2));
    QTest::mouseMove(bar, from + QPoint(0, dy));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, from + QPoint(0, dy));
}

}  // namespace

TEST_F(FrameTest, TheBenchBarStopsWhereTheSectionsOrTheBenchRowWouldBeCutAndTheRestartKeepsIt)
{
    QWidget* bar = Find<QWidget>("BenchSizer");
    Form().setGeometry(0, 0, 1024, 768);
    QApplication::processEvents();
    ExpectFrameWhole(Form());
    ASSERT_EQ(bar->mapTo(&Form(), QPoint(0, 0)).y(), 29 + 400);

    // Dragged far up (from y 433 to y 200): the bar stops at the section pictures.
    DragBenchBar(bar, 200 - 433);
    EXPECT_EQ(Form().MainHeight(), Form().MinimumMainHeight());
    EXPECT_GT(Form().MinimumMainHeight(), 400 - 233);
    ExpectFrameWhole(Form());
    // Down a little: the bar follows the mouse.
    DragBenchBar(bar, 20);
    EXPECT_EQ(Form().MainHeight(), Form().MinimumMainHeight() + 20);
    ExpectFrameWhole(Form());
    // Dragged far down: the bench keeps a whole row.
    DragBenchBar(bar, 700);
    EXPECT_EQ(Form().MainHeight(), 768 - Form().MinimumFrameHeight() + Form().MinimumMainHeight());
    ExpectFrameWhole(Form());
    EXPECT_EQ(Find<QWidget>("PanelBench")->height(), Form().MinimumBenchHeight())
        << Find<QWidget>("BackgroundMin")->height() << " " << Form().height() << " "
        << Find<QWidget>("FrameContent")->height() << " " << Find<QWidget>("PanelBench")->y();

    // After a restart in a window lower than the one the bar was dragged in,
    // the frame is whole again, the bench with its row, the upper part as
    // tall as the room leaves.
    DragBenchBar(bar, -100);
    const int dragged = Form().MainHeight();
    Form().setGeometry(0, 0, 800, 600);
    Restart();
    QApplication::processEvents();
    EXPECT_EQ(Form().size(), QSize(800, 600));
    EXPECT_EQ(Form().MainHeight(), std::min(dragged, Form().height() - Form().MinimumFrameHeight() + Form().MinimumMainHeight()));
    ExpectFrameWhole(Form());
}

TEST_F(FrameTest, AWindowSizeAndUpperHeightSavedAtAnotherScaleAreBoundWhenRead)
{
    const struct {
        const char* what;
        const char* settings;
        QSize window;       // the window that opens (0: its least height)
        int upperOverLeast;  // the upper part's height above its least (-1: all the room leaves)
    } cases[] = {
        {"800 x 500 saved at twice the scale", "WIDTH=800\r\nHEIGHT=500\r\nMAIN_HEIGHT=400\r\n", {800, 500}, -1},
        {"a bar dragged far up", "WIDTH=1024\r\nHEIGHT=768\r\nMAIN_HEIGHT=170\r\n", {1024, 768}, 0},
        {"a window lower than the frame", "WIDTH=800\r\nHEIGHT=300\r\nMAIN_HEIGHT=400\r\n", {800, 0}, -1},
        {"an upper part of no height", "WIDTH=800\r\nHEIGHT=600\r\nMAIN_HEIGHT=0\r\n", {800, 600}, 0},
    };
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    ASSERT_GE(screen.height(), 768) << "the test screen is lower than the windows the cases save";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StopWindow();
        {
            platform::db::TSession session;
            session.SetInstallRoot(Folder().string());
            session.SetPrivateDir((Folder() / "writer-private").string());
            platform::db::TTable misc(session);
            misc.SetDatabaseName("KelvoDesktop");
            misc.SetTableName("DeskMisc");
            misc.Open();
            misc.First();
            misc.Edit();
            misc.FieldByName("Settings").SetAsString(std::string("LEFT=0\r\nTOP=0\r\n") + c.settings);
            misc.Post();
        }
        StartWindow();
        QApplication::processEvents();
        const QSize window =
            QSize(c.window.width(), c.window.height() ? c.window.height() : Form().MinimumFrameHeight()).boundedTo(screen);
        EXPECT_EQ(Form().size(), window);
        const int least = Form().MinimumMainHeight();
        EXPECT_EQ(Form().MainHeight(),
                  c.upperOverLeast < 0 ? window.height() - Form().MinimumFrameHeight() + least : least + c.upperOverLeast);
        ExpectFrameWhole(Form());
    }
}

TEST_F(FrameTest, AMenuOfTheStripLeavesTheViewBelowItAsItWas)
{
    Form().setGeometry(0, 0, 1024, 768);
    Form().SwitchView(ViewId::Cabinets);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form()));
    QApplication::processEvents();
    QWidget* page = Find<QStackedWidget>("_Notebook")->currentWidget();
    QWidget* commands = Find<QWidget>("CommandBar");
    const QImage pageBefore = page->grab().toImage();
    const QImage commandsBefore = commands->grab().toImage();
    for (const char* name : {"Cabinets2", "Settings2", "Bench2"}) {
        SCOPED_TRACE(name);
        auto* button = Find<TMenuStripButton>(name);
        QMenu* menu = button->PopupMenu();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(kelvo::test::WaitUntil([menu] { return menu->isVisible(); }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QApplication::processEvents();
        EXPECT_TRUE(page->isVisible());
        EXPECT_TRUE(page->updatesEnabled());
        EXPECT_EQ(page->grab().toImage(), pageBefore);
        EXPECT_EQ(commands->grab().toImage(), commandsBefore);
        menu->close();
        QApplication::processEvents();
    }
}

TEST(FrameStartUp, SavedConfigurationsAreListedInTheirMenusAtStartUp)
{
    // A store with one saved cabinet configuration and one saved spill configuration, started anew.
    kelvo::test::TempDir dir;
    {
        StoreFixture store(dir.str());
        store.AddTile(0, "Morning", 0, 0, 40);
        auto& configs = store.Data().CabConfig;
        configs.Append();
        configs.FieldByName("ConfigName").SetAsString("Office");
        configs.Post();
    }
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    {
        // An install root an earlier start in this process wrote would lead to another store.
        ASSERT_TRUE(FreshProductKeyAfterFirstRun());
        platform::vcl::RecordingDialogs dialogs;
        platform::db::TSession session;
        TDesktop desk(session);
        TMainForm form(desk);
        form.show();
        // The configurations menus are the cabinet view's, which is built once the window is ready.
        ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !desk.StartingUp && form.ViewSet().LateViewsReady(); }));
        ASSERT_EQ(form.findChild<QMenu*>("Configurations2")->actions().size(), 1);
        EXPECT_EQ(form.findChild<QMenu*>("Configurations2")->actions()[0]->text(), "Office");
        EXPECT_EQ(form.findChild<QMenu*>("Configurations1")->actions().size(), 4);
        ASSERT_EQ(form.findChild<QMenu*>("Spills2")->actions().size(), 1);
        EXPECT_EQ(form.findChild<QMenu*>("Spills2")->actions()[0]->text(), "Morning");
        EXPECT_EQ(form.findChild<QMenu*>("Spills1")->actions().size(), 4);
        form.close();
    }
    std::filesystem::current_path(previous);
}

namespace {

// The program started anew on a store with two cabinets: its window made,
// not yet shown. Start shows it; `atStartEnd` runs once, as soon as the
// start-up has filled the window, from the message loop.
class LateViewsStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = std::filesystem::current_path();
        {
            StoreFixture store(dir_.str());
            alpha = store.AddNE("Alpha", 0, 0);
            beta = store.AddNE("Beta", 0, 0);
        }
        std::filesystem::current_path(dir_.path());
        ASSERT_TRUE(FreshProductKeyAfterFirstRun());
        desk_ = std::make_unique<TDesktop>(session_);
        form_ = std::make_unique<TMainForm>(*desk_);
    }
    void TearDown() override
    {
        if (form_)
            form_->close();
        form_.reset();
        desk_.reset();
        std::filesystem::current_path(previous_);
    }

    TMainForm& Form() { return *form_; }
    TDesktop& Desk() { return *desk_; }

    // Shows the window, runs `atStartEnd` and waits until the late views are built and the start-up is over.
    void Start(const std::function<void()>& atStartEnd)
    {
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (desk_->StartingUp)
                return;
            watch.stop();
            builtAtStartEnd = form_->ViewSet().LateViewsReady();
            atStartEnd();
        });
        watch.start();
        form_->show();
        ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !watch.isActive() && form_->ViewSet().LateViewsReady(); }));
        ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !form_->IntakeServer().RequestsHeld(); }));
    }

    // The user clicks the go-to part of the cabinet section picture.
    void ClickCabinetsSection()
    {
        auto* section = form_->findChild<frame::TSectionTrigger*>("SectionCabinetsTrigger");
        ASSERT_NE(section, nullptr);
        kelvo::test::SendMouse(section, QEvent::MouseMove, section->mapToGlobal(QPoint(60, 40)), Qt::NoButton,
                               Qt::NoButton);
        QTest::mouseClick(section, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
    }

    static std::vector<std::string> Tabs(const QTabBar* tabs)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < tabs->count(); ++i)
            texts.push_back(tabs->tabText(i).toStdString());
        return texts;
    }

    int alpha = 0;
    int beta = 0;
    bool builtAtStartEnd = true;

private:
    kelvo::test::TempDir dir_;
    std::filesystem::path previous_;
    platform::vcl::RecordingDialogs dialogs_;
    platform::db::TSession session_;
    std::unique_ptr<TDesktop> desk_;
    std::unique_ptr<TMainForm> form_;
};

}  // namespace

// The cabinet and spill views are built once the window is ready: changes
// made before show in them, and they follow the store from then on.
TEST_F(LateViewsStart, ShowTheStoreAsItIsWhenBuiltAndFollowItAfter)
{
    // The window says once that it is ready: shown, with the start-up over
    // and the late views still to come.
    int readyCount = 0;
    bool lateBuiltAtReady = true;
    QObject::connect(&Form(), &TMainForm::Ready, [&] {
        ++readyCount;
        lateBuiltAtReady = Form().ViewSet().LateViewsReady();
        EXPECT_TRUE(Form().isVisible());
        EXPECT_FALSE(Desk().StartingUp);
    });
    Start([&] {
        RenameNE(Desk(), alpha, "Alpha renamed");
        CreateNE(Desk(), "Gamma", 0, 0);
    });
    EXPECT_FALSE(builtAtStartEnd) << "the window was filled after the late views were built";
    EXPECT_EQ(readyCount, 1);
    EXPECT_FALSE(lateBuiltAtReady);
    views::TCabinetPage& cabinets = Form().ViewSet().Cabinets();
    EXPECT_EQ(Tabs(cabinets.TabControlCabinets),
              (std::vector<std::string>{"Alpha renamed", "Beta", "Gamma", "My Knowledge Elements"}));

    // In their places: the notebook pages and the command bar.
    auto* notebook = Form().findChild<QStackedWidget*>("_Notebook");
    views::TIOPage& io = Form().ViewSet().IO();
    views::TShellPage& shell = Form().ViewSet().Shell();
    views::TMapsPage& maps = Form().ViewSet().Maps();
    views::TSpillPage& spill = Form().ViewSet().Spill();
    EXPECT_EQ(notebook->widget(1), &shell);
    EXPECT_EQ(notebook->widget(2), &cabinets);
    EXPECT_EQ(notebook->widget(7), &maps);
    EXPECT_EQ(notebook->widget(8), &spill);
    EXPECT_EQ(notebook->count(), 13);
    for (const char* place : {"ShellPlace", "CabinetsPlace", "MapsPlace", "SpillPlace"})
        EXPECT_EQ(Form().findChild<QWidget*>(place), nullptr) << place;
    EXPECT_EQ(notebook->currentIndex(), 0);
    for (const views::TView* view : std::initializer_list<const views::TView*>{&shell, &cabinets, &maps, &spill})
        EXPECT_TRUE(view->CommandArea()->isHidden());
    // The command bar holds every view's area in its order.
    auto* row = static_cast<QBoxLayout*>(Form().ViewSet().Desktop().CommandArea()->parentWidget()->layout());
    std::vector<QWidget*> areas;
    for (int i = 0; i < row->count(); ++i)
        if (QWidget* area = row->itemAt(i)->widget(); area && area->objectName() != "ButtonUpOneLevel")
            areas.push_back(area);
    EXPECT_EQ(areas, (std::vector<QWidget*>{Form().ViewSet().Desktop().CommandArea(), cabinets.CommandArea(),
                                            shell.CommandArea(), spill.CommandArea(), io.CommandArea(),
                                            maps.CommandArea()}));
    // The shell folder view, built while the desktop is shown, has no folder
    // and holds the refresh button.
    EXPECT_FALSE(shell.DesktopView->isEnabled());
    auto* refresh = Form().findChild<QToolButton*>("ButtonRefresh");
    ASSERT_NE(refresh, nullptr);
    EXPECT_TRUE(shell.MenuWindows->isAncestorOf(refresh));
    // The Internet Manager's web recorder panel is placed with them.
    EXPECT_EQ(io.Recorder().BackPanel->parentWidget(), static_cast<QWidget*>(io.IOSplitter));

    // Changes after they are built reach them as they reach every view.
    CreateNE(Desk(), "Delta", 0, 0);
    RenameNE(Desk(), beta, "Beta renamed");
    EXPECT_EQ(Tabs(cabinets.TabControlCabinets),
              (std::vector<std::string>{"Alpha renamed", "Beta renamed", "Gamma", "My Knowledge Elements", "Delta"}));

    // The user goes to the cabinet view by its section picture.
    ClickCabinetsSection();
    EXPECT_EQ(notebook->currentWidget(), &cabinets);
    EXPECT_TRUE(cabinets.CommandArea()->isVisible());
}

// The user opens My Computer from the Windows menu at the very end of the
// start-up: the shell folder view is built then and shows the folder.
TEST_F(LateViewsStart, OpeningAFolderFromTheWindowsMenuBeforeItsViewIsBuiltShowsIt)
{
    QAction* myComputer = nullptr;
    for (QAction* item : Form().findChild<QMenu*>("PopupMicrosoft")->actions())
        if (item->objectName() == "MyComputer1")
            myComputer = item;
    ASSERT_NE(myComputer, nullptr);
    Start([&] { myComputer->trigger(); });
    EXPECT_FALSE(builtAtStartEnd);
    EXPECT_EQ(Form().CurrentView(), 3);
    views::TShellPage& shell = Form().ViewSet().Shell();
    EXPECT_EQ(Form().findChild<QStackedWidget*>("_Notebook")->currentWidget(), &shell);
    EXPECT_TRUE(shell.DesktopView->isEnabled());
    EXPECT_EQ(shell.DesktopView->LastRoot(), "/");
    EXPECT_TRUE(shell.CommandArea()->isVisible());
}

// A view that something reaches before it is built is built then: the user
// goes to the cabinet view at the very end of the start-up.
TEST_F(LateViewsStart, GoingToTheCabinetViewBeforeItIsBuiltBuildsItFilled)
{
    Start([&] { ClickCabinetsSection(); });
    EXPECT_FALSE(builtAtStartEnd);
    EXPECT_EQ(Form().CurrentView(), static_cast<int>(ViewId::Cabinets));
    auto* notebook = Form().findChild<QStackedWidget*>("_Notebook");
    views::TCabinetPage& cabinets = Form().ViewSet().Cabinets();
    EXPECT_EQ(notebook->currentWidget(), &cabinets);
    EXPECT_TRUE(cabinets.CommandArea()->isVisible());
    EXPECT_EQ(Tabs(cabinets.TabControlCabinets), (std::vector<std::string>{"Alpha", "Beta", "My Knowledge Elements"}));
    // The tab bar is on the screen and drawn (its names in more than a colour or two).
    ASSERT_TRUE(cabinets.TabControlCabinets->isVisible());
    const QImage shown = cabinets.TabControlCabinets->grab().toImage();
    std::set<QRgb> colours;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            colours.insert(shown.pixel(x, y));
    EXPECT_GT(colours.size(), 4u);
}
