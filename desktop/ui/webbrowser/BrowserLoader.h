#pragma once
// The program's side of the web browser: the browser comes from the web
// browser module (BrowserModule.h), loaded the first time the Internet
// Manager view needs a browser. Where the engine cannot start or the module
// cannot be loaded, a plain message stands in the browser's place and the
// program goes on.

#include <QString>

#include <functional>

#include "desktop/ui/webrecorder/BrowserProbe.h"

// The web browser module's name (its file: kelvo_webbrowser.so in the
// modules folder beside the program).
inline constexpr const char* kBrowserModule = "kelvo_webbrowser";

// In place of the browser when the web engine cannot start in this process
// or its module cannot be loaded: a plain message saying why. It has no
// address field, so the recorder finds no browser.
class TBrowserUnavailable : public TEmbeddedBrowser {
    Q_OBJECT
public:
    TBrowserUnavailable(const QString& why, QWidget* parent = nullptr);

    quint64 AddressField() const override { return 0; }
    std::string WindowText() const override { return {}; }
    std::string Address() const override { return {}; }
    void Navigate(const QString&) override {}
};

// Why Chromium would refuse to start in this process, "" when it can start:
// it ends the whole process when it runs as root with its sandbox on, unless
// the one who runs the program turned the sandbox off
// (QTWEBENGINE_DISABLE_SANDBOX, or --no-sandbox in QTWEBENGINE_CHROMIUM_FLAGS).
QString WebEngineRefusal();

// The browser of the Internet Manager view from the module named `module`.
// Where the engine would refuse to start, the module is not even loaded.
TEmbeddedBrowser* MakeModuleBrowser(QWidget* parent, const QString& module = kBrowserModule);

// Readies the browser of the module named `module` for the view `context`
// without holding the window's thread: on a thread of their own, the
// display's OpenGL is asked what draws it (where that is the processor, the
// pages are composed without OpenGL: TBrowserModule::ComposeInSoftware), the
// OpenGL contexts the engine shares are made, and the module's libraries (the
// engine's, the largest of the program) are loaded and relocated; then the
// engine starts and the browser is made, hidden inside
// `context`, in steps that each take a turn of the window's thread of their
// own (TBrowserModule::ReadyNextStep); `ready` runs in a later turn, once
// MakeModuleBrowser only places that browser. The window paints and takes
// input between the steps. Where the engine would refuse to start or the
// module cannot be loaded, `ready` runs all the same (MakeModuleBrowser then
// says why). Nothing runs once `context` is gone.
void PrepareModuleBrowser(QObject* context, std::function<void()> ready, const QString& module = kBrowserModule);

// Whether the one who runs the program turned Chromium's sandbox off
// (QTWEBENGINE_DISABLE_SANDBOX, or --no-sandbox in QTWEBENGINE_CHROMIUM_FLAGS).
bool EngineSandboxOff();

// The Chromium flags the engine starts with (QTWEBENGINE_CHROMIUM_FLAGS):
// those given, and where the sandbox is off, --no-zygote. The zygote
// processes serve the sandbox; without it they only cost the window's
// thread their forks and the copy-on-write faults after them while the
// engine starts (about half of its start).
QString EngineStartFlags();

// Readies the web engine before the application object is made: it starts
// with EngineStartFlags. Chromium's sandbox stays on unless its user turned
// it off. The OpenGL contexts the engine wants shared are made only when a
// browser is first readied or made (PrepareModuleBrowser, MakeModuleBrowser),
// so that a start without the browser loads no OpenGL driver.
void PrepareWebEngine();
