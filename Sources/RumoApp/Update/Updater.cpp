/*
 * Runs updates as a chain of callbacks: a check fetches the release feed, compares its version
 * with the one in the bundle's Info.plist, and either offers the newer release or passes it
 * straight to an installation. `busy_` is held from the start of a check or installation until its
 * completion callback, so the two can never overlap. Transfers and deferred calls are bound to
 * `context_`, so those still waiting are dropped with the updater. Progress and failures reach
 * `onChange` through setState.
 */
#include "RumoApp/Update/Updater.h"

#include "RumoApp/Update/Installation.h"
#include "RumoApp/Update/UpdateFolders.h"
#include "RumoApp/Update/UpdateReasons.h"
#include "RumoCore/Update/UpdateFeed.h"
#include "rumo-codesign/BundleTree.h"
#include "rumo-codesign/InfoPlist.h"

#include <QString>
#include <QTimer>

#include <unistd.h>

namespace rumo::app {

Updater::Updater(UpdaterEnvironment environment)
    : environment_(std::move(environment))
    , network_(environment_.route, environment_.allowLoopbackHttp) {}

// Deleting here, before the members go, ends a running installation while the environment, network
// and log it was given still exist; the QPointer is null if it has already gone.
Updater::~Updater() {
    delete installation_.data();
}

void Updater::readBundle() const {
    if (bundleRead_) {
        return;
    }
    // Set before reading, so an unreadable bundle is not tried again; the version then stays
    // unknown, which turns off both checks and installations.
    bundleRead_ = true;
    auto bytes = codesign::readBeneath(environment_.bundle, "Contents/Info.plist", codesign::infoPlistLimit);
    auto info = bytes ? codesign::parseInfoPlist(*bytes) : std::nullopt;
    if (!info) {
        return;
    }
    if (auto version = info->find(codesign::versionKey); version != info->end()) {
        current_ = AppVersion::parse(version->second);
    }
    if (auto identifier = info->find(codesign::identifierKey); identifier != info->end()) {
        identifier_ = identifier->second;
    }
}

const std::optional<AppVersion>& Updater::current() const {
    readBundle();
    return current_;
}

bool Updater::canInstall() const {
    const auto& bundle = environment_.bundle;
    // current() must come first: it triggers the read that fills `identifier_`. For
    // /opt/apps/rumo.app the write test is made on /opt/apps.
    return current() && bundle.extension() == ".app" && identifier_ == Installation::bundleIdentifier &&
           ::access(bundle.parent_path().c_str(), W_OK) == 0;
}

void Updater::removeLeftovers() const {
    if (!environment_.bundle.empty()) {
        UpdateFolders::removeLeftovers(environment_.bundle.parent_path());
    }
}

void Updater::setState(State state) {
    // An unchanged state is not announced, so `onChange` runs only for real transitions.
    if (state == state_) {
        return;
    }
    state_ = std::move(state);
    if (onChange) {
        onChange();
    }
}

void Updater::fail(const Failure& failure) {
    log_.error("update failed: " + failure.reason);
    setState(State::failed(failure.reason));
}

void Updater::checkIfDue() {
    if (mode == UpdateMode::off || !current()) {
        return;
    }
    // Without a stored time this is 0, so the first check is due at once. With 1,000,000 stored, a
    // call at 1,082,800 returns and one at 1,086,400 checks, as exactly 86,400 seconds is enough.
    double last = environment_.defaults
                      ? environment_.defaults->value(QString::fromUtf8(lastCheckKey), 0.0).toDouble()
                      : 0;
    if (environment_.now() - last < checkInterval) {
        return;
    }
    bool install = mode == UpdateMode::install;
    // A task of its own, as a timer's handler should not run a whole check inside it.
    QTimer::singleShot(0, &context_, [this, install] { check(install); });
}

void Updater::check(bool install, std::function<void()> done) {
    if (busy_ || !current()) {
        if (done) {
            done();
        }
        return;
    }
    // Each path out of the fetch callback must end here or pass this on, otherwise `busy_` stays
    // set and later requests are dropped.
    auto finished = [this, done = std::move(done)] {
        busy_ = false;
        if (done) {
            done();
        }
    };
    busy_ = true;
    setState(State::checking());
    network_.fetch(
        QUrl(QString::fromUtf8(UpdateFeed::latest)), QByteArray(UpdateFeed::accept.data()),
        environment_.feedLimit, environment_.feedDeadline, &context_,
        [this, install, finished](Transfer transfer) {
            if (transfer.error) {
                fail(Failure{*transfer.error});
                return finished();
            }
            if (transfer.status != 200) {
                fail(Failure{std::string(UpdateReasons::serverAnswered) + std::to_string(transfer.status)});
                return finished();
            }
            auto release = UpdateFeed::release(
                std::string_view(transfer.body.constData(), static_cast<std::size_t>(transfer.body.size())));
            if (!release) {
                fail(Failure{std::string(UpdateReasons::noArchive)});
                return finished();
            }
            // Stored only once a release was read, so a failed check leaves the old time and the
            // next due-check tries again.
            if (environment_.defaults) {
                environment_.defaults->setValue(QString::fromUtf8(lastCheckKey), environment_.now());
                environment_.defaults->sync();
            }
            // Running 1.2.0, a release 1.3.0 is offered, while 1.2.0 or 1.1.0 counts as up to
            // date.
            if (*current() < release->version) {
                found_ = release;
                setState(State::available(release->version));
                if (install && canInstall()) {
                    // `finished` goes along, keeping `busy_` set until the installation ends;
                    // `this->` is needed because the parameter `install` hides the method.
                    return this->install(*release, finished);
                }
            } else {
                found_.reset();
                setState(State::upToDate());
            }
            finished();
        });
}

void Updater::installFound() {
    if (!found_ || busy_ || !canInstall()) {
        return;
    }
    // Taken before the deferred call, so a request arriving in between is dropped.
    busy_ = true;
    ReleaseInfo release = *found_;
    QTimer::singleShot(0, &context_, [this, release] { install(release, [this] { busy_ = false; }); });
}

void Updater::install(const ReleaseInfo& release, std::function<void()> done) {
    setState(State::installing(release.version));
    auto relaunch = [this] {
        if (willRelaunch) {
            willRelaunch();
        }
        if (environment_.quit) {
            environment_.quit();
        }
    };
    auto* installation = new Installation(environment_, network_, log_, release, relaunch,
                                          [this, done = std::move(done)](std::optional<Failure> failure) {
                                              if (installation_) {
                                                  // Deferred deletion keeps the object alive while its
                                                  // own completion callback is still running.
                                                  installation_->deleteLater();
                                              }
                                              if (failure) {
                                                  fail(*failure);
                                              }
                                              done();
                                          });
    // Stored before start(), so a completion that comes at once still finds the object to delete.
    installation_ = installation;
    installation->start();
}

} // namespace rumo::app
