#include "desktop/ui/webbrowser/BrowserLoader.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QLabel>
#include <QOpenGLContext>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <unistd.h>

#include "desktop/modules/Modules.h"
#include "desktop/ui/webbrowser/BrowserModule.h"
#include "desktop/ui/webbrowser/OpenGLRenderer.h"
#include "platform/memory/FileMappings.h"

TBrowserUnavailable::TBrowserUnavailable(const QString& why, QWidget* parent) : TEmbeddedBrowser(parent)
{
    setObjectName("BrowserUnavailable");
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(why, this);
    text->setObjectName("BrowserUnavailableText");
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text);
}

QT_BEGIN_NAMESPACE
// Qt's context that every OpenGL context of the program shares its textures
// with (Qt GUI exports it for Qt WebEngine, which passes the pages' textures
// from Chromium's contexts to the window's through it).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

bool EngineSandboxOff()
{
    return qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") ||
           qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").split(' ', Qt::SkipEmptyParts).contains("--no-sandbox");
}

QString EngineStartFlags()
{
    QString flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
    if (EngineSandboxOff() && !flags.split(' ', Qt::SkipEmptyParts).contains("--no-zygote"))
        flags = (flags.trimmed() + " --no-zygote").trimmed();
    return flags;
}

QString WebEngineRefusal()
{
    if (::getuid() != 0 && ::geteuid() != 0)
        return {};
    if (EngineSandboxOff())
        return {};
    return "The web browser is not started: this program runs as root, and Chromium, the engine of the "
           "embedded browser, refuses to run as root with its sandbox on. The sandbox stays on, because "
           "this Chromium gets no security updates.\n\n"
           "Start the program as an ordinary user to browse here. Where it must run as root, the one who "
           "starts it may set QTWEBENGINE_DISABLE_SANDBOX=1 to run the browser without its sandbox.";
}

void PrepareWebEngine()
{
    // The engine wants OpenGL contexts shared. Qt makes the context they
    // share with the application object only where none is set yet: one not
    // made stands in for it until a browser is first readied
    // (ShareOpenGLContexts), so that a start without the browser loads no
    // OpenGL driver (on a display without a graphics driver, loading Mesa's
    // software renderer took 110-140 ms of every start).
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (!QOpenGLContext::globalShareContext())
        qt_gl_set_global_share_context(new QOpenGLContext);
    if (const QString flags = EngineStartFlags(); flags != qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.toUtf8());
}

namespace {

// The pause between two steps of the browser's start, in which the window
// paints what changed and takes the input that came.
constexpr int kStepPauseMs = 15;
// Loads the module and enters what the engine's start would otherwise fault
// in page by page on the window's thread: the pages of the libraries the
// load mapped (touched only as their code first runs) go into the process's
// page tables here, and the picture-format plug-ins the engine asks for are
// loaded.
void LoadAndPrefault(const QString& module)
{
    using platform::memory::TFileMapping;
    const std::vector<TFileMapping> before = platform::memory::FileMappings();
    kelvo::modules::LoadModule(module);
    for (const TFileMapping& mapping : platform::memory::FileMappings())
        if (mapping.readable && std::find(before.begin(), before.end(), mapping) == before.end())
            platform::memory::MapAhead(mapping);
    QImageReader::supportedImageFormats();
}

// Makes the context that the web engine's OpenGL contexts and the window's
// share, in the stand-in's place (PrepareWebEngine), before the engine
// loads: the engine draws with OpenGL only where that context is made. On
// the calling thread where the platform allows OpenGL off the window's
// thread (it loads the OpenGL driver), else only on the window's thread;
// given to the window's thread, which ends it with the application. Where
// it cannot be made, the stand-in stays and the engine draws without OpenGL.
void ShareOpenGLContexts()
{
    static std::mutex mutex;
    static bool done = false;
    const std::lock_guard<std::mutex> lock(mutex);
    const bool windowsThread = QThread::currentThread() == qApp->thread();
    if (done || (!windowsThread && !QOpenGLContext::supportsThreadedOpenGL()))
        return;
    done = true;
    QOpenGLContext* standIn = QOpenGLContext::globalShareContext();
    if (!standIn || standIn->isValid())
        return;  // made by Qt or another part of the program
    auto* shared = new QOpenGLContext;
    shared->setFormat(QSurfaceFormat::defaultFormat());
    if (!shared->create()) {
        delete shared;
        return;
    }
    if (!windowsThread)
        shared->moveToThread(qApp->thread());
    qt_gl_set_global_share_context(shared);
    standIn->deleteLater();
    qAddPostRoutine([] {
        QOpenGLContext* shared = QOpenGLContext::globalShareContext();
        qt_gl_set_global_share_context(nullptr);
        delete shared;
    });
}

// Takes the module's next step of readying the browser of `context` (a view)
// in this turn, and the one after it in a later turn; `ready` runs in the
// turn after the last.
void ReadyInSteps(QObject* context, TBrowserModule* browsers, std::function<void()> ready)
{
    if (!browsers->ReadyNextStep(qobject_cast<QWidget*>(context))) {
        QTimer::singleShot(kStepPauseMs, context, std::move(ready));
        return;
    }
    QTimer::singleShot(kStepPauseMs, context, [context, browsers, ready = std::move(ready)]() mutable {
        ReadyInSteps(context, browsers, std::move(ready));
    });
}

}  // namespace

void PrepareModuleBrowser(QObject* context, std::function<void()> ready, const QString& module)
{
    if (!WebEngineRefusal().isEmpty()) {
        QTimer::singleShot(0, context, std::move(ready));
        return;
    }
    // The libraries load on a thread of their own (a module loads once per
    // run, on whichever thread asks first; the loader is thread-safe), which
    // also asks what draws OpenGL on the display.
    auto renderer = std::make_shared<TOpenGLRenderer>();
    QThread* loader = QThread::create([module, renderer, question = TOpenGLRendererQuestion()] {
        // Pages composed without OpenGL share no context with the engine.
        *renderer = question.Ask();
        if (!DrawsInSoftware(*renderer))
            ShareOpenGLContexts();
        LoadAndPrefault(module);
    });
    loader->setObjectName("BrowserModuleLoader");
    QObject::connect(loader, &QThread::finished, loader, &QObject::deleteLater);
    // A program that ends meanwhile lets the libraries finish loading first.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, loader, [loader] { loader->wait(); });
    QObject::connect(loader, &QThread::finished, context, [context, ready = std::move(ready), module, renderer] {
        // Loaded: the engine starts and the browser is readied in steps, one
        // a turn. Where OpenGL draws on the processor, the browser's pages are
        // composed without it (Chromium leaves its GPU unused there anyway).
        if (auto* browsers = kelvo::modules::LoadInterface<TBrowserModule>(module)) {
            // Otherwise the contexts are shared, here where the loader's
            // thread could not, or where the user chose OpenGL.
            const bool software = DrawsInSoftware(*renderer) && browsers->ComposeInSoftware();
            if (!software)
                ShareOpenGLContexts();
            ReadyInSteps(context, browsers, ready);
        } else {
            QTimer::singleShot(kStepPauseMs, context, ready);
        }
    });
    loader->start();
}

TEmbeddedBrowser* MakeModuleBrowser(QWidget* parent, const QString& module)
{
    // Chromium would end the whole program: the engine is not touched at all.
    if (const QString why = WebEngineRefusal(); !why.isEmpty())
        return new TBrowserUnavailable(why, parent);
    // Made here where no readying came first.
    ShareOpenGLContexts();
    QString file, error;
    auto* browsers = kelvo::modules::LoadInterface<TBrowserModule>(module, &file, &error);
    if (!browsers)
        return new TBrowserUnavailable("The web browser could not be loaded from its module " + file + ": " +
                                           error + "\n\nThe rest of the program works without it.",
                                       parent);
    return browsers->MakeBrowser(parent);
}
