/*
 * Wraps a DDE server as a Qt object. It names the service after the program file and registers the
 * conversation on Start. HoldRequests hands out shared holds; releasing one emits RequestsReleased
 * once no hold remains. During user waits the server may serve requests, unless
 * ServesDuringUserWait returns false.
 */
#include "desktop/ui/KelvoServer.h"

#include <QCoreApplication>
#include <QPointer>

#include "platform/paths/Paths.h"

std::string KelvoServiceName(const std::string& programFile)
{
    const std::string name = platform::paths::FileName(programFile);
    // For "Kelvo.app.exe", find gives 5 and the result is "Kelvo". With no dot, find gives npos
    // and the whole name is kept.
    return name.substr(0, name.find('.'));
}

TKelvoServer::TKelvoServer(QObject* parent, std::string service)
    : QObject(parent),
      server_(service.empty() ? KelvoServiceName(QCoreApplication::applicationFilePath().toStdString())
                              : std::move(service))
{
    setObjectName("KelvoServerComponent");
    platform::vcl::AddUserWaitListener(this);
}

TKelvoServer::~TKelvoServer() { platform::vcl::RemoveUserWaitListener(this); }

// An unset ServesDuringUserWait counts as yes.
void TKelvoServer::UserWaitBegins() { server_.BeginUserWait(!ServesDuringUserWait || ServesDuringUserWait()); }

void TKelvoServer::UserWaitEnds()
{
    server_.EndUserWait();
    // The box may have been the last thing that held the requests.
    if (!RequestsHeld())
        emit RequestsReleased();
}

bool TKelvoServer::Start(std::string* error) { return server_.Register(KelvoServer, error); }

std::shared_ptr<void> TKelvoServer::HoldRequests()
{
    using Hold = platform::dde::DdeServer::Hold;
    // The QPointer lets a hold outlive this object: the deleter still frees the hold but skips the
    // signal.
    return std::shared_ptr<void>(new Hold(server_), [self = QPointer<TKelvoServer>(this)](void* hold) {
        delete static_cast<Hold*>(hold);
        if (self && !self->RequestsHeld())
            emit self->RequestsReleased();
    });
}
