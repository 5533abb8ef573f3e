/*
 * Runs an update as a chain of steps, each of which starts the next on success and ends in
 * finish() on failure. The download and the tool runs are asynchronous, so the chain goes on in
 * their callbacks, with the state kept in members: the folder, its lock, the archive and the swap.
 * All work happens inside the temporary folder until replace(), the only step that touches the
 * installed bundle.
 */
#include "RumoApp/Update/Installation.h"

#include "RumoApp/Update/ArchiveAudit.h"
#include "RumoApp/Update/Restart.h"
#include "RumoApp/Update/ToolRun.h"
#include "RumoApp/Update/UpdateFolders.h"
#include "RumoApp/Update/UpdateReasons.h"
#include "rumo-codesign/BundleTree.h"
#include "rumo-codesign/InfoPlist.h"

#include <QCryptographicHash>
#include <QUrl>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace rumo::app {

namespace {

std::vector<std::string> verifyArguments(const std::optional<std::string>& requirement,
                                         const std::filesystem::path& bundle) {
    std::vector<std::string> arguments{"--verify", "--deep", "--strict"};
    // Without a requirement the tool is asked only whether the signature is valid. The requirement
    // and its flag stay one argument, so spaces inside it do not split it.
    if (requirement) {
        arguments.push_back("-R=" + *requirement);
    }
    arguments.push_back(bundle.string());
    return arguments;
}

} // namespace

Installation::Installation(const UpdaterEnvironment& environment, UpdateNetwork& network, const sys::Log& log,
                           ReleaseInfo release, std::function<void()> relaunch, Done done)
    : environment_(environment)
    , network_(network)
    , log_(log)
    , release_(std::move(release))
    , relaunch_(std::move(relaunch))
    , done_(std::move(done)) {}

// Does not call `done_`. The download and the tool runs have this object as their context, so
// their callbacks do not outlive it.
Installation::~Installation() {
    removeFolder();
}

std::filesystem::path Installation::verifier() const {
    return environment_.bundle / "Contents/Linux/rumo-codesign";
}

void Installation::start() {
    // Beside the bundle, so it is on the same file system and the swap is a rename.
    UpdateFolders::removeLeftovers(environment_.bundle.parent_path());
    // Fills `folder_` and `lock_` only together on success; on failure `folder_` stays empty and
    // finish() has nothing to delete.
    if (auto error = UpdateFolders::make(environment_.bundle.parent_path(), folder_, lock_)) {
        finish(UpdateFailure{*error});
        return;
    }
    archive_ = std::make_unique<QFile>(QString::fromStdString((folder_ / "update.zip").string()));
    if (!archive_->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        finish(UpdateFailure{archive_->errorString().toStdString()});
        return;
    }
    network_.download(QUrl(QString::fromStdString(release_.archive)), archive_.get(),
                      environment_.archiveLimit, environment_.archiveDeadline, this,
                      [this](Transfer transfer) {
                          // Closed before anything else uses it: downloaded() opens the same QFile
                          // again for reading, and unzip opens the file by its path.
                          archive_->close();
                          // The error comes first because a transfer that broke off midway can
                          // still carry status 200.
                          if (transfer.error) {
                              finish(UpdateFailure{*transfer.error});
                          } else if (transfer.status != 200) {
                              finish(UpdateFailure{std::string(UpdateReasons::downloadAnswered) +
                                                   std::to_string(transfer.status)});
                          } else {
                              downloaded();
                          }
                      });
}

void Installation::downloaded() {
    // A release that names no digest goes straight on to the audit and the signature checks. The
    // comparison is on text and toHex() writes lower case, so the release's digest has to be lower
    // case too.
    if (release_.sha256) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!archive_->open(QIODevice::ReadOnly) || !hash.addData(archive_.get())) {
            finish(UpdateFailure{archive_->errorString().toStdString()});
            return;
        }
        archive_->close();
        if (hash.result().toHex().toStdString() != *release_.sha256) {
            finish(UpdateFailure{std::string(UpdateReasons::checksumMismatch)});
            return;
        }
    }
    checksummed();
}

void Installation::checksummed() {
    std::filesystem::path zip = folder_ / "update.zip";
    if (auto problem = auditArchive(zip, bundleName, environment_.unpackLimits)) {
        finish(UpdateFailure{*problem});
        return;
    }
    std::filesystem::path target = folder_ / "unpacked";
    // Fails if the folder already exists, so unzip starts in an empty one that only this user can
    // enter.
    if (::mkdir(target.c_str(), 0700) != 0) {
        finish(UpdateFailure{"cannot make " + target.string() + ": " + std::strerror(errno)});
        return;
    }
    // -n: never overwrite (so never ask); the audit already refused names that appear twice.
    ToolRun::run(environment_.unzip, {"-qq", "-n", zip.string(), "-d", target.string()}, this,
                 [this](std::optional<UpdateFailure> failure) {
                     if (failure) {
                         finish(std::move(failure));
                     } else {
                         unpacked();
                     }
                 });
}

void Installation::unpacked() {
    if (auto problem = auditUnpacked(folder_ / "unpacked", bundleName, environment_.unpackLimits)) {
        finish(UpdateFailure{*problem});
        return;
    }
    std::filesystem::path fresh = folder_ / "unpacked" / bundleName;
    // A plist that cannot be read or parsed leaves `info` empty. The iterators are then mere
    // placeholders, and the test below asks for `!info` first so that they are never compared or
    // followed.
    auto bytes = codesign::readBeneath(fresh, "Contents/Info.plist", codesign::infoPlistLimit);
    auto info = bytes ? codesign::parseInfoPlist(*bytes) : std::nullopt;
    auto identifier = info ? info->find(codesign::identifierKey) : codesign::InfoPlist::const_iterator();
    auto version = info ? info->find(codesign::versionKey) : codesign::InfoPlist::const_iterator();
    // The version has to equal the announced one, so an archive that holds another version, older
    // or newer, is refused even if it is properly signed.
    if (!info || identifier == info->end() || identifier->second != bundleIdentifier ||
        version == info->end() || AppVersion::parse(version->second) != release_.version) {
        finish(UpdateFailure{std::string(UpdateReasons::notRumo) + release_.version.description()});
        return;
    }
    if (!environment_.requirement) {
        runningChecked(false); // a build that pins no maker cannot be the maker's
        return;
    }
    // Checks the running bundle, not the new one: the answer decides which requirement
    // runningChecked() puts to the new bundle.
    ToolRun::run(verifier().string(), verifyArguments(environment_.requirement, environment_.bundle), this,
                 [this](std::optional<UpdateFailure> failure) { runningChecked(!failure); });
}

void Installation::runningChecked(bool meetsRequirement) {
    // A maker-signed copy takes only the maker's updates; one signed elsewhere takes any valid signature.
    std::filesystem::path fresh = folder_ / "unpacked" / bundleName;
    auto requirement = meetsRequirement ? environment_.requirement : std::nullopt;
    // The running copy's verifier judges the new bundle, so the new bundle has no say in its own
    // check.
    ToolRun::run(verifier().string(), verifyArguments(requirement, fresh), this,
                 [this](std::optional<UpdateFailure> failure) {
                     if (failure) {
                         finish(std::move(failure));
                     } else {
                         replace();
                     }
                 });
}

void Installation::replace() {
    // Both places the old copy can end up in, the new bundle's path and "previous", lie in the
    // temporary folder, so deleting that folder later also deletes the old copy.
    swap_.emplace(environment_.bundle, folder_ / "unpacked" / bundleName, folder_ / "previous");
    if (auto error = swap_->swap()) {
        swap_.reset();
        finish(UpdateFailure{*error});
        return;
    }
    log_.info("installed " + release_.version.description() + ", restarting");
    // Comes after the swap because the shell starts whatever lies at the bundle's path once this
    // process has ended.
    if (auto error = Restart::start(environment_.shell, environment_.pid, environment_.bundle)) {
        // Nothing will start the new copy, so the running one stays installed.
        if (auto undone = swap_->undoSwap()) {
            finish(UpdateFailure{*error + "; " + *undone});
        } else {
            finish(UpdateFailure{*error});
        }
        return;
    }
    // The old copy goes with the folder; this process keeps running from what it has open.
    removeFolder();
    // Written out before the relaunch, so the next process reads the current settings.
    if (environment_.defaults) {
        environment_.defaults->sync();
    }
    // Moved to a local because `done_` may destroy this object; nothing of it is touched after
    // finish().
    auto relaunch = std::move(relaunch_);
    finish(std::nullopt);
    if (relaunch) {
        relaunch();
    }
}

// The file is closed before its folder goes, and `done_` is called last, since it may destroy this
// object. Moving it out and clearing it makes a second call report nothing.
void Installation::finish(std::optional<UpdateFailure> failure) {
    archive_.reset();
    removeFolder();
    if (auto done = std::move(done_)) {
        done_ = nullptr;
        done(std::move(failure));
    }
}

void Installation::removeFolder() {
    // Clearing the path afterwards lets replace(), finish() and the destructor each call this
    // without deleting twice.
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        folder_.clear();
    }
    lock_.reset(); // only once the folder is gone
}

} // namespace rumo::app
