#pragma once
// Follows the settings file on disk: 0.15 s after each change to the file or its folder it watches again
// and then calls the reload handler, which reads the file. Watching the folder too is what sees an editor
// that saves by writing a new file and renaming it over the old one, and a deleted file (the watch writes
// the default file again). Main thread.

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

class QFileSystemWatcher;

namespace rumo::app {

class ConfigWatcher {
public:
    using Reload = std::function<void()>;

    static constexpr std::chrono::milliseconds delay{150};

    explicit ConfigWatcher(Reload reload);
    ~ConfigWatcher();
    ConfigWatcher(const ConfigWatcher&) = delete;
    ConfigWatcher& operator=(const ConfigWatcher&) = delete;

    // Writes the default file when none is there, then watches the file now at the path and its folder,
    // dropping the previous watch. With no folder there is nothing to watch until the next call.
    void watchConfig();
    // Whether the last watchConfig() found anything to watch.
    bool watching() const;

private:
    void changed();

    Reload reload_;
    std::unique_ptr<QFileSystemWatcher> watcher_;
    // Owns the pending reloads, so none runs after the watcher is gone.
    QObject pending_;
};

} // namespace rumo::app
