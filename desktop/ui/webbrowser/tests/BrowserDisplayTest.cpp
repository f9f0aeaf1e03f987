// The Internet Manager's browser on a real X display (Xvfb of the test's
// own), whose OpenGL is Mesa's software renderer as on any display without a
// graphics driver. The program asks the display what draws OpenGL and
// composes the browser's pages without it: the window the browser enters
// stays the window it was (Qt would otherwise make it again for OpenGL and
// compose all of it on the processor in one long turn). Built a second time
// with KELVO_USER_CHOOSES_OPENGL, the one who runs the program chose Qt
// Quick's OpenGL renderer: the contexts the engine shares are made late, as
// the program makes them, and the pages are composed through them. Either
// way the page's colour reaches the screen. Each process has one
// application object on that display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <cstdlib>
#include <unistd.h>

#include "desktop/store/Desktop.h"
#include "desktop/ui/views/IOPage.h"
#include "desktop/ui/webbrowser/BrowserLoader.h"
#include "desktop/ui/webbrowser/OpenGLRenderer.h"
#include "desktop/ui/webbrowser/tests/EngineSanitizerOptions.h"
#include "pexolib/tests/VirtualDisplay.h"
#include "platform/db/Session.h"
#include "tests/support/Wait.h"

using kelvo::test::WaitUntil;

namespace {

// The colour of the page shown: whether `colour` is the page's green.
bool IsPageGreen(const QColor& colour)
{
    return colour.green() > 140 && colour.red() < 60 && colour.blue() < 60;
}

}  // namespace

#if defined(KELVO_USER_CHOOSES_OPENGL)
TEST(BrowserOnAnXDisplay, WhereTheUserChoseOpenGLThePagesAreComposedThroughTheContextsMadeLate)
#else
TEST(BrowserOnAnXDisplay, WhereOpenGLDrawsInSoftwareThePagesAreComposedWithoutItInTheSameWindow)
#endif
{
    kelvo::test::VirtualDisplay& display = kelvo::test::SharedDisplay();
    if (!display.Started())
        GTEST_SKIP() << display.Error();
    kelvo::test::ScopedDisplay onIt(display.Name());
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::unsetenv("QT_QUICK_BACKEND");
#if defined(KELVO_USER_CHOOSES_OPENGL)
    ::setenv("QSG_RHI_BACKEND", "opengl", 1);
#else
    ::unsetenv("QSG_RHI_BACKEND");
#endif
    if (::geteuid() == 0)
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    PrepareWebEngine();
    int argc = 1;
    char name[] = "ui_browser_display_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    // Until a browser is readied, the shared context only stands in: no OpenGL driver is loaded for it.
    ASSERT_NE(QOpenGLContext::globalShareContext(), nullptr);
    EXPECT_FALSE(QOpenGLContext::globalShareContext()->isValid());

    // The display's OpenGL tells what draws it: on Xvfb, the processor.
    const TOpenGLRenderer renderer = TOpenGLRendererQuestion().Ask();
    ASSERT_TRUE(renderer.accelerated.has_value()) << "the display's OpenGL did not say what draws it";
    EXPECT_FALSE(*renderer.accelerated) << renderer.name.toStdString();
    EXPECT_FALSE(renderer.name.isEmpty());
    EXPECT_TRUE(DrawsInSoftware(renderer));

    platform::db::TSession session;
    TDesktop desk(session);
    QWidget window;
    window.resize(900, 640);
    auto* layout = new QVBoxLayout(&window);
    auto* page = new views::TIOPage(desk, nullptr, &window);
    layout->addWidget(page);
    page->SetBrowserMaker([](QWidget* parent) { return MakeModuleBrowser(parent); });
    page->SetBrowserPreparer([](QObject* context, std::function<void()> ready) {
        PrepareModuleBrowser(context, std::move(ready));
    });
    window.show();
    ASSERT_TRUE(WaitUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
    const WId before = window.winId();
    ASSERT_EQ(window.windowHandle()->surfaceType(), QSurface::RasterSurface);

    page->Activate(ViewId::InternetManager);
    EXPECT_TRUE(page->BrowserStarting->isVisible());
    ASSERT_TRUE(WaitUntil([&] { return page->Browser != nullptr; }, std::chrono::seconds(90)));
    ASSERT_EQ(page->Browser->objectName(), "WebBrowser");
#if defined(KELVO_USER_CHOOSES_OPENGL)
    EXPECT_NE(QQuickWindow::sceneGraphBackend(), "software");
    ASSERT_NE(QOpenGLContext::globalShareContext(), nullptr);
    EXPECT_TRUE(QOpenGLContext::globalShareContext()->isValid());
#else
    EXPECT_EQ(QQuickWindow::sceneGraphBackend(), "software");
#endif

    // A page of one colour, typed as a user types an address.
    page->Browser->Navigate("data:text/html,<html><body style='background:%2300b000'></body></html>");
    QWidget* view = page->Browser->findChild<QWidget*>("WebView");
    ASSERT_NE(view, nullptr);
    // The colour as the X display shows it in the window, in the middle of the page.
    const auto shownGreen = [&] {
        const QPoint middle = view->mapTo(&window, view->rect().center());
        const QImage shot = window.screen()->grabWindow(window.winId(), middle.x() - 5, middle.y() - 5, 10, 10).toImage();
        return !shot.isNull() && IsPageGreen(shot.pixelColor(5, 5));
    };
    EXPECT_TRUE(WaitUntil(shownGreen, std::chrono::seconds(60)));

#if !defined(KELVO_USER_CHOOSES_OPENGL)
    // The window the browser entered is the one it was, still drawn without OpenGL.
    EXPECT_EQ(window.winId(), before);
    EXPECT_EQ(window.windowHandle()->surfaceType(), QSurface::RasterSurface);
#else
    (void)before;
#endif
}
