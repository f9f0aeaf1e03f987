#pragma once
// TSingleGet: one HTTP GET at a time, answered in the event loop (the window
// never waits). Starting another or dropping it leaves the last one unheard;
// the object's end drops it too.

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>


class TSingleGet : public QObject {
    Q_OBJECT
public:
    // Bytes received so far; false stops the request (it then ends with an error).
    using Progress = std::function<bool(qint64 received)>;
    // The request has ended, with its answer or an error.
    using Finished = std::function<void(QNetworkReply& reply)>;

    explicit TSingleGet(QObject* parent = nullptr);
    ~TSingleGet() override;

    // A request that has no whole answer after `timeoutMs` ends with an error.
    void Start(const QUrl& address, int timeoutMs, Progress progress, Finished finished);
    void Drop();
    bool Pending() const { return reply_ != nullptr; }

private:
    QNetworkAccessManager network_;
    QPointer<QNetworkReply> reply_;
};
