#pragma once
// TSingleGet: one HTTP GET at a time, answered in the event loop (the window
// never waits). Starting another or dropping it leaves the last one unheard;
// the object's end drops it too. No answer is read past kLargestAnswer.
//
// The GETs are made by the network module (HttpFetch.h), loaded the first
// time one starts; where it cannot be loaded the user is told why, and the
// request ends at once with that error.

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

#include "desktop/ui/HttpFetch.h"

class TSingleGet : public QObject {
    Q_OBJECT
public:
    // The largest answer read: a request whose answer grows past it is
    // stopped and ends with an error, whoever asked.
    static constexpr qint64 kLargestAnswer = 16 * 1024 * 1024;

    using Progress = THttpFetch::Progress;
    using Finished = THttpFetch::Finished;

    // `module`: the network module's name, another only where a test asks.
    explicit TSingleGet(QObject* parent = nullptr, QString module = kHttpFetchModule);
    ~TSingleGet() override;

    // How the requests started from now on meet a redirect: followed unless
    // told otherwise (a redirect not followed ends the request with the
    // redirect's own status).
    void SetFollowRedirects(bool follow) { followRedirects_ = follow; }

    // A request that has no whole answer after `timeoutMs` ends with an error.
    void Start(const QUrl& address, int timeoutMs, Progress progress, Finished finished);
    void Drop();
    bool Pending() const { return fetch_ && fetch_->Pending(); }

    // Why the request that has ended has no whole answer to read; "" when it
    // has one (whatever its HTTP status).
    static QString Failure(const THttpAnswer& answer);

private:
    QString module_;
    std::unique_ptr<THttpFetch> fetch_;
    bool followRedirects_ = true;
};
