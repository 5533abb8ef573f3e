#include "RumoApp/Settings/ConfigWatcher.h"

#include "RumoApp/Settings/ConfigStore.h"
#include "RumoCore/Config/Config.h"

#include <QFileSystemWatcher>
#include <QTimer>

#include <filesystem>

namespace rumo::app {

ConfigWatcher::ConfigWatcher(Reload reload)
    : reload_(std::move(reload)) {}

ConfigWatcher::~ConfigWatcher() = default;

void ConfigWatcher::watchConfig() {
    ConfigStore::ensureFileExists();
    // A new watcher rather than the old one re-armed: an inotify watch follows the file it was put on,
    // which after a rename or a replacement is no longer the one at the path.
    watcher_.reset();
    auto watcher = std::make_unique<QFileSystemWatcher>();
    const auto file = Config::fileURL();
    // Only what is there (a link followed), or Qt warns about every missing path.
    for (const auto& path : {file.parent_path(), file}) {
        std::error_code error;
        if (std::filesystem::exists(path, error)) {
            watcher->addPath(QString::fromStdString(path.string()));
        }
    }
    QObject::connect(watcher.get(), &QFileSystemWatcher::fileChanged, &pending_, [this] { changed(); });
    QObject::connect(watcher.get(), &QFileSystemWatcher::directoryChanged, &pending_, [this] { changed(); });
    watcher_ = std::move(watcher);
}

bool ConfigWatcher::watching() const {
    return watcher_ && (!watcher_->files().isEmpty() || !watcher_->directories().isEmpty());
}

void ConfigWatcher::changed() {
    // Each change gets its own reload. Watching again comes first, so a save that lands while the file is
    // being read is seen by the new watch.
    QTimer::singleShot(delay, Qt::PreciseTimer, &pending_, [this] {
        watchConfig();
        reload_();
    });
}

} // namespace rumo::app
