// The network module: HTTP GETs with Qt Network's access manager, never from
// the cache, with a size cap and a transfer timeout.
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>

#include "desktop/ui/HttpFetch.h"

namespace {

// Runs one GET at a time. reply_ marks the current reply, and each handler compares its own reply
// against it, so a reply that has been replaced reports nothing.
class TQtHttpFetch : public QObject, public THttpFetch {
public:
    // Dropping the pending reply disconnects it from this object, so none of its handlers can run
    // after destruction.
    ~TQtHttpFetch() override { Drop(); }

    void Get(const TRequest& request, Progress progress, Finished finished) override
    {
        // A new request first aborts and disconnects any pending one, whose finished handler
        // therefore never fires.
        Drop();
        oversized_ = false;
        QNetworkRequest get(request.address);
        get.setTransferTimeout(request.timeoutMs);
        get.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        // With followRedirects, only redirects that are no less safe are followed. Without it, the
        // redirect response itself is the answer.
        get.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         request.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                 : QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply* reply = network_.get(get);
        reply_ = reply;
        const qint64 largest = request.largest;
        // A largest of 0 or less means no cap. For example, with largest 1000, a response
        // announcing a total of 5000 is aborted at its first progress signal.
        connect(reply, &QNetworkReply::downloadProgress, this,
                [this, reply, largest, progress](qint64 received, qint64 total) {
                    // An answer that says it is too large is not read at all.
                    if (largest > 0 && (received > largest || total > largest)) {
                        // A stale reply must not mark the current request as oversized.
                        if (reply == reply_)
                            oversized_ = true;
                        reply->abort();
                        return;
                    }
                    // The progress callback cancels the transfer by returning false.
                    if (progress && !progress(received))
                        reply->abort();
                });
        connect(reply, &QNetworkReply::finished, this, [this, reply, finished] {
            // Every reply is scheduled for deletion here, stale ones included.
            reply->deleteLater();
            if (reply != reply_)
                return;
            reply_ = nullptr;
            THttpAnswer answer;
            answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // An oversized answer carries no body. Its abort also leaves an error string.
            answer.oversized = oversized_;
            if (!oversized_)
                answer.body = reply->readAll();
            if (reply->error() != QNetworkReply::NoError)
                answer.error = reply->errorString();
            if (finished)
                finished(answer);
        });
    }

    void Drop() override
    {
        if (!reply_)
            return;
        QNetworkReply* reply = reply_;
        reply_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }

    // Becomes true at Get and false again at finished or Drop.
    bool Pending() const override { return reply_ != nullptr; }

private:
    QNetworkAccessManager network_;
    // QPointer goes null by itself if the reply is deleted elsewhere.
    QPointer<QNetworkReply> reply_;
    bool oversized_ = false;  // the last request was stopped at its size cap
};

}  // namespace

// Plugin entry point that hands out a new, independent fetcher on each call.
class TNetworkModule : public QObject, public THttpFetchModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KELVO_HTTP_FETCH_MODULE_IID)
    Q_INTERFACES(THttpFetchModule)
public:
    std::unique_ptr<THttpFetch> MakeFetch() override { return std::make_unique<TQtHttpFetch>(); }
};

#include "NetworkModule.moc"
