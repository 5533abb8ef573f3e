/*
 * Fetches an address into memory or into a file, with both public calls ending in one start(). A
 * transfer is driven by its reply's signals: the headers settle whether the body is wanted and how
 * long it may take, each chunk is counted against the limit, and the finished handler alone turns
 * the outcome into a Transfer. The handlers share one Progress, where a refusal leaves its reason
 * before it aborts the reply.
 */
#include "RumoApp/Update/UpdateNetwork.h"

#include "RumoApp/Update/SizeText.h"
#include "RumoApp/Update/UpdateReasons.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace rumo::app {

namespace {

// Cookies are neither kept nor sent.
class NoCookies final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

// What one transfer has gathered so far; lives as long as its reply.
struct Progress {
    // Null when the body is to be gathered in `body` instead.
    QFile* file = nullptr;
    std::int64_t limit = 0;
    std::int64_t received = 0;
    QByteArray body;
    std::optional<std::string> error;
    // Set when the status alone is the answer: later chunks are dropped, and no error is recorded.
    bool settled = false;
    std::chrono::milliseconds allowed{}; // for the whole transfer
};

// Zero stands for no HTTP answer at all, such as a failed connection; the finished handler then
// takes the reply's own error.
int statusOf(QNetworkReply* reply) {
    QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? status.toInt() : 0;
}

// The time the whole transfer may take once its body's size is known (`bytes`, none while it is not).
std::chrono::milliseconds allowed(const TransferDeadline& deadline, std::optional<std::int64_t> bytes) {
    // The size can only lengthen the time, never cut it below `least`. With a least of 60 s and
    // 100,000 bytes a second, 30,000,000 bytes get 300 s and 1,000,000 bytes still get 60 s. A
    // rate of zero or less turns the scaling off and keeps the division from being reached.
    if (deadline.bytesPerSecond <= 0 || !bytes) {
        return deadline.least;
    }
    return std::max(deadline.least, std::chrono::milliseconds(*bytes * 1000 / deadline.bytesPerSecond));
}

// Milliseconds as seconds, with a fraction only where there is one: 90500 gives "90.5 s", 60000
// gives "60 s".
std::string tookLonger(std::chrono::milliseconds allowed) {
    return std::string(UpdateReasons::tookLonger) +
           QString::number(static_cast<double>(allowed.count()) / 1000).toStdString() + " s";
}

} // namespace

UpdateNetwork::UpdateNetwork(Route route, bool allowLoopbackHttp)
    : route_(std::move(route))
    , allowLoopbackHttp_(allowLoopbackHttp) {}

UpdateNetwork::~UpdateNetwork() = default;

QNetworkAccessManager& UpdateNetwork::manager() {
    if (!manager_) {
        manager_ = std::make_unique<QNetworkAccessManager>();
        manager_->setCookieJar(new NoCookies(manager_.get()));
        // Redirects are checked one by one against the same rule as the first address.
        manager_->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
        manager_->setTransferTimeout(transferTimeoutMs);
    }
    return *manager_;
}

// Asked for the first address and again for each redirect. An address with a user name or password
// in it is refused even over https. The loopback exception compares the host as text, so
// "localhost" does not pass.
bool UpdateNetwork::permitted(const QUrl& address) const {
    if (!address.isValid() || !address.userInfo().isEmpty()) {
        return false;
    }
    if (address.scheme() == u"https") {
        return true;
    }
    return allowLoopbackHttp_ && address.scheme() == u"http" && address.host() == u"127.0.0.1";
}

void UpdateNetwork::fetch(const QUrl& address, const QByteArray& accept, std::int64_t limit,
                          TransferDeadline deadline, QObject* context, std::function<void(Transfer)> done) {
    start(address, accept, limit, deadline, nullptr, context, std::move(done));
}

void UpdateNetwork::download(const QUrl& address, QFile* file, std::int64_t limit, TransferDeadline deadline,
                             QObject* context, std::function<void(Transfer)> done) {
    start(address, {}, limit, deadline, file, context, std::move(done));
}

void UpdateNetwork::start(const QUrl& address, const QByteArray& accept, std::int64_t limit,
                          TransferDeadline deadline, QFile* file, QObject* context,
                          std::function<void(Transfer)> done) {
    // Only the first address goes through the route; redirects are followed as the server gives
    // them. The rule is applied to the routed address, while the message names the one asked for.
    QUrl target = route_ ? route_(address) : address;
    if (!permitted(target)) {
        Transfer refused;
        refused.error = "rumo fetches updates only over https, not from " + address.toString().toStdString();
        // Runs before start() returns, unlike the other outcomes, so a caller has to be ready for
        // `done` during its own call.
        done(std::move(refused));
        return;
    }
    QNetworkRequest request(target);
    if (!accept.isEmpty()) {
        request.setRawHeader("Accept", accept);
    }
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setMaximumRedirectsAllowed(10);
    request.setTransferTimeout(transferTimeoutMs);

    QNetworkReply* reply = manager().get(request);
    // Owned by the context, so a context that goes away takes its transfers with it.
    reply->setParent(context);
    // Shared by the handlers below and freed with the last of them, when the reply goes.
    auto progress = std::make_shared<Progress>();
    progress->file = file;
    progress->limit = limit;

    // The first reason wins. It has to be stored before abort(), because aborting finishes the
    // reply and the finished handler reads it.
    auto refuse = [reply, progress](std::string why) {
        if (!progress->error) {
            progress->error = std::move(why);
        }
        reply->abort();
    };
    // The time-out above ends only a transfer that goes silent; this ends one that never finishes.
    auto* overdue = new QTimer(reply);
    overdue->setSingleShot(true);
    QObject::connect(overdue, &QTimer::timeout, reply, [reply, progress, refuse] {
        if (!reply->isFinished()) {
            refuse(tookLonger(progress->allowed));
        }
    });
    QElapsedTimer began;
    began.start();
    // Arms the timer with what is left counted from the start, so arming it again does not begin
    // the time anew: with 300 s allowed and headers after 2 s, it is set to 298 s. Time already
    // used up gives 0, which fires at once.
    auto armDeadline = [overdue, progress, began, deadline](std::optional<std::int64_t> bytes) {
        progress->allowed = allowed(deadline, bytes);
        overdue->start(static_cast<int>(
            std::clamp<std::int64_t>(progress->allowed.count() - began.elapsed(), 0, INT_MAX)));
    };
    // Until the headers tell the size, only the least time applies.
    armDeadline(std::nullopt);
    // Under the policy set in manager(), the reply waits at a redirect until it is allowed here.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [this, reply, refuse](const QUrl& next) {
        if (permitted(next)) {
            emit reply->redirectAllowed();
        } else {
            refuse("rumo fetches updates only over https, not from " + next.toString().toStdString());
        }
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, progress, refuse, armDeadline] {
        if (statusOf(reply) / 100 == 3) {
            return; // a redirect on its way
        }
        QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A missing length reads as 0 and so never counts as too large; the count of received
        // bytes catches such a body.
        bool announcedTooLarge = length.toLongLong() > progress->limit;
        if (statusOf(reply) != 200) {
            // Nothing of another answer is kept: the status says what happened.
            progress->settled = true;
            // With no error stored, a 404 reaches the caller as status 404 with an empty body, not
            // as a failed transfer.
            reply->abort();
        } else if (announcedTooLarge) {
            refuse("the answer from the release server passes " +
                   sizeText(static_cast<std::uint64_t>(progress->limit)));
        } else {
            // A body of unknown size may still be as large as the cap.
            armDeadline(length.isValid() ? length.toLongLong() : progress->limit);
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, progress, refuse] {
        QByteArray chunk = reply->readAll();
        if (progress->settled || progress->error) {
            return;
        }
        // Counts what really arrives, whatever length was announced. The chunk that crosses the
        // limit is not kept.
        progress->received += chunk.size();
        if (progress->received > progress->limit) {
            refuse("the answer from the release server passes " +
                   sizeText(static_cast<std::uint64_t>(progress->limit)));
        } else if (progress->file) {
            // A short write, as on a full disk, ends the transfer with the file's own message.
            if (progress->file->write(chunk) != chunk.size()) {
                refuse(progress->file->errorString().toStdString());
            }
        } else {
            progress->body += chunk;
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, progress, done = std::move(done)] {
        // Deferred, because the reply is still emitting this signal.
        reply->deleteLater();
        Transfer transfer;
        transfer.status = statusOf(reply);
        // A stored reason goes before the reply's own error, which after an abort would say only
        // that the operation was cancelled.
        if (progress->error) {
            transfer.error = progress->error;
        } else if (transfer.status == 0) {
            transfer.error = reply->errorString().toStdString();
        } else if (transfer.status == 200 && reply->error() != QNetworkReply::NoError) {
            transfer.error = reply->errorString().toStdString(); // cut off after the answer began
        } else if (transfer.status == 200) {
            // QFile buffers its writes, so a full disk may show only here; the transfer must not
            // count as good before that.
            if (progress->file && !progress->file->flush()) {
                transfer.error = progress->file->errorString().toStdString();
            }
            transfer.body = std::move(progress->body);
        }
        done(std::move(transfer));
    });
}

} // namespace rumo::app
