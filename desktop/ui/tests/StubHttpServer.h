#pragma once
// A small HTTP server on the loopback for tests: it records the path of every
// request and answers each with the status and body it was given, or not at
// all while silent. With TLS it serves https under the test certificate of
// tests/data, which a TrustStubCertificate makes the program trust.

#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace stub_tls {

inline QByteArray DataFile(const char* name)
{
    QFile file(QString(KELVO_TEST_DATA) + "/" + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The self-signed certificate of 127.0.0.1 that the stub server shows.
inline QSslCertificate Certificate() { return QSslCertificate(DataFile("stub-tls.crt"), QSsl::Pem); }

}  // namespace stub_tls

// For its lifetime, https connections of the process trust the stub server's certificate.
class TrustStubCertificate {
public:
    TrustStubCertificate() : previous_(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration trusting = previous_;
        trusting.addCaCertificate(stub_tls::Certificate());
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~TrustStubCertificate() { QSslConfiguration::setDefaultConfiguration(previous_); }

private:
    QSslConfiguration previous_;
};

class StubHttpServer : public QObject {
public:
    enum class Transport { Plain, Tls };

    explicit StubHttpServer(Transport transport = Transport::Plain) : tls_(transport == Transport::Tls)
    {
        if (tls_) {
            auto server = std::make_unique<QSslServer>();
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            config.setLocalCertificate(stub_tls::Certificate());
            config.setPrivateKey(QSslKey(stub_tls::DataFile("stub-tls.key"), QSsl::Ec, QSsl::Pem));
            config.setPeerVerifyMode(QSslSocket::VerifyNone);
            server->setSslConfiguration(config);
            server_ = std::move(server);
        } else {
            server_ = std::make_unique<QTcpServer>();
        }
        listening_ = server_->listen(QHostAddress::LocalHost, 0);
        // An encrypted connection is pending only once its handshake is done.
        const auto taken = [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection()) {
                ++connections;
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
                if (socket->bytesAvailable() > 0)
                    Read(socket);
            }
        };
        if (tls_)
            QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, taken);
        else
            QObject::connect(server_.get(), &QTcpServer::newConnection, this, taken);
    }

    bool Listening() const { return listening_; }
    // "http://127.0.0.1:<port>" ("https" with TLS).
    std::string Address() const { return Address(tls_ ? "https" : "http"); }
    std::string Address(const char* scheme) const
    {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(server_->serverPort());
    }
    void Answer(int status, std::string body)
    {
        status_ = status;
        body_ = std::move(body);
    }
    // A header line sent with every answer from now on ("Location: /x").
    void AddHeader(const std::string& line) { headers_ += QByteArray::fromStdString(line) + "\r\n"; }
    // Answers say nothing of their length: the body ends where the connection does.
    void OmitLength() { withLength_ = false; }
    // Requests are taken and never answered.
    void BeSilent() { silent_ = true; }
    // No more connections: the port refuses them.
    void Stop() { server_->close(); }

    std::vector<std::string> paths;  // the path of each request with its query
    int connections = 0;

private:
    void Read(QTcpSocket* socket)
    {
        QByteArray& request = pending_[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> first = request.left(request.indexOf("\r\n")).split(' ');
        paths.push_back(first.size() > 1 ? first[1].toStdString() : std::string());
        if (silent_)
            return;
        const QByteArray length =
            withLength_ ? "Content-Length: " + QByteArray::number(body_.size()) + "\r\n" : QByteArray();
        const QByteArray reply = "HTTP/1.1 " + QByteArray::number(status_) + " Stub\r\nContent-Type: text/plain\r\n" +
                                 headers_ + length + "Connection: close\r\n\r\n" + QByteArray::fromStdString(body_);
        socket->write(reply);
        socket->disconnectFromHost();
    }

    bool tls_ = false;
    std::unique_ptr<QTcpServer> server_;
    bool listening_ = false;
    int status_ = 200;
    std::string body_;
    QByteArray headers_;
    bool withLength_ = true;
    bool silent_ = false;
    std::map<QTcpSocket*, QByteArray> pending_;
};
