#include "RumoApp/Settings/ConfigWatcher.h"

#include "RumoApp/Settings/ConfigStore.h"
#include "RumoCore/Config/Config.h"

#include <QFileSystemWatcher>

#include <filesystem>

namespace rumo::app {

namespace fs = std::filesystem;

namespace {

// Only what is there (a link followed), or Qt warns about every missing path. Adding can still fail, as
// for a folder the user may not read.
bool watch(QFileSystemWatcher& watcher, const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error) && watcher.addPath(QString::fromStdString(path.string()));
}

// The nearest folder above the path that is there, whose notices tell of the path coming back.
fs::path existingFolderAbove(fs::path path) {
    std::error_code error;
    while (path.has_relative_path()) {
        path = path.parent_path();
        if (fs::is_directory(path, error)) {
            break;
        }
    }
    return path;
}

} // namespace

ConfigWatcher::ConfigWatcher(Reload reload)
    : reload_(std::move(reload)) {
    retry_.setSingleShot(true);
    QObject::connect(&retry_, &QTimer::timeout, &pending_, [this] { retry(); });
}

ConfigWatcher::~ConfigWatcher() = default;

void ConfigWatcher::watchConfig() {
    ConfigStore::ensureFileExists();
    // A new watcher rather than the old one re-armed: an inotify watch follows the file it was put on,
    // which after a rename or a replacement is no longer the one at the path.
    watcher_.reset();
    auto watcher = std::make_unique<QFileSystemWatcher>();
    const auto file = Config::fileURL();
    const bool folderWatched = watch(*watcher, file.parent_path());
    const bool fileWatched = watch(*watcher, file);
    watching_ = folderWatched && fileWatched;
    standIn_.clear();
    if (!folderWatched) {
        standIn_ = QString::fromStdString(existingFolderAbove(file.parent_path()).string());
        watcher->addPath(standIn_);
    }
    QObject::connect(watcher.get(), &QFileSystemWatcher::fileChanged, &pending_, [this] { changed(); });
    QObject::connect(watcher.get(), &QFileSystemWatcher::directoryChanged, &pending_,
                     [this](const QString& path) {
                         // The folder above changes for other programs too: it only brings the retry
                         // forward, without a reload of its own.
                         if (path != standIn_) {
                             changed();
                         } else if (retry_.remainingTimeAsDuration() > delay) {
                             retry_.start(delay);
                         }
                     });
    watcher_ = std::move(watcher);
    // Nothing may tell of the way back (a link's target returning, a folder made readable again), so the
    // retries run until both watches are back, and only then.
    if (watching_) {
        retry_.stop();
    } else if (!retry_.isActive()) {
        retry_.start(retryInterval);
    }
}

bool ConfigWatcher::watching() const {
    return watching_;
}

void ConfigWatcher::changed() {
    // Each change gets its own reload. Watching again comes first, so a save that lands while the file is
    // being read is seen by the new watch.
    QTimer::singleShot(delay, Qt::PreciseTimer, &pending_, [this] {
        watchConfig();
        reload_();
    });
}

void ConfigWatcher::retry() {
    watchConfig();
    // What changed while nothing was watched is read once, when the watch is whole again.
    if (watching_) {
        reload_();
    }
}

} // namespace rumo::app
