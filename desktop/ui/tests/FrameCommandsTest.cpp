// The frame's commands: window placement with the move and resize windows,
// the help page, the about box, the settings dialog, the add-ins installer,
// the shell view's places and the file drop targets.
#include <QAbstractButton>
#include <QTest>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemModel>
#include <QDropEvent>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <filesystem>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/StringGrid.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/ui/frame/MenuStripOverflow.h"
#include "desktop/ui/frame/MoveForm.h"
#include "desktop/ui/frame/ResizeForm.h"
#include "desktop/ui/frame/ShellDropTarget.h"
#include "desktop/ui/frame/WindowPlacement.h"
#include "desktop/ui/tests/FrameFixture.h"
#include "tests/support/Wait.h"
#include "desktop/store/SettingsText.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskLines.h"
#include "desktop/ui/views/DeskPageView.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/views/HelpPage.h"
#include "desktop/ui/views/ShellListView.h"
#include "desktop/ui/views/ShellPage.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/views/SpillPage.h"
#include "desktop/ui/trees/DeskViews.h"
#include "platform/paths/Paths.h"

namespace fs = std::filesystem;
using kelvo::test::ReadFile;
using kelvo::test::WriteFile;

namespace {

// Searches the whole subtree of parent for a child of type T with that object name. A missing
// child is recorded as a non-fatal failure that carries the name, and null is returned.
template <class T>
T* Child(QWidget* parent, const char* name)
{
    T* child = parent->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Presses the named tool button inside parent, such as an arrow or the Accept button of the move
// and resize dialogs. The button is found through Child.
void Click(QWidget* parent, const char* name) { Child<QToolButton>(parent, name)->click(); }

}  // namespace

TEST_F(FrameTest, CenterAndMoveToTopLeftPlaceTheWindow)
{
    // The offscreen screen is 800 x 800, so each centred position is half the difference from the
    // window's size. For 800 x 500: (800 - 800) / 2 = 0 across and (800 - 500) / 2 = 150 down. A
    // window larger than the screen gets a negative place, as (800 - 1000) / 2 = -100.
    ASSERT_EQ(Form().screen()->geometry().size(), QSize(800, 800));  // the offscreen screen
    const struct {
        QSize size;
        QPoint centred;
    } cases[] = {
        {{800, 500}, {0, 150}},
        {{800, 561}, {0, 120}},  // 119.5 rounds to the even 120
        {{800, 563}, {0, 118}},  // 118.5 rounds to the even 118
        {{1000, 900}, {-100, -50}},
    };
    // Both centre commands run on each size. Between them the window is moved to (5, 5), so the
    // second command is seen to place it and does not pass only because the window was already
    // centred.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.width());
        Form().resize(c.size);
        Form().Center1Click();
        EXPECT_EQ(Form().pos(), c.centred);
        Form().move(5, 5);
        Form().Center2Click();
        EXPECT_EQ(Form().pos(), c.centred);
    }
    // The window is minimised first, so the move to the top left is seen to also restore it and
    // leave it shown.
    Form().showMinimized();
    Form().MoveTotopleft1Click();
    EXPECT_EQ(Form().pos(), QPoint(0, 0));
    EXPECT_FALSE(Form().isMinimized());
    EXPECT_TRUE(Form().isVisible());
}

// FitWindowToScreen is a plain function of two rectangles, so no window is needed here.
TEST(WindowPlacement, ASizeLargerThanTheScreenIsReducedAndTheWindowLiesOnIt)
{
    const QRect screen(0, 0, 1600, 1000);
    const QRect second(1600, 0, 800, 600);
    const struct {
        const char* name;
        QRect wanted, available, placed;
    } cases[] = {
        {"fits: left alone", {100, 50, 1024, 768}, screen, {100, 50, 1024, 768}},
        {"too high: reduced, top kept", {0, 0, 1600, 1200}, screen, {0, 0, 1600, 1000}},
        {"too wide and high", {300, 200, 3000, 2000}, screen, {0, 0, 1600, 1000}},
        {"past the bottom right: moved up and left", {1000, 700, 800, 600}, screen, {800, 400, 800, 600}},
        {"above and left of the screen", {-50, -40, 400, 300}, screen, {0, 0, 400, 300}},
        {"on a second screen", {1700, 100, 1024, 768}, second, {1600, 0, 800, 600}},
        {"no screen: as asked", {10, 10, 5000, 5000}, QRect(), {10, 10, 5000, 5000}},
    };
    // For "past the bottom right", 1000 + 800 = 1800 passes the right edge of 1600, so the left
    // edge becomes 1600 - 800 = 800; 700 + 600 = 1300 passes 1000, so the top becomes 400. On the
    // second screen, 1024 x 768 is reduced to 800 x 600 and put at that screen's corner (1600, 0).
    // An empty available rectangle returns the wanted one unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frame::FitWindowToScreen(c.wanted, c.available), c.placed);
    }
}

TEST_F(FrameTest, AWindowLargerThanTheScreenOpensOnItAndSavesTheBoundsItHas)
{
    const QRect available = Form().screen()->availableGeometry();
    // This precondition makes both cases oversized, so the reduction is really exercised.
    ASSERT_LT(available.width(), 1024);  // the offscreen screen is smaller than the default window
    // The default size, and a saved size and place larger than the screen.
    const struct {
        const char* name;
        QRect saved;
    } cases[] = {{"the default", QRect(0, 0, 1024, 768)}, {"a saved one", QRect(200, 300, 1600, 1200)}};
    // For each case the four stored values are written and LoadSettings applies them.
    // processEvents lets the new geometry settle before it is read. Each side is expected at the
    // smaller of the saved size and the available size. For example, a saved width of 1600 becomes
    // the screen's available width.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutSettingInt(Desk().DesktopSettings, "Left", c.saved.left());
        PutSettingInt(Desk().DesktopSettings, "Top", c.saved.top());
        PutSettingInt(Desk().DesktopSettings, "Width", c.saved.width());
        PutSettingInt(Desk().DesktopSettings, "Height", c.saved.height());
        Form().LoadSettings();
        QApplication::processEvents();
        EXPECT_TRUE(available.contains(Form().geometry())) << Form().geometry().x() << "," << Form().geometry().y()
                                                           << " " << Form().width() << "x" << Form().height();
        EXPECT_EQ(Form().width(), std::min(c.saved.width(), available.width()));
        EXPECT_EQ(Form().height(), std::min(c.saved.height(), available.height()));
        // The status line at the bottom of the window is on the screen.
        const QWidget* status = Form().findChild<QWidget*>("StatusBar1");
        ASSERT_NE(status, nullptr);
        EXPECT_TRUE(available.contains(QRect(status->mapToGlobal(QPoint(0, 0)), status->size())));
        // SaveSettings must store the bounds the window has after fitting, not the oversized
        // values it was given. The -1 default makes a missing key fail the comparison.
        Form().SaveSettings();
        const QRect bounds = Form().geometry();
        EXPECT_EQ(GetSettingInt(Desk().DesktopSettings, "Left", -1), bounds.left());
        EXPECT_EQ(GetSettingInt(Desk().DesktopSettings, "Top", -1), bounds.top());
        EXPECT_EQ(GetSettingInt(Desk().DesktopSettings, "Width", -1), bounds.width());
        EXPECT_EQ(GetSettingInt(Desk().DesktopSettings, "Height", -1), bounds.height());
    }
}

TEST_F(FrameTest, NoControlOfTheMenuStripOrCommandBarIsCoveredFromTheSmallestWindowUp)
{
    // The controls a user reads or clicks on a bar, in window coordinates.
    const auto controls = [this](const char* barName) {
        std::vector<std::pair<QWidget*, QRect>> shown;
        auto* bar = Form().findChild<QWidget*>(barName);
        EXPECT_NE(bar, nullptr) << barName;
        // When the bar is missing the lambda returns an empty list, so the checks below find
        // nothing after the failure above.
        if (!bar)
            return shown;
        for (QWidget* w : bar->findChildren<QWidget*>()) {
            const auto* label = qobject_cast<QLabel*>(w);
            const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)
                                 || (label && !label->text().isEmpty()) || w->inherits("frame::TMenuStripButton");
            if (control && w->isVisible() && !qobject_cast<QComboBox*>(w->parentWidget()))
                shown.emplace_back(w, QRect(w->mapTo(&Form(), QPoint(0, 0)), w->size()));
        }
        return shown;
    };
    // Sizes run from the window's own minimum upward, because the smallest size is where controls
    // crowd most.
    const QSize sizes[] = {Form().minimumSize(), QSize(800, 600), QSize(1024, 768)};
    const ViewId views[] = {ViewId::Desktop, ViewId::Cabinets, ViewId::ShellFirst, ViewId::Spill,
                            ViewId::InternetManager, ViewId::Maps};
    for (const QSize size : sizes) {
        Form().resize(size);
        ASSERT_EQ(Form().size(), size);
        for (const ViewId view : views) {
            SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()) + " view "
                         + std::to_string(static_cast<int>(view)));
            // Each view is switched to in turn, since a view can change which controls the bars
            // show. processEvents then lets the layouts run before any rectangle is read.
            Form().SwitchView(view);
            QApplication::processEvents();
            for (const char* bar : {"MenuPanel", "CommandBar"}) {
                const QWidget* panel = Form().findChild<QWidget*>(bar);
                const QRect barRect(panel->mapTo(&Form(), QPoint(0, 0)), panel->size());
                const auto shown = controls(bar);
                // Each control must lie wholly inside its bar. Each pair is compared once (j
                // starts past i) and must not overlap.
                for (size_t i = 0; i < shown.size(); ++i) {
                    const std::string name = shown[i].first->objectName().toStdString();
                    EXPECT_TRUE(barRect.contains(shown[i].second)) << bar << ": " << name << " is cut off";
                    for (size_t j = i + 1; j < shown.size(); ++j)
                        EXPECT_FALSE(shown[i].second.intersects(shown[j].second))
                            << name << " and " << shown[j].first->objectName().toStdString() << " overlap";
                }
            }
        }
    }
}

TEST(MenuStripOverflow, MenusThatDoNotFitTheStripAreReachedThroughItsOverflowButton)
{
    // A strip as the window's, with buttons placed side by side and each with its menu.
    QWidget strip;
    strip.resize(600, 30);
    frame::TMenuStripOverflow overflow(strip);
    std::vector<frame::TMenuStripButton*> placed;
    std::vector<std::unique_ptr<QMenu>> menus;
    // x adds up the button widths from 8, so the buttons sit edge to edge. After the loop, x is
    // the right edge of the last button.
    int x = 8;
    for (const char* caption : {"Desktop", "Settings", "Bench", "Favorites", "Windows", "Search for .......", "Help"}) {
        auto* button = new frame::TMenuStripButton(caption, caption, &strip);
        menus.push_back(std::make_unique<QMenu>(caption));
        button->SetPopupMenu(menus.back().get());
        button->move(x, 4);
        x += button->width();
        placed.push_back(button);
    }
    // The strip is made 10 pixels wider than that edge, so at first every button fits and the
    // overflow button stays hidden.
    strip.resize(x + 10, 30);
    strip.show();
    // Fit is called only here. The later resizes are followed only by processEvents, so the
    // overflow must follow the strip's resize events by itself.
    overflow.Fit(placed);
    frame::TMenuStripButton* more = overflow.MoreButton();
    EXPECT_FALSE(more->isVisible());
    for (frame::TMenuStripButton* button : placed)
        EXPECT_TRUE(button->isVisible());

    // Narrowed, the buttons past the edge go under the overflow button, which sits inside the strip.
    strip.resize(x / 2, 30);
    QApplication::processEvents();
    ASSERT_TRUE(more->isVisible());
    EXPECT_LE(more->x() + more->width(), strip.width());
    EXPECT_TRUE(placed.front()->isVisible());
    EXPECT_FALSE(placed.back()->isVisible());
    QTest::mouseClick(more, Qt::LeftButton);
    QMenu* menu = overflow.MoreMenu();
    // The popup is awaited with WaitUntil rather than checked at once after the click.
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return menu->isVisible(); }));
    std::vector<QString> listed;
    for (QAction* item : menu->actions())
        listed.push_back(item->text());
    // A button is shown or listed in the overflow menu, never both and never neither. Each shown
    // button also ends left of the overflow button.
    for (frame::TMenuStripButton* button : placed) {
        const bool inMenu = std::find(listed.begin(), listed.end(), button->text()) != listed.end();
        EXPECT_NE(button->isVisible(), inMenu) << button->text().toStdString() << " is shown and listed, or neither";
        EXPECT_LE(button->isVisible() ? button->x() + button->width() : 0, more->x());
    }
    // The last entry carries the very popup menu of the hidden Help button, so that menu is still
    // reached through the overflow.
    EXPECT_EQ(menu->actions().back()->text(), "Help");
    EXPECT_EQ(menu->actions().back()->menu(), placed.back()->PopupMenu());
    // The popup is closed so that it is not left open over the widening that follows.
    menu->hide();

    // Wide again, every button is back on the strip.
    strip.resize(x + 10, 30);
    QApplication::processEvents();
    EXPECT_FALSE(more->isVisible());
    EXPECT_TRUE(placed.back()->isVisible());
}

TEST_F(FrameTest, MoveWindowMovesTheDesktopAndStartsAtLeftOneInsteadOfZero)
{
    // The window is put at x = 0. Opening the dialog shows 1 in the left box and moves the window
    // there, as the test's name says.
    Form().move(0, 37);
    bool checked = false;
    // Move1Click blocks while the dialog is modal, so the checks run in this handler while the
    // dialog is open. checked shows afterwards that the handler ran.
    WhenModal([&](QWidget* dialog) {
        auto* move = qobject_cast<frame::Tmoveform*>(dialog);
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->windowTitle(), "Move the Desktop");
        EXPECT_EQ(move->geometry(), QRect(10, 10, 274, 218));
        EXPECT_EQ(move->POSLeft->maximum(), 10000);
        EXPECT_EQ(move->POSTop->maximum(), 4000);
        EXPECT_EQ(move->POSLeft->value(), 1);
        EXPECT_EQ(move->POSTop->value(), 37);
        EXPECT_EQ(Form().pos(), QPoint(1, 37));
        const struct {
            const char* arrow;
            QPoint at;
        } steps[] = {{"rightButton", {6, 37}}, {"downleft", {1, 42}}, {"upright", {6, 37}}, {"down", {6, 42}},
                     {"downright", {11, 47}}, {"leftButton", {6, 47}}, {"upleft", {1, 42}}, {"up", {1, 37}}};
        for (const auto& step : steps) {
            Click(move, step.arrow);
            EXPECT_EQ(Form().pos(), step.at) << step.arrow;
            EXPECT_EQ(move->POSLeft->value(), step.at.x()) << step.arrow;
            EXPECT_EQ(move->POSTop->value(), step.at.y()) << step.arrow;
        }
        // A value typed into a box moves the window at once, before Accept is pressed.
        move->POSTop->setValue(120);
        move->POSLeft->setValue(200);
        EXPECT_EQ(Form().pos(), QPoint(200, 120));
        Click(move, "Accept");
        checked = true;
    });
    Form().Move1Click();
    EXPECT_TRUE(checked);
    EXPECT_FALSE(Find<frame::Tmoveform>("moveform")->isVisible());
    EXPECT_EQ(Form().pos(), QPoint(200, 120));
}

TEST_F(FrameTest, ResizeWindowInPixelsAndInPercent)
{
    // The window adds 2 pixels to each side of its client area, so 802 x 502 gives a client area
    // of 800 x 500.
    Form().resize(802, 502);  // client 800 x 500 on the 800 x 800 screen
    int opened = 0;
    // Pixels: values and maxima of the screen; every change sizes the client area at once.
    WhenModal([&](QWidget* dialog) {
        auto* resize = qobject_cast<frame::TResizeForm*>(dialog);
        ASSERT_NE(resize, nullptr);
        ++opened;
        EXPECT_EQ(resize->windowTitle(), "Resize the Desktop");
        EXPECT_EQ(resize->pos(), QPoint(10, 10));
        EXPECT_TRUE(resize->Pixels->isChecked());
        // In pixels the maxima are the screen's size, 800 each way, and the values are the client
        // size.
        EXPECT_EQ(resize->WidthInput->maximum(), 800);
        EXPECT_EQ(resize->HeightInput->maximum(), 800);
        EXPECT_EQ(resize->WidthInput->value(), 800);
        EXPECT_EQ(resize->HeightInput->value(), 500);
        // Each change of a value resizes the client area at once, not on Accept.
        resize->HeightInput->setValue(701);
        EXPECT_EQ(Form().ClientSize(), QSize(800, 701));
        // Percentage: the client size in rounded percent of the screen (701 / 8 = 87.6), maxima 100.
        resize->Percentage->click();
        EXPECT_EQ(resize->WidthInput->value(), 100);
        EXPECT_EQ(resize->HeightInput->value(), 88);
        EXPECT_EQ(resize->WidthInput->maximum(), 100);
        EXPECT_EQ(Form().ClientSize(), QSize(800, 701));  // showing percentages sizes nothing
        // In percent the value is scaled by the screen: 63 percent of 800 is 504.
        resize->HeightInput->setValue(63);
        EXPECT_EQ(Form().ClientSize(), QSize(800, 504));
        // 75 percent is narrower than the window can be: it stays at its smallest width.
        resize->WidthInput->setValue(75);
        EXPECT_EQ(Form().size().width(), Form().minimumWidth());
        // 75 percent would be 600 pixels. The window stops at its minimum width instead, and the
        // client area is 2 less than that, so the minimum width is 800 and the client is 798.
        EXPECT_EQ(Form().ClientSize(), QSize(798, 504));
        Click(resize, "Accept");
    });
    Form().Resize1Click();
    // After Accept, ResizeMode records percent (1) as the unit, and the next opening starts in
    // that unit.
    EXPECT_EQ(Form().ResizeMode(), 1);

    // The next use opens in percent of the size the window has; Enter in an input accepts, here in pixels.
    WhenModal([&](QWidget* dialog) {
        auto* resize = qobject_cast<frame::TResizeForm*>(dialog);
        ASSERT_NE(resize, nullptr);
        ++opened;
        EXPECT_TRUE(resize->Percentage->isChecked());
        EXPECT_EQ(resize->WidthInput->value(), 100);  // 798 / 8 = 99.75
        // The height in percent is 504 / 8 = 63.
        EXPECT_EQ(resize->HeightInput->value(), 63);
        resize->Pixels->click();
        // Switching back to pixels shows the client size, now 798 x 504.
        EXPECT_EQ(resize->WidthInput->value(), 798);
        EXPECT_EQ(resize->HeightInput->value(), 504);
        resize->HeightInput->setValue(520);
        // Return in the height box accepts the dialog with 520. No Accept click is needed.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(resize->HeightInput, &enter);
    });
    Form().Resize1Click();
    EXPECT_EQ(opened, 2);
    // The unit last used, pixels, is recorded as 0.
    EXPECT_EQ(Form().ResizeMode(), 0);
    EXPECT_EQ(Form().ClientSize(), QSize(798, 520));
    EXPECT_FALSE(Find<frame::TResizeForm>("ResizeForm")->isVisible());
}

TEST_F(FrameTest, HelpPageIsWrittenOnceFromTheDefaultHelpAndShown)
{
    const fs::path index = Folder() / "Help" / "index.html";
    // The folder starts with no help page, so the first click must write it.
    ASSERT_FALSE(fs::exists(index));
    Form().ButtonHelpClick();
    EXPECT_EQ(Find<QStackedWidget>("_Notebook")->currentWidget()->objectName(), "HelpPage");
    EXPECT_TRUE(Form().HelpPageLoaded());
    const QStringList lines = Help().DefaultHelp->toPlainText().split('\n');
    // The file is written as the default help's plain text, split into lines, joined with CRLF,
    // and given a final CRLF.
    EXPECT_EQ(ReadFile(index), (lines.join("\r\n") + "\r\n").toStdString());
    QTextBrowser* browser = Help().WebBrowser;
    EXPECT_EQ(browser->source(), QUrl::fromLocalFile(QString::fromStdString(index.string())));
    EXPECT_TRUE(browser->toPlainText().contains("Subdocuments and the Add-Ins"));

    // Later clicks only show the page; a help page of the user's own is never replaced.
    WriteFile(index, "<html><body>My own help</body></html>");
    Form().SwitchView(1);
    Form().ButtonHelpClick();
    EXPECT_EQ(Find<QStackedWidget>("_Notebook")->currentWidget()->objectName(), "HelpPage");
    EXPECT_FALSE(browser->toPlainText().contains("My own help"));
    // The next start loads the page again, now the user's own.
    Restart();
    EXPECT_FALSE(Form().HelpPageLoaded());
    Form().Contents1Click();
    browser = Help().WebBrowser;
    EXPECT_TRUE(browser->toPlainText().contains("My own help"));
    EXPECT_EQ(ReadFile(index), "<html><body>My own help</body></html>");
}

TEST_F(FrameTest, AboutBoxNamesTheProgramItsVersionAndTheMaker)
{
    bool shown = false;
    // The about box is modal, so its labels are read by object name in this handler while it is
    // open. shown then proves that it opened.
    WhenModal([&](QWidget* dialog) {
        shown = true;
        EXPECT_EQ(Child<QLabel>(dialog, "ProductName")->text(), "Kelvo Desktop");
        EXPECT_EQ(Child<QLabel>(dialog, "Version")->text(), "Version 2.0.38");
        EXPECT_TRUE(Child<QLabel>(dialog, "WebAddress")->text().contains("www.quillmar.com"));
    });
    Form().HelpAboutItemClick();
    EXPECT_TRUE(shown);
}

TEST_F(FrameTest, ApplicationDefaultsWritesTheAnswersOnlyOnOK)
{
    // The settings are given known values first, so the dialog's starting choices can be checked.
    // A snap step of 24 shows as index 2 of the snap list.
    TSettingValues& v = Desk().SettingVars;
    v.SnapStep = 24;
    v.ConnectionPoints = true;
    v.HideFolder = false;
    v.Desktop_Location = 0;
    v.Desktop_Style = 1;
    v.Cabinet_Location = 0;
    v.Cabinet_Style = 0;
    v.SpillVideoDepth = 1;
    // Changes cancelled keep every setting.
    WhenModal([&](QWidget* dialog) {
        auto* settings = qobject_cast<TSettingsForm*>(dialog);
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->SettingPages->currentIndex(), 0);  // the desktop view is shown
        EXPECT_EQ(settings->SnapSize->currentIndex(), 2);
        EXPECT_EQ(TSettingsForm::ItemIndex(settings->DesktopTabStyle), 1);
        settings->SnapSize->setCurrentIndex(4);
        settings->OpenFolder->setChecked(true);
        // reject cancels, so nothing the dialog changed reaches the settings.
        settings->reject();
    });
    Form().Settings1Click();
    EXPECT_EQ(v.SnapStep, 24);
    EXPECT_FALSE(v.HideFolder);

    // OK writes the answers back and applies the tab styles at once.
    Form().SwitchView(13);
    WhenModal([&](QWidget* dialog) {
        auto* settings = qobject_cast<TSettingsForm*>(dialog);
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->SettingPages->currentIndex(), 2);  // the spill view is shown
        settings->SnapSize->setCurrentIndex(4);
        settings->ConnPoints->setCurrentIndex(1);
        settings->OpenFolder->setChecked(true);
        settings->VideoPreviewDepth->setCurrentIndex(5);
        // SetItemIndex only sets the choice. CabinetTabLocationClick is then called as a click
        // would call it, and that applies the style at once. Cabinet location 2 turns the cabinet
        // tabs to RoundedSouth.
        TSettingsForm::SetItemIndex(settings->CabinetTabLocation, 2);
        settings->CabinetTabLocationClick();
        settings->accept();
    });
    Form().Settings1Click();
    // Snap index 4 is written back as a step of 96, and ConnPoints index 1 as false.
    EXPECT_EQ(v.SnapStep, 96);
    EXPECT_FALSE(v.ConnectionPoints);
    EXPECT_TRUE(v.HideFolder);
    EXPECT_EQ(v.SpillVideoDepth, 5);
    EXPECT_EQ(v.Cabinet_Location, 2);
    EXPECT_EQ(Cabinets().TabControlCabinets->shape(), QTabBar::RoundedSouth);

    // A step the list does not offer leaves the list on its last choice, and OK writes that choice.
    v.SnapStep = 30;
    Form().SwitchView(16);
    WhenModal([&](QWidget* dialog) {
        auto* settings = qobject_cast<TSettingsForm*>(dialog);
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->SettingPages->currentIndex(), 2);  // another view keeps the last page
        EXPECT_EQ(settings->SnapSize->currentIndex(), 4);
        settings->accept();
    });
    Form().Settings1Click();
    EXPECT_EQ(v.SnapStep, 96);
}

// The program gives the window no settings dialog: the menu item makes it
// when first chosen, and the same dialog serves every later choice.
TEST_F(FrameTest, SettingsDialogIsMadeWhenFirstChosen)
{
    // The fixture's dialog is taken from the window but stays one of its children, so before still
    // counts it.
    Form().SetSettingsForm(nullptr);
    const QList<TSettingsForm*> before = Form().findChildren<TSettingsForm*>();  // the one the test gave
    std::vector<QWidget*> shown;
    for (int i = 0; i < 2; ++i) {
        WhenModal([&](QWidget* dialog) {
            shown.push_back(dialog);
            ASSERT_NE(qobject_cast<TSettingsForm*>(dialog), nullptr);
            // Each opening is cancelled at once. Only which dialog opened is recorded.
            static_cast<QDialog*>(dialog)->reject();
        });
        Find("ApplicationDefaults1")->trigger();
    }
    ASSERT_EQ(shown.size(), 2u);
    // Both choices show one and the same dialog. It is not the fixture's dialog, and it is the
    // only child added.
    EXPECT_EQ(shown[0], shown[1]);
    EXPECT_FALSE(before.contains(static_cast<TSettingsForm*>(shown[0])));
    EXPECT_EQ(Form().findChildren<TSettingsForm*>().size(), before.size() + 1);
}

TEST_F(FrameTest, AddInsInstallerIsStartedFromThePrograms)
{
    // Without a program in the Programs folder, the command shows its message and starts nothing.
    Form().KelvoAddIns1Click();
    EXPECT_EQ(dialogs_.texts(), std::vector<std::string>{"Could not locate the installation file"});
    EXPECT_TRUE(starter_.programs().empty());

    const fs::path programs = Folder() / "Programs";
    WriteFile(programs / "PexoLink", "#!/bin/sh\n");
    // owner_all makes the script runnable by its owner. The next choice then starts it, from the
    // Programs folder as its working folder, with no further message.
    fs::permissions(programs / "PexoLink", fs::perms::owner_all);
    Form().KelvoAddIns1Click();
    ASSERT_EQ(starter_.programs().size(), 1u);
    EXPECT_EQ(starter_.programs()[0].program, (programs / "PexoLink").string());
    EXPECT_EQ(starter_.programs()[0].workingFolder, programs.string());
    EXPECT_EQ(dialogs_.texts().size(), 1u);
}

TEST_F(FrameTest, ShellPlacesAreTheNearestPlacesHere)
{
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const fs::path home = Folder() / "home";
    fs::create_directories(home);
    // HOME is pointed at a folder of the test, so the places resolve inside it. The old value is
    // put back after the loop.
    setenv("HOME", home.c_str(), 1);
    const QString h = QString::fromStdString(home.string());
    const QString trash = QString::fromStdString(platform::paths::DataHome()) + "/Trash/files";
    // Each place is checked before and after the Desktop and Documents folders exist. Views 2 and
    // 5 fall back to home while their folder is missing. View 3 is the root, and view 7 is the
    // trash under the data home. Views 4, 6 and 8 give an empty folder.
    for (const bool made : {false, true}) {
        SCOPED_TRACE(made);
        if (made) {
            fs::create_directories(home / "Desktop");
            fs::create_directories(home / "Documents");
        }
        const struct {
            int view;
            QString folder;
        } cases[] = {{2, made ? h + "/Desktop" : h}, {3, "/"}, {5, made ? h + "/Documents" : h},
                     {6, ""}, {7, trash}, {8, ""}, {4, ""}};
        for (const auto& c : cases)
            EXPECT_EQ(views::TShellPage::SpecialFolder(c.view), c.folder) << c.view;
    }
    setenv("HOME", savedHome.c_str(), 1);
    // The places that have no counterpart are not offered.
    for (const char* name : {"MSDesktop1", "MyComputer1", "MyDocuments1", "RecycleBin1"})
        EXPECT_TRUE(Find(name)->isVisible()) << name;
    for (const char* name : {"Printers1", "ControlPanel1"})
        EXPECT_FALSE(Find(name)->isVisible()) << name;
    // The computer place shows view 3, the root given above.
    Find("MyComputer1")->trigger();
    EXPECT_EQ(Form().CurrentView(), 3);
}

TEST_F(FrameTest, FileDropTargetsTakeLocalFilesOnlyWhileEnabled)
{
    // The desktop page's drop target: enabled only while the desktop view is shown.
    frame::TShellDropTarget* target = DesktopView().WindowsDragnDropDesktop;
    QWidget* surface = DesktopView().PanelGrid;
    const fs::path file = Folder() / "report.txt";
    WriteFile(file, "report");
    QMimeData files;
    // A local file and a web address are sent together. Only the local file is expected to reach
    // the listener.
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string())), QUrl("https://example.org/")});
    QMimeData text;
    text.setText("not a file");

    // Sends a drag enter and then a drop at (10, 20) on the page's surface. It counts as taken
    // only when both events are accepted.
    const auto drop = [&](const QMimeData& data) {
        QDragEnterEvent enter(QPoint(10, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &enter);
        QDropEvent dropped(QPointF(10, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &dropped);
        return enter.isAccepted() && dropped.isAccepted();
    };
    // Nobody listens (the window's own handling set apart): the drop is not taken.
    QObject::disconnect(target, &frame::TShellDropTarget::OnFMDragDrop, nullptr, nullptr);
    EXPECT_FALSE(drop(files));

    QStringList received;
    QPoint at;
    QObject::connect(target, &frame::TShellDropTarget::OnFMDragDrop, target,
                     [&](frame::TShellDropTarget* sender, const QStringList& paths, QPoint point) {
                         // The desktop page's target carries tag 1. The point it reports is the
                         // drop's place on the surface.
                         EXPECT_EQ(sender->Tag(), 1);
                         received = paths;
                         at = point;
                     });
    EXPECT_TRUE(drop(files));
    EXPECT_EQ(received, QStringList{QString::fromStdString(file.string())});
    EXPECT_EQ(at, QPoint(10, 20));
    received.clear();
    // Plain text has no file addresses, so the drop is refused.
    EXPECT_FALSE(drop(text));
    // While view 9 is shown the desktop target takes nothing. Back on view 1 it takes files again.
    Form().SwitchView(9);
    EXPECT_FALSE(drop(files));
    EXPECT_TRUE(received.isEmpty());
    Form().SwitchView(1);
    EXPECT_TRUE(drop(files));
    // The tile-list target follows the view's tile list.
    Form().SwitchView(13);
    EXPECT_EQ(Views().TileListDropTarget().Control(), Spill().SpillGridTiles);
}

namespace {

// An opener that fails by throwing, after it has recorded what it was asked to open.
class ThrowingStarter : public platform::shell::RecordingStarter {
public:
    platform::shell::ShellResult OpenDocument(const std::string& target,
                                              platform::shell::OpenReports reports) override
    {
        // The request is recorded before the throw, so the test can count each attempt even though
        // each one fails.
        RecordingStarter::OpenDocument(target, std::move(reports));
        throw std::runtime_error("the opener failed");
    }
};

}  // namespace

TEST_F(FrameTest, AnExceptionInsideTheShellViewEndsThere)
{
    const fs::path folder = Folder() / "files";
    WriteFile(folder / "a.txt", "a");
    fs::create_directories(folder / "sub");
    TShellListView* view = ShellView().DesktopView;
    QFileSystemModel* shell = ShellView().KelvoShell;
    // The shell view is shown and rooted at a folder with one file and one subfolder.
    Form().SwitchView(3);
    view->SetRoot(QString::fromStdString(folder.string()));
    // The file system model fills its rows after the call returns, so the test waits until both
    // entries are listed.
    ASSERT_TRUE(kelvo::test::WaitUntil([view] { return view->model()->rowCount(view->rootIndex()) == 2; }));
    ThrowingStarter opener;
    const QString file = QString::fromStdString((folder / "a.txt").string());
    const auto pressEnterOn = [view](const QModelIndex& index) {
        view->setCurrentIndex(index);
        QTest::keyClick(view, Qt::Key_Return);
    };
    // The opener fails on Enter, twice: each time the view reached it, and no message box shows.
    pressEnterOn(shell->index(file));
    pressEnterOn(shell->index(file));
    // Both presses of Enter reached the opener for the file. The exceptions stopped inside the
    // view, and no message box was shown.
    EXPECT_EQ(opener.documents(), (std::vector<std::string>{file.toStdString(), file.toStdString()}));
    EXPECT_TRUE(dialogs_.texts().empty());
    // The view goes on working: Enter on a folder opens it, and up one level comes back.
    pressEnterOn(shell->index(QString::fromStdString((folder / "sub").string())));
    EXPECT_EQ(view->Root(), QString::fromStdString((folder / "sub").string()));
    // UpOneLevel reports true when it moved, and the root is then the parent folder again.
    EXPECT_TRUE(view->UpOneLevel());
    EXPECT_EQ(view->Root(), QString::fromStdString(folder.string()));
}

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/components/KelvoTreeView.h"
#include "desktop/store/Bench.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/TileGridViews.h"

// A double-click on a bench item of a cabinet configuration tile, in the desktop view.
TEST_F(FrameTest, ACabinetConfigurationTileOpensItsPanelsInTheCabinetView)
{
    auto& data = Desk().Data();
    auto& nes = data.NESearch;
    // The NE is made as a level 0 record, and its new ID is read after Post.
    nes.Append();
    nes.FieldByName("ne_long_name").SetAsString("Projects");
    nes.FieldByName("level").SetAsInteger(0);
    nes.Post();
    const int ne = nes.FieldByName("ID").AsInteger();
    auto& tiles = data.TileSearch;
    tiles.Append();
    tiles.FieldByName("file_long_name").SetAsString("My panels");
    tiles.FieldByName("file_type").SetAsInteger(43);
    tiles.Post();
    const int tile = tiles.FieldByName("ID").AsInteger();
    // The configuration whose id is the tile's id.
    auto& configs = data.CabConfig;
    // The configuration row's ID is set to the tile's ID, which is the link between the two. Box21
    // holds the NE.
    configs.Append();
    configs.FieldByName("ID").SetAsInteger(tile);
    configs.FieldByName("ConfigName").SetAsString("My panels");
    configs.FieldByName("Box21").SetAsInteger(ne);
    configs.Post();

    TDeskItem item;
    item.Kind = dkTile;
    item.Location = std::to_string(tile);
    item.Bounds = QRect(10, 8, 48, 48);
    item.Caption = "My panels";
    // The bench item points at the tile by its ID. It is appended without selection and then
    // stored.
    const int row = BenchItems().Append(item, QImage(), TItemArrival::Plain);
    SaveBenchItem(Desk(), BenchItems(), row, true);
    Form().SwitchView(ViewId::Desktop);
    // The cabinet view, index 2, is not shown yet. So index 2 after the double-click proves that
    // the double-click switched to it.
    ASSERT_NE(Find<QStackedWidget>("_Notebook")->currentIndex(), 2);

    desktop::components::TKelvoDeskImage* control = Bench().Control(row);
    ASSERT_NE(control, nullptr);
    DoubleClick(control, control->mapToGlobal(QPoint(20, 20)));
    EXPECT_EQ(Find<QStackedWidget>("_Notebook")->currentIndex(), 2);  // the cabinet view
    EXPECT_EQ(Trees().NETreeTable[10]->NE_Id(), ne);  // Box21 feeds panel 5 (tree 10)
    // The open configuration is recorded by the tile's ID.
    EXPECT_EQ(Desk().SettingVars.CurrentCabConfig, tile);
}

#include "desktop/ui/trees/NETrees.h"

TEST_F(FrameTest, UpOneLevelRefillsTheTreeClickedLastFromItsRootsParent)
{
    auto& nes = Desk().Data().NESearch;
    // Adds an NE row with a name, level and parent, and returns the ID the store gives it.
    auto add = [&](const char* name, int level, int parent) {
        nes.Append();
        nes.FieldByName("ne_long_name").SetAsString(name);
        nes.FieldByName("level").SetAsInteger(level);
        nes.FieldByName("Parent_Id").SetAsInteger(parent);
        nes.Post();
        return nes.FieldByName("ID").AsInteger();
    };
    const int cabinet = add("Projects", 0, 0);
    const int child = add("Plans", 1, cabinet);
    // Tree 6 is filled with the child NE as its root.
    FillNETree(Trees(), 0, 6, child, child, true);
    ASSERT_EQ(Trees().NETreeTable[6]->NE_Id(), child);

    Form().SwitchView(9);
    // The button stays disabled until a tile list is filled from a panel's tree.
    EXPECT_FALSE(Find<QToolButton>("ButtonUpOneLevel")->isEnabled());
    // The tile list filled from the panel's tree enables the button.
    Trees().UpOneLevelTree = 6;
    FillTileGrid(Trees(), child, 6);
    ASSERT_TRUE(Find<QToolButton>("ButtonUpOneLevel")->isEnabled());
    // The click refills tree 6 from the parent of its root, here the cabinet, and selects the node
    // of the former root.
    Find<QToolButton>("ButtonUpOneLevel")->click();
    EXPECT_EQ(Trees().NETreeTable[6]->NE_Id(), cabinet);
    ASSERT_NE(Trees().NETreeTable[6]->Selected(), nullptr);
    EXPECT_EQ(Trees().NETreeTable[6]->Selected()->Text(), "Plans");  // the former root is selected

    // At the cabinet itself the tree stays on it.
    Find<QToolButton>("ButtonUpOneLevel")->click();
    EXPECT_EQ(Trees().NETreeTable[6]->NE_Id(), cabinet);
}

TEST_F(FrameTest, CabinetRootsOfTheTreesShowTheCabinetPicture)
{
    auto& nes = Desk().Data().NESearch;
    nes.Append();
    nes.FieldByName("ne_long_name").SetAsString("Projects");
    nes.FieldByName("level").SetAsInteger(0);
    nes.FieldByName("Parent_Id").SetAsInteger(0);
    nes.Post();
    const int cabinet = nes.FieldByName("ID").AsInteger();
    // The expected picture is drawn from the same button pictures that the trees use.
    const QImage cabinetPicture = desktop::pictures::ImagesButtons().DrawImage(desktop::pictures::biCabinet);
    ASSERT_FALSE(cabinetPicture.isNull());
    for (int tree : {kCabTreeIndex, 1, 6, 17}) {
        SCOPED_TRACE(tree);
        FillNETree(Trees(), 0, tree, cabinet, cabinet, true);
        const auto* root = Trees().NETreeTable[tree]->GetFirstNode();
        ASSERT_NE(root, nullptr);
        const QIcon icon = root->icon(0);
        ASSERT_FALSE(icon.isNull());
        // Both images are turned into the same format first, so only their pixels are compared.
        EXPECT_EQ(icon.pixmap(cabinetPicture.size()).toImage().convertToFormat(QImage::Format_ARGB32),
                  cabinetPicture.convertToFormat(QImage::Format_ARGB32));
    }
}

#include <QShortcut>
#include <QTest>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/ui/views/BenchView.h"

namespace {

using desktop::components::TKelvoDeskImage;

// Makes the main window the active window, so that its keys reach it as the user's would.
bool Activate(QWidget& window)
{
    window.activateWindow();
    // qWaitForWindowActive reports false if the window does not become active in time. The tests
    // assert the result, because otherwise keys could go elsewhere.
    return QTest::qWaitForWindowActive(&window);
}

// A bench item, drawn selected as a newly taken-in item is.
TKelvoDeskImage* SelectedBenchItem(TBenchView& bench)
{
    TDeskItem item;
    item.Kind = dkFile;
    item.Location = "/tmp/notes.txt";
    item.Bounds = QRect(0, 8, 48, 48);
    item.Caption = "notes";
    item.DeskId = 900;
    QImage picture(48, 48, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    // TItemArrival::Selected makes the item arrive drawn as selected. Its control is returned.
    return bench.Control(bench.Model().Append(item, picture, TItemArrival::Selected));
}

}  // namespace

TEST_F(FrameTest, F1OpensTheHelpWhereverTheWindowHasTheFocus)
{
    ASSERT_TRUE(Activate(Form()));
    // Each focus widget is on its view's page. F1 is pressed with the focus on each of them.
    const struct {
        int view;
        QWidget* focus;
    } cases[] = {
        {1, DesktopView().test},
        {1, DesktopView().ButtonLineSelector},
        {9, Cabinets().CabTree},
        {3, ShellView().DesktopView},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focus->objectName().toStdString());
        Form().SwitchView(c.view);
        c.focus->setFocus();
        // This assert checks that the focus really reached the widget, so the key is not sent
        // elsewhere.
        ASSERT_EQ(QApplication::focusWidget(), c.focus);
        QTest::keyClick(c.focus, Qt::Key_F1);
        // The help page is index 4 of the stacked views.
        EXPECT_EQ(Find<QStackedWidget>("_Notebook")->currentIndex(), 4);  // the help page
    }
}

namespace {

// An item put on the desktop page shown; its control.
TKelvoDeskImage* PutDeskItem(views::TDesktopPage& page)
{
    TDeskItem item;
    item.Kind = dkNE;
    item.Location = "1";
    // Each new item starts 60 pixels right of the last one (10, 70, ...), so items do not overlap.
    item.Bounds = QRect(10 + 60 * page.GridData->Count(), 10, 48, 48);
    const int row = page.GridData->Append(item, QImage());
    return page.ItemsView->Control(row);
}

}  // namespace

TEST_F(FrameTest, CtrlASelectsEveryDeskItemOnlyOnTheDesktopPage)
{
    ASSERT_TRUE(Activate(Form()));
    // Two desk items on the page shown.
    TKelvoDeskImage* first = PutDeskItem(DesktopView());
    TKelvoDeskImage* second = PutDeskItem(DesktopView());
    QWidget* focus = DesktopView().ButtonLineSelector;

    // With the cabinet view shown, Ctrl+A selects no desk item.
    Form().SwitchView(9);
    Cabinets().CabTree->setFocus();
    QTest::keyClick(Cabinets().CabTree, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(first->Selected());
    EXPECT_FALSE(second->Selected());

    Form().SwitchView(1);
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    for (TKelvoDeskImage* item : {first, second}) {
        EXPECT_TRUE(item->Selected());
        // Every item is selected with style 1. The focus moves to the page's control, and the
        // tools that need a selection are enabled.
        EXPECT_EQ(item->SelectedStyle(), 1);
    }
    EXPECT_EQ(QApplication::focusWidget(), DesktopView().test);
    EXPECT_TRUE(DesktopView().AlignShapes->isEnabled());
    EXPECT_TRUE(DesktopView().DistributeShapes->isEnabled());
    EXPECT_TRUE(DesktopView().ResetSize->isEnabled());

    // "Select All" of the desktop menu does the same.
    DesktopView().ClearDeskSelection(false);
    EXPECT_FALSE(first->Selected());
    Find("FileSelectAll1")->trigger();
    EXPECT_TRUE(first->Selected());
    EXPECT_TRUE(second->Selected());
}

TEST_F(FrameTest, F5ClearsTheSelectionOfDeskAndBenchItemsOnlyOnTheDesktopPage)
{
    ASSERT_TRUE(Activate(Form()));
    TKelvoDeskImage* desk = PutDeskItem(DesktopView());
    ASSERT_NE(&Bench(), nullptr);
    TKelvoDeskImage* bench = SelectedBenchItem(Bench());
    ASSERT_NE(bench, nullptr);
    ASSERT_TRUE(bench->Selected());

    // Switching views deselects every desk item; F5 elsewhere leaves a new selection alone.
    Form().SwitchView(9);
    // The view switch has deselected the bench item. It is selected again below, to check that F5
    // on another view keeps a selection.
    EXPECT_FALSE(bench->Selected());
    bench->SetSelected(true);
    DesktopView().SelectAllDeskItems();
    ASSERT_TRUE(desk->Selected());
    Cabinets().CabTree->setFocus();
    QTest::keyClick(Cabinets().CabTree, Qt::Key_F5);
    EXPECT_TRUE(desk->Selected());
    EXPECT_TRUE(bench->Selected());

    Form().SwitchView(1);
    bench->SetSelected(true);
    DesktopView().SelectAllDeskItems();
    DesktopView().test->setFocus();
    // On the desktop page F5 clears both desk and bench selections. ResetSize, which needs a
    // selection, is then disabled.
    QTest::keyClick(DesktopView().test, Qt::Key_F5);
    EXPECT_FALSE(desk->Selected());
    EXPECT_FALSE(bench->Selected());
    EXPECT_FALSE(DesktopView().ResetSize->isEnabled());

    // "Refresh" of the bench menu is the same command.
    bench->SetSelected(true);
    // The bench menu's refresh command clears the bench selection in the same way.
    Find("Refresh2")->trigger();
    EXPECT_FALSE(bench->Selected());
}

TEST_F(FrameTest, TheSpillMenusClearSpillEmptiesEveryLine)
{
    const int cabinet = AddNERow(Desk().Data(), "Spill cabinet", 0, 0);
    const int ne = AddNERow(Desk().Data(), "On line 2", 1, cabinet);
    Spill().SetSpillLineStartNEs({0, ne, 0, 0, 0});
    Form().SwitchView(ViewId::Spill);
    QApplication::processEvents();
    ASSERT_EQ(Spill().SpillLineNE(2), ne);

    Find("ClearSpill1")->trigger();
    // Each of the five lines must be back at 0.
    for (int line = 1; line <= 5; ++line)
        EXPECT_EQ(Spill().SpillLineNE(line), 0) << line;
}

// "Remove All Connecting Lines" of the desktop menu empties the page's lines without asking.
TEST_F(FrameTest, RemoveAllConnectingLinesEmptiesThePageWithoutAsking)
{
    // The queued text answers the prompt for the new page's name.
    dialogs_.QueueInput(std::string("Arrange"));
    // A new page is made, so the page starts with no items and no lines.
    Find("MenuNewDesktop")->trigger();
    TDeskItemModel& items = *DesktopView().GridData;
    TDeskLineModel& lines = *DesktopView().GridConnLines;
    std::vector<int> ids;
    for (const int left : {20, 120, 220}) {
        TDeskItem item;
        item.Kind = dkNE;
        item.Location = "1";
        item.Bounds = QRect(left, 100, 48, 48);
        item.Caption = "Item";
        // Each item is stored, and its store ID is kept for the two connections below.
        ids.push_back(items.Item(AddSavedDeskItem(Desk(), items, item, Qt::darkGreen)).DeskId);
    }
    ConnectDeskItems(Desk(), items, lines, ids[0], ids[1], dlStraight);
    ConnectDeskItems(Desk(), items, lines, ids[1], ids[2], dlStraight);
    Find("FileClearAllConnectingLines")->trigger();
    EXPECT_EQ(lines.Count(), 0);
    // The store holds no lines for the page either. No question was asked, and all three items
    // remain.
    EXPECT_TRUE(ReadDeskLines(Desk(), items.PageId()).empty());
    EXPECT_TRUE(dialogs_.texts().empty());
    EXPECT_EQ(items.Count(), 3);
}
