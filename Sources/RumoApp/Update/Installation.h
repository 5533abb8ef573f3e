#pragma once
// One installation of a release, step by step on the main thread: leftovers of killed ones cleared away, a
// temporary folder beside the running bundle (mode 0700, so on its file system, and locked while in use), the
// download, its digest, the archive's audit, unzip and the unpacked folder's audit, the bundle's Info.plist,
// both signatures through the running copy's rumo-codesign, the swap and the restart. Nothing is replaced
// before every check has passed, a restart that cannot start puts the old bundle back, and the temporary
// folder is gone whenever it ends.

#include "Platform/Log/Log.h"
#include "RumoApp/Update/BundleSwap.h"
#include "RumoApp/Update/UpdaterEnvironment.h"
#include "RumoApp/Update/UpdaterState.h"
#include "RumoCore/Update/ReleaseInfo.h"
#include "rumo-codesign/Descriptor.h"

#include <QFile>
#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rumo::app {

class Installation : public QObject {
public:
    using Done = std::function<void(std::optional<UpdateFailure>)>;

    static constexpr std::string_view bundleName = "Rumo.app";
    static constexpr std::string_view bundleIdentifier = "dev.rumo.app";

    // `relaunch` is called once the new copy is in place and its restart has started (it quits the app).
    // `done` comes exactly once, after the temporary folder is gone, unless the installation is destroyed
    // first (which also removes the folder).
    Installation(const UpdaterEnvironment& environment, UpdateNetwork& network, const sys::Log& log,
                 ReleaseInfo release, std::function<void()> relaunch, Done done);
    ~Installation() override;

    void start();

    // "Contents/Linux/rumo-codesign" of the running bundle: the verifier of the build that is running.
    std::filesystem::path verifier() const;

private:
    void downloaded();
    void checksummed();
    void unpacked();
    void runningChecked(bool meetsRequirement);
    void replace();
    void finish(std::optional<UpdateFailure> failure);
    void removeFolder();

    const UpdaterEnvironment& environment_;
    UpdateNetwork& network_;
    const sys::Log& log_;
    ReleaseInfo release_;
    std::function<void()> relaunch_;
    Done done_;
    std::filesystem::path folder_;             // empty until made
    std::optional<codesign::Descriptor> lock_; // held on the folder's lock while it exists
    std::unique_ptr<QFile> archive_;
    std::optional<BundleSwap> swap_;
};

} // namespace rumo::app
