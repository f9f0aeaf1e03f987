// The program's windows and dialogs on small, large and doubly scaled
// screens: each opened as a user opens it lies inside the available screen,
// and a box of the dialog service is as wide as its title needs. The walk
// runs in a child process per screen, on the offscreen platform given a
// screen of that size and Qt's scale factor.
#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <sstream>

#include "desktop/ui/ActivityLogForm.h"
#include "desktop/ui/search/SearchResults.h"
#include "desktop/ui/views/ShapeProperties.h"
#include "desktop/ui/tests/FrameFixture.h"
#include "desktop/ui/wizards/NEWizard.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/QtDialogs.h"
#include "tests/support/TitleBar.h"

namespace {

std::string Text(const QRect& r)
{
    std::ostringstream out;
    out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return out.str();
}

using kelvo::test::TitleNeed;

// The window, frame included, lies on the available screen; a box is as
// wide as its title needs.
void ExpectOnScreen(QWidget* window, const std::string& name, bool box)
{
    ASSERT_NE(window, nullptr) << name;
    EXPECT_TRUE(window->isVisible()) << name;
    ASSERT_NE(window->screen(), nullptr) << name;
    const QRect available = window->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window->frameGeometry()))
        << name << ": " << Text(window->frameGeometry()) << " on " << Text(available);
    if (box) {
        EXPECT_GE(window->width(), std::min(TitleNeed(window->windowTitle()), available.width()))
            << name << ": \"" << window->windowTitle().toStdString() << "\"";
    }
}

// The visible top-level window of that object name.
QWidget* TopLevel(const char* name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    return nullptr;
}

// Checks the modal window the action opens, from inside its own loop, then closes it.
void CheckModal(const std::string& name, bool box, const std::function<void()>& open)
{
    bool seen = false;
    QTimer check;  // lives as long as the action runs
    QObject::connect(&check, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || seen)
            return;
        seen = true;
        ExpectOnScreen(dialog, name, box);
        dialog->close();
    });
    check.start(10);
    open();
    EXPECT_TRUE(seen) << name << " was not shown";
}

class WindowWalk : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        previousTitle_ = platform::vcl::Application::Title();
        platform::vcl::Application::SetTitle("Kelvo Desktop");
    }
    void TearDown() override
    {
        platform::vcl::Application::SetTitle(previousTitle_);
        FrameTest::TearDown();
    }
    std::string previousTitle_;
};

}  // namespace

// The walk on the screen this process has; started by the test below once per screen.
TEST_F(WindowWalk, DISABLED_EveryWindowOnThisScreen)
{
    // The screen is the one the starting test gave, in the scale's units.
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(QString::number(screen.width()) + "x" + QString::number(screen.height()),
              qEnvironmentVariable("KELVO_WALK_SCREEN"));
    QApplication::processEvents();
    ExpectOnScreen(&Form(), "the main window", false);

    Find("SearchTiles1")->trigger();
    QApplication::processEvents();
    ExpectOnScreen(&Form().SearchWindow(), "the search window", false);
    Form().SearchWindow().close();

    Find("WebSearch1")->trigger();
    QApplication::processEvents();
    ExpectOnScreen(TopLevel("GoogleForm"), "the web search", false);
    if (QWidget* web = TopLevel("GoogleForm"))
        web->close();

    TActivityLog log(&Form());
    Form().SetActivityLog(&log);
    Find("ShowActivityLog1")->trigger();
    QApplication::processEvents();
    ExpectOnScreen(&log, "the activity log", false);
    log.close();
    Form().SetActivityLog(nullptr);

    const struct {
        const char* what;
        const char* item;  // the menu item that opens it
    } dialogs[] = {
        {"the settings dialog", "ApplicationDefaults1"},
        {"the resize dialog", "Resize2"},
        {"the about box", "HelpAboutItem"},
        {"the update check", "CheckforUpdates1"},
    };
    for (const auto& d : dialogs)
        CheckModal(d.what, false, [&] { Find(d.item)->trigger(); });
    CheckModal("the NE wizard", false, [&] {
        TDeskItem folder;
        folder.Caption = "Projects";
        folder.Location = Folder().string();
        Views().NEWizard().ConvertFolderClick(0, folder);
    });

    // Shape Properties opens beside the desktop page once a shape is drawn.
    Form().SwitchView(ViewId::Desktop);
    Views().Shapes().ShowShapeHint = {};
    dialogs_.QueueInput(std::string("Shapes"));
    DesktopView().actNewExecute();
    QTest::mouseClick(DesktopView().DrawaSquare, Qt::LeftButton);
    QWidget* background = DesktopView().PanelGridBackground;
    QTest::mousePress(background, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    Mouse(background, QEvent::MouseMove, background->mapToGlobal(QPoint(100, 100)), Qt::NoButton, Qt::LeftButton);
    QTest::mouseRelease(background, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QApplication::processEvents();
    ExpectOnScreen(&Views().Shapes().ShapeProperties(), "Shape Properties", false);

    // The boxes of the dialog service, as the program shows them.
    platform::vcl::QtDialogs boxes;
    CheckModal("an input box", true, [&] { boxes.Input({"New Cabinet Name", "New Cabinet Name", ""}); });
    CheckModal("a message box", true, [&] { boxes.Message({"Done.", "", platform::vcl::Buttons::Ok}); });
    CheckModal("a message with a long name", true, [&] {
        boxes.Message({"The page " + std::string(300, 'n') + " could not be found.", "", platform::vcl::Buttons::Ok});
    });
}

// The walk at 800 x 600, at 1600 x 1000 and at twice the scale on 1600 x 1000.
TEST(WindowsOnScreen, EveryWindowLiesOnTheScreenAtEachSizeAndScale)
{
    kelvo::test::TempDir dir;
    const struct {
        int width, height;
        const char* scale;
        const char* seen;  // the screen's size in the units of the scale
    } screens[] = {{800, 600, "1", "800x600"}, {1600, 1000, "1", "1600x1000"}, {1600, 1000, "2", "800x500"}};
    std::vector<std::unique_ptr<QProcess>> walks;
    for (const auto& s : screens) {
        const std::string config = (dir / ("screen" + std::to_string(walks.size()) + ".json")).string();
        kelvo::test::WriteFile(config, "{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": "
                                           + std::to_string(s.width) + ", \"height\": " + std::to_string(s.height)
                                           + ", \"logicalDpi\": 96, \"dpr\": 1}]}");
        auto walk = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", QString::fromStdString("offscreen:configfile=" + config));
        env.insert("QT_SCALE_FACTOR", s.scale);
        env.insert("KELVO_WALK_SCREEN", s.seen);
        walk->setProcessEnvironment(env);
        walk->setProcessChannelMode(QProcess::MergedChannels);
        walk->start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=WindowWalk.DISABLED_EveryWindowOnThisScreen", "--gtest_also_run_disabled_tests"});
        walks.push_back(std::move(walk));
    }
    for (size_t i = 0; i < walks.size(); ++i) {
        const auto& s = screens[i];
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " at scale " + s.scale);
        QProcess& walk = *walks[i];
        ASSERT_TRUE(walk.waitForFinished(120000)) << "the walk did not end";
        const std::string output = walk.readAll().toStdString();
        EXPECT_EQ(walk.exitCode(), 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    }
}
