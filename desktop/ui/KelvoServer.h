#pragma once
// TKelvoServer: the desktop program's DDE server as other programs reach it:
// service = the program's file name up to its first "." ("Kelvo"), the
// conversation `KelvoServer` (the topic) with its item `Kelvo`, which holds no
// data. Only clients of this user are served (the DDE layer refuses others);
// requests are handled one at a time in arrival order, and wait while a hold
// is in force (start-up, an intake that lets events run). While the program
// waits for the user at a box, requests are served meanwhile, whatever
// request or hold the box lies in, unless ServesDuringUserWait says no.

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dde/DdeServer.h"
#include "platform/dde/DdeServerConv.h"
#include "platform/vcl/Dialogs.h"

// The service name of a program file: its name up to the first ".".
std::string KelvoServiceName(const std::string& programFile);

class TKelvoServer : public QObject, private platform::vcl::UserWaitListener {
    Q_OBJECT
    // Declared first: the conversation below unregisters from it when it goes.
    platform::dde::DdeServer server_;

public:
    // `service` defaults to the running program's KelvoServiceName.
    explicit TKelvoServer(QObject* parent = nullptr, std::string service = {});
    ~TKelvoServer() override;

    // Offers the conversation; false, with `error` set, when its socket cannot be made.
    bool Start(std::string* error = nullptr);

    // Requests wait while the returned object lives (holds may nest).
    std::shared_ptr<void> HoldRequests();
    // True while any hold is in force.
    bool RequestsHeld() const { return server_.Held(); }

    // Whether requests may be served while the user is waited for now; none: always.
    std::function<bool()> ServesDuringUserWait;

    const std::string& Service() const { return server_.Service(); }
    platform::dde::DdeServer& Server() { return server_; }

    platform::dde::DdeServerConv KelvoServer{"KelvoServer"};
    platform::dde::DdeServerItem Kelvo{"Kelvo", KelvoServer};

signals:
    // The last hold has ended: what waited for it may run now.
    void RequestsReleased();

private:
    void UserWaitBegins() override;
    void UserWaitEnds() override;
};
