#pragma once
// What the network module (kelvo_network.so, NetworkModule.cpp) offers the
// program: HTTP GETs on Qt Network. The program does not link Qt Network (its
// libraries and their Kerberos, proxy and resolver chain would be loaded at
// every start): TSingleGet loads the module the first time it fetches.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QtPlugin>

#include <functional>
#include <memory>

// How a GET ended.
struct THttpAnswer {
    int status = 0;          // the HTTP status (0 when no answer came)
    QByteArray body;         // the answer read
    QString error;           // why there is no whole answer; "" when there is one (whatever its status)
    bool oversized = false;  // stopped because the answer grew past the size cap
};

// One GET at a time, answered in the event loop. Starting another or dropping
// it leaves the last one unheard; so does the fetch's end.
class THttpFetch {
public:
    // Bytes received so far; false stops the request (it then ends with an error).
    using Progress = std::function<bool(qint64 received)>;
    using Finished = std::function<void(const THttpAnswer& answer)>;

    struct TRequest {
        QUrl address;
        int timeoutMs = 30000;        // no whole answer after it ends the request with an error
        bool followRedirects = true;  // false: a redirect ends the request with the redirect's own status
        qint64 largest = 0;           // an answer that says or grows larger is not read
    };

    virtual ~THttpFetch() = default;
    virtual void Get(const TRequest& request, Progress progress, Finished finished) = 0;
    virtual void Drop() = 0;
    virtual bool Pending() const = 0;
};

class THttpFetchModule {
public:
    virtual ~THttpFetchModule() = default;
    virtual std::unique_ptr<THttpFetch> MakeFetch() = 0;
};

#define KELVO_HTTP_FETCH_MODULE_IID "org.kelvo.desktop.HttpFetchModule/1"
Q_DECLARE_INTERFACE(THttpFetchModule, KELVO_HTTP_FETCH_MODULE_IID)

// The network module's name (its file: kelvo_network.so in the modules folder).
inline constexpr const char* kHttpFetchModule = "kelvo_network";
