#include "desktop/ui/KelvoProgram.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <memory>

#include <dlfcn.h>
#include <sys/socket.h>
#include <unistd.h>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/OversizeLog.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/ActivityLogForm.h"
#include "desktop/ui/views/Dependants.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/ProgramLook.h"
#include "desktop/ui/SplashForm.h"
#include "desktop/ui/TestControl.h"
#include "desktop/ui/TestForm.h"
#include "desktop/ui/ViewTiles.h"
#include "desktop/ui/views/IOPage.h"
#include "platform/db/Session.h"
#include "platform/shell/QtStarter.h"
#include "platform/shell/Starter.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/QtDialogs.h"
#include "platform/vcl/WindowFit.h"
#include "platform/vcl/ScriptedDialogs.h"

namespace {

int signalPipe[2] = {-1, -1};

void OnTerminationSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

// SIGTERM and SIGINT close the main window as Exit does, so that its close
// handler saves, and then end the program, whatever runs when the signal
// comes. The signal handler only writes to a pipe that wakes the event loop
// (any loop, a nested one too); the rest runs on the main thread:
// - a message box or dialog that is open is dismissed, as its Escape would,
//   so that the code waiting on it goes on;
// - the main window is closed; while the start-up runs or a close is already
//   under way it refuses, and the close is tried again until it is done;
// - once closed, the program ends even when other windows (a notice left
//   open) would have kept it running.
// Signals that come before the main window exists are kept until it does.
class TerminationOnSignals : public QObject {
public:
    TerminationOnSignals()
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
            return;
        struct sigaction action {};
        action.sa_handler = OnTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGINT, &action, nullptr);
    }
    ~TerminationOnSignals() override { Stop(); }
    TerminationOnSignals(const TerminationOnSignals&) = delete;
    TerminationOnSignals& operator=(const TerminationOnSignals&) = delete;

    // Once the application exists: the pipe's reader on its event loop.
    void Listen()
    {
        retry_ = std::make_unique<QTimer>();
        retry_->setSingleShot(true);
        retry_->setInterval(100);
        connect(retry_.get(), &QTimer::timeout, this, [this] { Close(); });
        if (signalPipe[0] < 0)
            return;
        notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
            char bytes[64];
            while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
            }
            requested_ = true;
            Close();
        });
    }

    // The main window, shown; a signal that came before it is acted on now.
    void SetMainForm(TMainForm* mainForm)
    {
        mainForm_ = mainForm;
        if (requested_ && retry_)
            retry_->start(0);
    }
    // Once the message loop has ended: a signal from now on ends the process
    // at once, as nothing is left to save.
    void Stop()
    {
        signal(SIGTERM, SIG_DFL);
        signal(SIGINT, SIG_DFL);
        mainForm_ = nullptr;
        notifier_.reset();
        retry_.reset();
    }

private:
    void Close()
    {
        if (!requested_ || !mainForm_)
            return;
        // Menus and boxes first: each goes as its Escape key would take it
        // away, and the close comes on the next turn, once the code that
        // waited on them has gone on.
        bool dismissed = false;
        while (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            dismissed = true;
            if (QApplication::activePopupWidget() == popup)
                break;
        }
        while (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
            dismissed = true;
            if (QApplication::activeModalWidget() == modal)
                break;
        }
        if (!dismissed && mainForm_->close()) {
            QCoreApplication::quit();
            return;
        }
        // A box was dismissed, the start-up is still running, or a close
        // already under way has not ended: tried again shortly.
        if (retry_)
            retry_->start();
    }

    std::unique_ptr<QSocketNotifier> notifier_;
    QPointer<TMainForm> mainForm_;
    std::unique_ptr<QTimer> retry_;
    bool requested_ = false;
};

// Whether the end of the process must go through Qt's own teardown: while the
// program owns the clipboard or the selection, the teardown hands their data
// to the desktop's clipboard manager, so a copy outlives the program; and
// once the web engine is loaded, its teardown writes the browser profile's
// cookies and caches to disk.
bool NeedsQtTeardown()
{
    if (const QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard && (clipboard->ownsClipboard() || clipboard->ownsSelection()))
        return true;
    if (void* engine = ::dlopen("libQt6WebEngineCore.so.6", RTLD_LAZY | RTLD_NOLOAD)) {
        ::dlclose(engine);
        return true;
    }
    return false;
}

// The program from its splash window to the end of its forms, its store and
// its dialog service; `app` outlives all of it.
int RunProgram(platform::vcl::Application& app, TerminationOnSignals& termination, TBrowserMaker browser,
               TBrowserPreparer prepareBrowser)
{
    platform::vcl::QtDialogs qtDialogs;
    auto scripted = platform::vcl::ScriptedDialogs::FromEnvironment();
    if (scripted)
        scripted->SetShownBy(&qtDialogs);
    platform::vcl::SetDialogs(scripted ? static_cast<platform::vcl::DialogService*>(scripted.get()) : &qtDialogs);
    platform::shell::QtStarter starter;
    platform::shell::SetStarter(&starter);

    // The splash window, drawn before the long work.
    QPointer<TSplashForm> splash = new TSplashForm;
    splash->show();
    splash->repaint();
    app.processEvents();

    // The application title.
    platform::vcl::Application::SetTitle("Kelvo Desktop");

    // The program's context, with its data module (whose tables the main
    // window's show handler opens), then the forms in their fixed order.
    platform::db::TSession session;
    TDesktop desk(session);
    const TOversizeFilesLogged oversizeLogged(desk);
    auto mainForm = std::make_unique<TMainForm>(desk, splash);
    mainForm->ViewSet().IO().SetBrowserMaker(std::move(browser));
    mainForm->ViewSet().IO().SetBrowserPreparer(std::move(prepareBrowser));
    auto activityLog = std::make_unique<TActivityLog>(mainForm.get());
    mainForm->SetActivityLog(activityLog.get());
    ClearActivityLog(desk);
    mainForm->ViewSet().SetCabinetDependants(new TDependants(mainForm.get()));
    auto viewTiles = std::make_unique<Tview_tiles>(desk, mainForm->ViewSet().Trees(), mainForm.get());
    mainForm->SetViewTiles(viewTiles.get());
    viewTiles->TileViews = &mainForm->OwnViews();
    // Made with the other forms and never shown.
    auto testForm = std::make_unique<TTestForm>();

    // A test that started the program may drive it (only when the environment asks).
    auto testControl = TTestControl::FromEnvironment(*mainForm);

    // The message loop; the main window's show handler runs from it. A
    // start-up that failed ends the loop without saving over good settings.
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
    QObject::connect(mainForm.get(), &TMainForm::Ready, &app,
                     [] { QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount()); });
    mainForm->show();
    termination.SetMainForm(mainForm.get());
    int result = app.exec();
    termination.Stop();
    mainForm->WithdrawReadyFile();
    if ((mainForm->StartupFailed() || mainForm->SaveFailed()) && result == 0)
        result = 1;
    testControl.reset();
    mainForm->FormDestroy();

    mainForm->SetViewTiles(nullptr);
    viewTiles.reset();
    mainForm->SetActivityLog(nullptr);
    activityLog.reset();
    mainForm.reset();
    delete splash;
    platform::vcl::SetDialogs(nullptr);
    platform::shell::SetStarter(nullptr);
    return result;
}

}  // namespace

int RunKelvo(int argc, char** argv, TBrowserMaker browser, TBrowserPreparer prepareBrowser)
{
    // A termination signal from the first moment on is kept to close the program as Exit does.
    TerminationOnSignals termination;
    // The application, with the dialog service and the program starter.
    auto app = std::make_unique<platform::vcl::Application>(argc, argv);
    // Every window and dialog of the program opens on the screen.
    platform::vcl::KeepWindowsOnScreen();
    // Qt's raster painter shares large fills out to the global thread pool,
    // starting up to a thread per core for them. Starting those threads costs
    // the first paints of the splash and main windows more than the sharing
    // saves, so the pool keeps one thread until the window is ready.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    termination.Listen();
    app->setQuitOnLastWindowClosed(false);
    ApplyProgramLook(*app);
    const int result = RunProgram(*app, termination, std::move(browser), std::move(prepareBrowser));
    // Everything is saved and closed by now: the store, its lock files, the
    // link server's sockets, the activity log. What is left, Qt's teardown
    // and the libraries' unloading, writes nothing of the program's and
    // costs a few tenths of a second in which a user who starts the program
    // again at once would still find this process, so the process ends
    // without it; only the teardown that has data of its own to hand on runs.
    if (NeedsQtTeardown())
        app.reset();
    std::fflush(nullptr);
    std::_Exit(result);
}
