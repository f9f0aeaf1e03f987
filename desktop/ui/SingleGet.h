#pragma once
// TSingleGet: one HTTP GET at a time, answered in the event loop (the window
// never waits). Starting another or dropping it leaves the last one unheard;
// the object's end drops it too. No answer is read past kLargestAnswer.

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>


class TSingleGet : public QObject {
    Q_OBJECT
public:
    // The largest answer read: a request whose answer grows past it is
    // stopped and ends with an error, whoever asked.
    static constexpr qint64 kLargestAnswer = 16 * 1024 * 1024;

    // Bytes received so far; false stops the request (it then ends with an error).
    using Progress = std::function<bool(qint64 received)>;
    // The request has ended, with its answer or an error.
    using Finished = std::function<void(QNetworkReply& reply)>;

    explicit TSingleGet(QObject* parent = nullptr);
    ~TSingleGet() override;

    // How the requests started from now on meet a redirect: followed unless
    // told otherwise (a redirect not followed ends the request with the
    // redirect's own status).
    void SetRedirectPolicy(QNetworkRequest::RedirectPolicy policy) { redirects_ = policy; }

    // A request that has no whole answer after `timeoutMs` ends with an error.
    void Start(const QUrl& address, int timeoutMs, Progress progress, Finished finished);
    void Drop();
    bool Pending() const { return reply_ != nullptr; }

    // Why the request that has just ended has no whole answer to read; ""
    // when it has one (whatever its HTTP status).
    QString Failure(const QNetworkReply& reply) const;

private:
    QNetworkAccessManager network_;
    QPointer<QNetworkReply> reply_;
    QNetworkRequest::RedirectPolicy redirects_ = QNetworkRequest::NoLessSafeRedirectPolicy;
    bool oversized_ = false;  // the last request was stopped at kLargestAnswer
};
