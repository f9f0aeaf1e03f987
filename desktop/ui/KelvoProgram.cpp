#include "desktop/ui/KelvoProgram.h"

#include <QPointer>
#include <QSocketNotifier>

#include <csignal>
#include <memory>

#include <sys/socket.h>
#include <unistd.h>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/ActivityLogForm.h"
#include "desktop/ui/Dependants.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/ProgramLook.h"
#include "desktop/ui/SettingsForm.h"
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
#include "platform/vcl/ScriptedDialogs.h"

namespace {

int signalPipe[2] = {-1, -1};

void OnTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT close the main window as Exit does, so that its close
// handler saves; the signal only wakes the event loop, which does the rest.
void CloseMainWindowOnSignals(QObject* owner, TMainForm* mainForm)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, mainForm, [mainForm] {
        char byte;
        [[maybe_unused]] const auto got = ::read(signalPipe[0], &byte, 1);
        mainForm->close();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

}  // namespace

int RunKelvo(int argc, char** argv, TBrowserMaker browser)
{
    // The application, with the dialog service and the program starter.
    platform::vcl::Application app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    ApplyProgramLook(app);
    platform::vcl::QtDialogs qtDialogs;
    auto scripted = platform::vcl::ScriptedDialogs::FromEnvironment();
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
    auto mainForm = std::make_unique<TMainForm>(desk, splash);
    mainForm->IOPage->SetBrowserMaker(std::move(browser));
    auto settingsForm = std::make_unique<TSettingsForm>(mainForm.get());
    mainForm->SettingsForm = settingsForm.get();
    auto activityLog = std::make_unique<TActivityLog>(mainForm.get());
    mainForm->ActivityLog = activityLog.get();
    ClearActivityLog(desk);
    mainForm->CabinetsPage->Dependants = new TDependants(mainForm.get());
    auto viewTiles = std::make_unique<Tview_tiles>(desk, mainForm.get());
    mainForm->view_tiles = viewTiles.get();
    viewTiles->TileViews = &mainForm->OwnViews();
    // Made with the other forms and never shown.
    auto testForm = std::make_unique<TTestForm>();

    CloseMainWindowOnSignals(&app, mainForm.get());
    // A test that started the program may drive it (only when the environment asks).
    auto testControl = TTestControl::FromEnvironment(*mainForm);

    // The message loop; the main window's show handler runs from it. A
    // start-up that failed ends the loop without saving over good settings.
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
    mainForm->show();
    int result = app.exec();
    if ((mainForm->StartupFailed() || mainForm->SaveFailed()) && result == 0)
        result = 1;
    testControl.reset();
    mainForm->FormDestroy();

    mainForm->view_tiles = nullptr;
    viewTiles.reset();
    mainForm->ActivityLog = nullptr;
    activityLog.reset();
    mainForm->SettingsForm = nullptr;
    settingsForm.reset();
    mainForm.reset();
    delete splash;
    platform::vcl::SetDialogs(nullptr);
    platform::shell::SetStarter(nullptr);
    return result;
}
