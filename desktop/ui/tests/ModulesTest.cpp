// The program's modules: the real program reaches the end of its start-up
// without the web engine, FFmpeg or Qt Network loaded, loads the web browser
// module when the Internet Manager view first needs a browser and the network
// module when the update check first asks its server; in this process the
// loader makes a browser from the module, and says which module file could
// not be loaded and why.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>
#include <optional>
#include <string>

#include <unistd.h>

#include "desktop/modules/Modules.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/views/IOPage.h"
#include "desktop/store/UpdateCheck.h"
#include "desktop/ui/SingleGet.h"
#include "desktop/ui/Startup.h"
#include "desktop/ui/TestControl.h"
#include "desktop/ui/tests/KelvoProcess.h"
#include "desktop/ui/tests/StubHttpServer.h"
#include "desktop/ui/webbrowser/BrowserLoader.h"
#include "desktop/ui/webbrowser/tests/EngineSanitizerOptions.h"
#include "pexolib/tests/VirtualDisplay.h"
#include "platform/db/Session.h"
#include "platform/dde/DdeClientConv.h"
#include "platform/vcl/Dialogs.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Wait.h"

namespace {

// The engine wants its attribute before the application object is made.
const bool engineReady = [] {
    PrepareWebEngine();
    return true;
}();

constexpr const char* kTopic = "ModulesTest";

// The libraries the program must not load before they are needed.
const char* const kLateLibraries[] = {"libQt6WebEngineCore", "libQt6WebEngineWidgets", "libQt6Multimedia", "libavcodec", "libavformat",
                                      "kelvo_webbrowser.so", "kelvo_ffmpeg.so", "kelvo_media.so",
                                      "libQt6Network", "kelvo_network.so"};

std::string Maps(qint64 pid)
{
    QFile maps(QString("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    return maps.readAll().toStdString();
}

bool Holds(const std::string& maps, const std::string& library) { return maps.find("/" + library) != std::string::npos; }

bool Execute(const std::string& macro)
{
    platform::dde::DdeClientConv conv;
    return conv.AwaitConnect(TTestControl::kService, kTopic, std::chrono::seconds(10)) &&
           conv.ExecuteMacro(macro, true);
}

// Sets an environment variable for one test and puts it back after.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old, had_ = true;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

}  // namespace

TEST(ProgramModules, StartsWithoutTheModulesAndLoadsTheBrowserWhenTheInternetManagerViewNeedsIt)
{
    kelvo::test::TempDir root;
    KelvoProcess kelvo(root.path());
    WriteUserRegistryString(kelvo.ConfigHome(), startup::kProductKey, "FirstRun", "false");
    // As root the engine runs only with its sandbox off; as another user the sandbox stays on.
    if (::geteuid() == 0)
        kelvo.Environment().insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    kelvo.Environment().insert(TTestControl::kEnvironmentVariable, kTopic);
    ASSERT_TRUE(kelvo.Start()) << kelvo.Output();

    // Ready, and none of the late libraries loaded.
    const std::string atReady = Maps(kelvo.Pid());
    ASSERT_TRUE(Holds(atReady, "libQt6Widgets")) << "the program's memory map could not be read";
    for (const char* library : kLateLibraries)
        EXPECT_FALSE(Holds(atReady, library)) << library << " is loaded at start";

    // The Internet Manager view makes its browser: the module and the engine come in.
    ASSERT_TRUE(Execute("view\r16"));
    ASSERT_TRUE(kelvo::test::WaitUntil(
        [&] { return !kelvo.Running() || Holds(Maps(kelvo.Pid()), "libQt6WebEngineCore"); },
        std::chrono::seconds(60)));
    ASSERT_TRUE(kelvo.Running()) << "the program ended:\n" << kelvo.Output();
    const std::string withBrowser = Maps(kelvo.Pid());
    EXPECT_TRUE(Holds(withBrowser, "kelvo_webbrowser.so"));
    EXPECT_FALSE(Holds(withBrowser, "libavcodec"));
    EXPECT_TRUE(kelvo.Dialogs().empty());
    EXPECT_EQ(kelvo.Terminate(), 0) << kelvo.Output();
}

// On an X display the start loads no OpenGL driver (Qt would load it with
// the application object for the contexts the web engine shares, which on a
// display without a graphics driver is Mesa's software renderer and the
// LLVM behind it); the browser's readying loads it.
TEST(ProgramModules, StartsOnAnXDisplayWithoutAnOpenGLDriverAndLoadsItWithTheBrowser)
{
    kelvo::test::VirtualDisplay& display = kelvo::test::SharedDisplay();
    if (!display.Started())
        GTEST_SKIP() << display.Error();
    kelvo::test::TempDir root;
    KelvoProcess kelvo(root.path());
    WriteUserRegistryString(kelvo.ConfigHome(), startup::kProductKey, "FirstRun", "false");
    kelvo.Environment().insert("QT_QPA_PLATFORM", "xcb");
    kelvo.Environment().insert("DISPLAY", QString::fromStdString(display.Name()));
    if (::geteuid() == 0)
        kelvo.Environment().insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    kelvo.Environment().insert(TTestControl::kEnvironmentVariable, kTopic);
    ASSERT_TRUE(kelvo.Start()) << kelvo.Output();

    const char* const drivers[] = {"libGLX_mesa", "swrast_dri", "libLLVM"};
    const std::string atReady = Maps(kelvo.Pid());
    ASSERT_TRUE(Holds(atReady, "libQt6XcbQpa")) << "not on the X display";
    for (const char* driver : drivers)
        EXPECT_FALSE(Holds(atReady, driver)) << driver << " is loaded at start";

    ASSERT_TRUE(Execute("view\r16"));
    ASSERT_TRUE(kelvo::test::WaitUntil(
        [&] { return !kelvo.Running() || Holds(Maps(kelvo.Pid()), "libQt6WebEngineCore"); },
        std::chrono::seconds(60)));
    ASSERT_TRUE(kelvo.Running()) << "the program ended:\n" << kelvo.Output();
    EXPECT_TRUE(Holds(Maps(kelvo.Pid()), "libGLX_mesa"));
    EXPECT_TRUE(kelvo.Dialogs().empty());
    EXPECT_EQ(kelvo.Terminate(), 0) << kelvo.Output();
}

TEST(ProgramModules, LoadsTheNetworkModuleWhenTheUpdateCheckFirstFetches)
{
    StubHttpServer server;
    ASSERT_TRUE(server.Listening());
    server.Answer(200, "");
    kelvo::test::TempDir root;
    KelvoProcess kelvo(root.path());
    WriteUserRegistryString(kelvo.ConfigHome(), startup::kProductKey, "FirstRun", "false");
    WriteUserRegistryString(kelvo.ConfigHome(), startup::kProductKey, kUpdateServerValue, server.Address());
    kelvo.Environment().insert(TTestControl::kEnvironmentVariable, kTopic);
    ASSERT_TRUE(kelvo.Start()) << kelvo.Output();

    // Ready without Qt Network or the module that brings it.
    const std::string atReady = Maps(kelvo.Pid());
    ASSERT_TRUE(Holds(atReady, "libQt6Widgets")) << "the program's memory map could not be read";
    EXPECT_FALSE(Holds(atReady, "libQt6Network")) << "Qt Network is loaded at start";
    EXPECT_FALSE(Holds(atReady, "kelvo_network.so")) << "the network module is loaded at start";

    // "Check for Updates" asks the server: the module comes in and the request reaches the stub.
    ASSERT_TRUE(Execute("menu\rCheckforUpdates1"));
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !kelvo.Running() || !server.paths.empty(); },
                                       std::chrono::seconds(60)));
    ASSERT_TRUE(kelvo.Running()) << "the program ended:\n" << kelvo.Output();
    ASSERT_EQ(server.paths.size(), 1u);
    EXPECT_EQ(server.paths[0].rfind(kUpdateCheckPath, 0), 0u) << server.paths[0];
    const std::string withNetwork = Maps(kelvo.Pid());
    EXPECT_TRUE(Holds(withNetwork, "kelvo_network.so"));
    EXPECT_TRUE(Holds(withNetwork, "libQt6Network"));
    EXPECT_FALSE(Holds(withNetwork, "libQt6WebEngineCore"));
    EXPECT_TRUE(kelvo.Dialogs().empty());
    EXPECT_EQ(kelvo.Terminate(), 0) << kelvo.Output();
}

TEST(BrowserLoader, MakesTheBrowserFromItsModule)
{
    ASSERT_TRUE(engineReady);
    ScopedEnvironment sandbox("QTWEBENGINE_DISABLE_SANDBOX", ::geteuid() == 0 ? "1" : nullptr);
    QWidget host;
    TEmbeddedBrowser* browser = MakeModuleBrowser(&host);
    ASSERT_NE(browser, nullptr);
    auto* unavailable = host.findChild<QLabel*>("BrowserUnavailableText");
    ASSERT_EQ(unavailable, nullptr) << unavailable->text().toStdString();
    EXPECT_EQ(browser->objectName(), "WebBrowser");
    EXPECT_NE(browser->AddressField(), 0u);
    EXPECT_EQ(browser->parentWidget(), &host);
    EXPECT_TRUE(kelvo::modules::LibraryLoaded("kelvo_webbrowser.so"));
    EXPECT_TRUE(kelvo::modules::LibraryLoaded("libQt6WebEngineCore"));
}

// The Internet Manager view readies the browser in steps: "Starting the web
// browser..." shows and the window's thread goes on turning until the
// module's libraries are loaded (on a thread of their own), the engine has
// started and the browser is made, each in a turn of its own; the browser
// waits hidden in the view until it is placed there, shown.
TEST(BrowserLoader, TheViewSaysTheBrowserIsStartingAndMakesItOnceTheModuleIsReady)
{
    ASSERT_TRUE(engineReady);
    ScopedEnvironment sandbox("QTWEBENGINE_DISABLE_SANDBOX", ::geteuid() == 0 ? "1" : nullptr);
    platform::db::TSession session;
    TDesktop desk(session);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* page = new views::TIOPage(desk, nullptr, &window);
    layout->addWidget(page);
    int made = 0;
    page->SetBrowserMaker([&made](QWidget* parent) {
        ++made;
        return MakeModuleBrowser(parent);
    });
    int turnsBeforeReady = 0;
    bool readied = false;
    QTimer turns;
    QObject::connect(&turns, &QTimer::timeout, [&] { turnsBeforeReady += readied ? 0 : 1; });
    turns.start(0);
    QList<QWidget*> waiting;
    bool waitedHidden = false;
    page->SetBrowserPreparer([&](QObject* context, std::function<void()> ready) {
        PrepareModuleBrowser(context, [&, ready = std::move(ready)] {
            readied = true;
            waiting = page->findChildren<QWidget*>("WebBrowser");
            waitedHidden = waiting.size() == 1 && !waiting[0]->isVisible();
            ready();
        });
    });
    window.show();
    page->Activate(ViewId::InternetManager);
    EXPECT_TRUE(page->BrowserStarting->isVisible());
    EXPECT_EQ(page->BrowserStarting->text(), "Starting the web browser...");
    EXPECT_EQ(made, 0);
    // Shown again meanwhile: no second start.
    page->Activate(ViewId::InternetManager);
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return page->Browser != nullptr; }, std::chrono::seconds(60)));
    EXPECT_EQ(made, 1);
    EXPECT_GT(turnsBeforeReady, 4);
    EXPECT_FALSE(page->BrowserStarting->isVisible());
    auto* unavailable = window.findChild<QLabel*>("BrowserUnavailableText");
    ASSERT_EQ(unavailable, nullptr) << unavailable->text().toStdString();
    // The browser placed is the one that waited, hidden, and the only one.
    ASSERT_EQ(waiting.size(), 1);
    EXPECT_TRUE(waitedHidden);
    EXPECT_EQ(page->Browser, waiting[0]);
    EXPECT_EQ(page->Browser->parentWidget(), page->BrowserPanel);
    EXPECT_EQ(page->findChildren<QWidget*>("WebBrowser").size(), 1);
    EXPECT_TRUE(page->Browser->isVisible());
    EXPECT_NE(page->Browser->AddressField(), 0u);
    EXPECT_TRUE(kelvo::modules::LibraryLoaded("libQt6WebEngineCore"));
}

// A module that cannot be loaded: the view still comes to its end, naming the file and why.
TEST(BrowserLoader, AModuleThatCannotBeReadiedIsNamedOnceTheViewIsReady)
{
    QWidget host;
    bool ready = false;
    PrepareModuleBrowser(&host, [&ready] { ready = true; }, "kelvo_no_such_module");
    EXPECT_FALSE(ready);  // never within the call: the window's thread goes on first
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return ready; }, std::chrono::seconds(20)));
    TEmbeddedBrowser* browser = MakeModuleBrowser(&host, "kelvo_no_such_module");
    auto* text = host.findChild<QLabel*>("BrowserUnavailableText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(browser->AddressField(), 0u);
    if (WebEngineRefusal().isEmpty()) {
        EXPECT_TRUE(text->text().contains("kelvo_no_such_module.so")) << text->text().toStdString();
    }
}

// Where the sandbox is off the engine starts without zygote processes;
// where it is on, with the flags as given.
TEST(BrowserLoader, TheEngineStartsWithoutZygotesOnlyWithItsSandboxOff)
{
    const struct {
        const char* disable;
        const char* flags;
        const char* expected;
    } cases[] = {
        {nullptr, nullptr, ""},
        {nullptr, "--lang=en", "--lang=en"},
        {"1", nullptr, "--no-zygote"},
        {"1", "--lang=en", "--lang=en --no-zygote"},
        {nullptr, "--no-sandbox", "--no-sandbox --no-zygote"},
        {"1", "--no-zygote --lang=en", "--no-zygote --lang=en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.disable ? "sandbox off, " : "") + (c.flags ? c.flags : "no flags"));
        ScopedEnvironment sandbox("QTWEBENGINE_DISABLE_SANDBOX", c.disable);
        ScopedEnvironment flags("QTWEBENGINE_CHROMIUM_FLAGS", c.flags);
        EXPECT_EQ(EngineStartFlags().toStdString(), c.expected);
        EXPECT_EQ(EngineSandboxOff(), c.disable || (c.flags && std::string(c.flags).find("--no-sandbox") != std::string::npos));
    }
}

TEST(BrowserLoader, AModuleThatCannotBeLoadedIsNamedWithTheReason)
{
    QWidget host;
    TEmbeddedBrowser* browser = MakeModuleBrowser(&host, "kelvo_no_such_module");
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->AddressField(), 0u);
    auto* text = host.findChild<QLabel*>("BrowserUnavailableText");
    ASSERT_NE(text, nullptr);
    const QString shown = text->text();
    // As root without the sandbox switch, the refusal comes first and the module is not looked for.
    if (!WebEngineRefusal().isEmpty()) {
        EXPECT_TRUE(shown.contains("runs as root")) << shown.toStdString();
        return;
    }
    EXPECT_TRUE(shown.contains(kelvo::modules::ModulePath("kelvo_no_such_module"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains("kelvo_no_such_module.so")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("not there")) << shown.toStdString();
}

TEST(BrowserLoader, AsRootWithTheSandboxOnTheModuleIsNotLoaded)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the tests do not run as root here";
    ScopedEnvironment sandbox("QTWEBENGINE_DISABLE_SANDBOX", nullptr);
    ScopedEnvironment flags("QTWEBENGINE_CHROMIUM_FLAGS", nullptr);
    QWidget host;
    TEmbeddedBrowser* browser = MakeModuleBrowser(&host, "kelvo_no_such_module");
    ASSERT_NE(browser, nullptr);
    auto* text = host.findChild<QLabel*>("BrowserUnavailableText");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().contains("runs as root")) << text->text().toStdString();
    EXPECT_FALSE(text->text().contains("kelvo_no_such_module"));
}

TEST(NetworkModule, AFetchWhoseModuleCannotBeLoadedSaysWhyAndEndsWithTheReason)
{
    platform::vcl::RecordingDialogs dialogs;
    TSingleGet get(nullptr, "kelvo_no_such_module");
    std::optional<THttpAnswer> ended;
    get.Start(QUrl("http://127.0.0.1:9/"), 1000, {}, [&](const THttpAnswer& answer) { ended = answer; });
    ASSERT_TRUE(ended.has_value());
    EXPECT_FALSE(get.Pending());
    const QString failure = TSingleGet::Failure(*ended);
    EXPECT_TRUE(failure.contains(kelvo::modules::ModulePath("kelvo_no_such_module"))) << failure.toStdString();
    EXPECT_TRUE(failure.contains("not there")) << failure.toStdString();
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.last(), failure.toStdString());
    EXPECT_FALSE(kelvo::modules::LibraryLoaded("kelvo_no_such_module"));
}
