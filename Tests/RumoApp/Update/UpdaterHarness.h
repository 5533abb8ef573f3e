#pragma once
// An installed Rumo.app 1.0.0 signed by the test maker in a temporary Applications folder, a local release
// server, user defaults in a file of their own, a hand-set clock, and an updater wired to all of them. The
// restart waits for a stand-in old process (`sleep`), which the updater's quit ends.

#include "RumoApp/Update/Updater.h"
#include "RumoCore/Update/UpdateFeed.h"
#include "Support/EventLoop.h"
#include "Support/LocalFeed.h"
#include "Support/LocalHttpServer.h"
#include "Support/RecordingLog.h"
#include "Support/TemporaryFolder.h"
#include "UpdateFixture.h"
#include "rumo-codesign/Ed25519.h"
#include "rumo-codesign/Identity.h"

#include <QSettings>

#include <csignal>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace rumo::app {

inline void PrintTo(const UpdaterState& state, std::ostream* out) {
    *out << "state " << static_cast<int>(state.kind());
    if (state.version()) {
        *out << " " << state.version()->description();
    }
    if (!state.reason().empty()) {
        *out << " \"" << state.reason() << "\"";
    }
}

} // namespace rumo::app

namespace rumo::test {

class UpdaterHarness {
public:
    testing::TemporaryFolder root{"rumo-update"};
    fs::path applications = root.path() / "Applications";
    fs::path installed = applications / "Rumo.app";
    LocalHttpServer server;
    testing::RecordingLog log;
    std::unique_ptr<QSettings> defaults;
    double now = 1'700'000'000;
    int quits = 0;
    pid_t old = 0; // the stand-in for the running copy, which the restart waits for

    UpdaterHarness() {
        fs::create_directories(applications);
        makeBundle(installed, "1.0.0");
        signBundle(installed, makerKey());
        defaults = std::make_unique<QSettings>(
            QString::fromStdString((root.path() / "defaults.ini").string()), QSettings::IniFormat);
    }
    ~UpdaterHarness() { endOld(); }

    app::UpdaterEnvironment environment() {
        app::UpdaterEnvironment environment;
        environment.bundle = installed;
        environment.defaults = defaults.get();
        environment.now = [this] { return now; };
        environment.quit = [this] {
            ++quits;
            endOld();
        };
        environment.pid = old = startOld();
        auto maker = codesign::publicKeyFromPem(contents(makerKey()).toStdString());
        environment.requirement = UpdateFeed::signer(codesign::identityOf(maker.value_or("")));
        environment.route = localFeedRoute(server.origin());
        environment.allowLoopbackHttp = true;
        return environment;
    }

    // The feed's answer for `tag` with one archive asset (and a digest when given).
    static std::string feed(const std::string& tag, const std::optional<std::string>& digest = {},
                            bool draft = false, const std::string& assetName = "") {
        auto version = AppVersion::parse(tag);
        std::string name = assetName.empty() && version ? UpdateFeed::archiveName(*version) : assetName;
        nlohmann::json asset{
            {"name", name},
            {"browser_download_url", std::string(UpdateFeed::downloadPrefix) + tag + "/" + name}};
        if (digest) {
            asset["digest"] = "sha256:" + *digest;
        }
        return nlohmann::json{{"tag_name", tag}, {"draft", draft}, {"assets", {asset}}}.dump();
    }

    static std::string downloadPath(const std::string& tag) {
        return "/download/" + tag + "/" + UpdateFeed::archiveName(*AppVersion::parse(tag));
    }

    // Serves `zip` as the release `tag`, with its true digest unless told otherwise.
    void publish(const std::string& tag, const fs::path& zip,
                 std::optional<std::string> digest = std::nullopt, bool withDigest = true) {
        std::optional<std::string> announced =
            withDigest ? std::optional(digest.value_or(sha256Of(zip))) : std::nullopt;
        server.answer("/latest", 200, QByteArray::fromStdString(feed(tag, announced)));
        server.answer(downloadPath(tag), 200, contents(zip));
    }

    // A signed bundle of `version`, zipped as a release; `change` may alter it after signing.
    fs::path release(const std::string& version, const std::function<void(const fs::path&)>& change = {},
                     const fs::path& key = makerKey()) {
        fs::path stage = root.path() / ("stage-" + version + "-" + std::to_string(++releases_));
        fs::path bundle = stage / "Rumo.app";
        makeBundle(bundle, version);
        signBundle(bundle, key);
        if (change) {
            change(bundle);
        }
        fs::path zip = stage / "release.zip";
        zipBundle(bundle, zip);
        return zip;
    }

    // Anything the updater left beside the bundle.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& item : fs::directory_iterator(applications)) {
            if (item.path().filename() != "Rumo.app") {
                names.push_back(item.path().filename().string());
            }
        }
        return names;
    }

private:
    pid_t startOld() {
        endOld();
        pid_t pid = 0;
        char sleepName[] = "sleep";
        char seconds[] = "60";
        char* argv[] = {sleepName, seconds, nullptr};
        posix_spawnp(&pid, "sleep", nullptr, nullptr, argv, environ);
        return pid;
    }
    void endOld() {
        if (old > 0) {
            ::kill(old, SIGKILL);
            ::waitpid(old, nullptr, 0);
            old = 0;
        }
    }
    int releases_ = 0;
};

} // namespace rumo::test
