#pragma once
// The updater's one transfer channel: a QNetworkAccessManager that keeps no cache and no cookies and answers
// no request for credentials, fetching over https only (tests may allow plain http to 127.0.0.1), with a
// 20 s time-out for a transfer that goes silent, a deadline for the whole transfer (so an answer that
// trickles in cannot hold a check open) and a cap on every body.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QNetworkReply;
class QFile;

namespace rumo::app {

struct Transfer {
    std::optional<std::string> error; // the transfer failed before an answer: the platform's words, or ours
    int status = 0;                   // the HTTP status of the answer, 0 when it carried none
    QByteArray body;                  // fetch only, and only for status 200
};

// How long one transfer may take in all: `least`, or, when `bytesPerSecond` is set, as long as the body
// takes at that pace (its announced size, else its cap), whichever is longer.
struct TransferDeadline {
    std::chrono::milliseconds least;
    std::int64_t bytesPerSecond = 0;
};

class UpdateNetwork {
public:
    // Where an address is really fetched from: itself, or for tests the same path on a local server.
    using Route = std::function<QUrl(const QUrl&)>;

    static constexpr int transferTimeoutMs = 20'000;

    UpdateNetwork(Route route, bool allowLoopbackHttp);
    ~UpdateNetwork();
    UpdateNetwork(const UpdateNetwork&) = delete;
    UpdateNetwork& operator=(const UpdateNetwork&) = delete;

    // GET with `accept` as the Accept header; a body past `limit` bytes ends the transfer with an error.
    // `done` runs on the main thread unless `context` is destroyed first.
    // A transfer past its deadline ends with an error.
    void fetch(const QUrl& address, const QByteArray& accept, std::int64_t limit, TransferDeadline deadline,
               QObject* context, std::function<void(Transfer)> done);
    // GET into `file` (open for writing); only a 200 answer's body is written.
    void download(const QUrl& address, QFile* file, std::int64_t limit, TransferDeadline deadline,
                  QObject* context, std::function<void(Transfer)> done);

    // Whether the address may be fetched: https, or http to 127.0.0.1 when allowed.
    bool permitted(const QUrl& address) const;

private:
    QNetworkAccessManager& manager();
    void start(const QUrl& address, const QByteArray& accept, std::int64_t limit, TransferDeadline deadline,
               QFile* file, QObject* context, std::function<void(Transfer)> done);

    Route route_;
    bool allowLoopbackHttp_;
    std::unique_ptr<QNetworkAccessManager> manager_; // made on first use
};

} // namespace rumo::app
