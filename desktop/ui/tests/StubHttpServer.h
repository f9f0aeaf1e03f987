#pragma once
// A small HTTP server on the loopback for tests: it records the path of every
// request and answers each with the status and body it was given, or not at
// all while silent.

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <map>
#include <string>
#include <vector>

class StubHttpServer : public QObject {
public:
    StubHttpServer()
    {
        listening_ = server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++connections;
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
            }
        });
    }

    bool Listening() const { return listening_; }
    // "http://127.0.0.1:<port>".
    std::string Address(const char* scheme = "http") const
    {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(server_.serverPort());
    }
    void Answer(int status, std::string body)
    {
        status_ = status;
        body_ = std::move(body);
    }
    // Requests are taken and never answered.
    void BeSilent() { silent_ = true; }
    // No more connections: the port refuses them.
    void Stop() { server_.close(); }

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
        const QByteArray reply = "HTTP/1.1 " + QByteArray::number(status_) + " Stub\r\nContent-Type: text/plain\r\n" +
                                 "Content-Length: " + QByteArray::number(body_.size()) +
                                 "\r\nConnection: close\r\n\r\n" + QByteArray::fromStdString(body_);
        socket->write(reply);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    bool listening_ = false;
    int status_ = 200;
    std::string body_;
    bool silent_ = false;
    std::map<QTcpSocket*, QByteArray> pending_;
};
