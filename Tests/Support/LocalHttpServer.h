#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: answers GET requests from a table of paths, one request
// per connection, records what was asked (and with which Accept header), and can hold its answers back
// until the test lets them go, or trickle a body in slowly. Qt suites only; it runs on the test's event loop.

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <map>
#include <string>
#include <vector>

namespace rumo::test {

class LocalHttpServer {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        std::map<std::string, std::string> headers; // e.g. Location for a redirect
        // When set, the body goes out `trickleBytes` at a time, one piece every `trickleMs`.
        int trickleMs = 0;
        qsizetype trickleBytes = 1;
    };
    struct Request {
        std::string path;
        std::string accept;
    };

    LocalHttpServer() {
        // Port 0 lets the system pick a free port, so servers in tests running side by side don't
        // collide; origin() reports the chosen one.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            // One newConnection signal may stand for several waiting connections, so the queue is
            // drained.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    // "http://127.0.0.1:PORT"
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }

    void answer(const std::string& path, Answer answer) { answers_[path] = std::move(answer); }
    void answer(const std::string& path, int status, QByteArray body) {
        answers_[path] = Answer{status, std::move(body), {}};
    }

    // While held, requests are read and recorded but answered only by release().
    void hold() { holding_ = true; }
    void release() {
        holding_ = false;
        // The list is moved out first, so the loop walks one that no later request can grow.
        auto waiting = std::move(waiting_);
        waiting_.clear();
        for (auto& [socket, path] : waiting) {
            // The pointer is null once a client has hung up and its socket was deleted; that
            // request stays in requests() but gets no answer.
            if (socket) {
                respond(socket, path);
            }
        }
    }

    const std::vector<Request>& requests() const { return requests_; }
    // Paths must match exactly, query included: a request for "/a?x=1" does not count towards
    // "/a".
    std::size_t count(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& request : requests_) {
            n += request.path == path ? 1 : 0;
        }
        return n;
    }

private:
    void read(QTcpSocket* socket) {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        qsizetype end = buffer.indexOf("\r\n\r\n");
        // Headers may arrive in pieces; what came so far stays in buffers_ for the next readyRead.
        if (end < 0) {
            return;
        }
        QList<QByteArray> lines = buffer.left(end).split('\n');
        // This ends the life of what `buffer` refers to, so it must not be used below; `lines`
        // holds its own copies.
        buffers_.remove(socket);
        // "GET /a HTTP/1.1" splits into three parts and part 1, "/a", is the path; value() gives
        // an empty path when there is no such part.
        QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        Request request{first.value(1).toStdString(), {}};
        for (const QByteArray& line : lines) {
            if (line.toLower().startsWith("accept:")) {
                // 7 is the length of "accept:". The name matches in any case, while the value
                // keeps its own.
                request.accept = line.mid(7).trimmed().toStdString();
            }
        }
        requests_.push_back(request);
        if (holding_) {
            waiting_.emplace_back(QPointer<QTcpSocket>(socket), request.path);
        } else {
            respond(socket, request.path);
        }
    }

    void respond(QTcpSocket* socket, const std::string& path) {
        auto found = answers_.find(path);
        Answer answer = found != answers_.end() ? found->second : Answer{404, "not here", {}};
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) +
                          " Answer\r\nContent-Length: " + QByteArray::number(answer.body.size()) +
                          "\r\nConnection: close\r\n";
        for (const auto& [name, value] : answer.headers) {
            head += QByteArray::fromStdString(name + ": " + value + "\r\n");
        }
        if (answer.trickleMs <= 0) {
            socket->write(head + "\r\n" + answer.body);
            socket->disconnectFromHost();
            return;
        }
        socket->write(head + "\r\n");
        auto* pace = new QTimer(socket); // goes with the socket when the client gives up
        QObject::connect(pace, &QTimer::timeout, socket,
                         [socket, pace, answer, sent = qsizetype(0)]() mutable {
                             socket->write(answer.body.mid(sent, answer.trickleBytes));
                             sent += answer.trickleBytes;
                             if (sent >= answer.body.size()) {
                                 pace->stop();
                                 socket->disconnectFromHost();
                             }
                         });
        pace->start(answer.trickleMs);
    }

    QTcpServer server_;
    std::map<std::string, Answer> answers_;
    std::vector<Request> requests_;
    QMap<QTcpSocket*, QByteArray> buffers_;
    bool holding_ = false;
    std::vector<std::pair<QPointer<QTcpSocket>, std::string>> waiting_;
};

} // namespace rumo::test
