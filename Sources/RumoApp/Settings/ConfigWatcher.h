#pragma once
// Follows the settings file on disk: 0.15 s after each change to the file or its folder it watches again
// and then calls the reload handler, which reads the file. Watching the folder too is what sees an editor
// that saves by writing a new file and renaming it over the old one, and a deleted file (the watch writes
// the default file again). While the folder or the file cannot be watched (gone, unreadable, a link to
// nowhere) it watches the nearest folder above that exists and tries again every 0.3 s; once both are
// watched again it reads the file once. Main thread.

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class QFileSystemWatcher;

namespace rumo::app {

class ConfigWatcher {
public:
    using Reload = std::function<void()>;

    static constexpr std::chrono::milliseconds delay{150};
    static constexpr std::chrono::milliseconds retryInterval{300};

    explicit ConfigWatcher(Reload reload);
    ~ConfigWatcher();
    ConfigWatcher(const ConfigWatcher&) = delete;
    ConfigWatcher& operator=(const ConfigWatcher&) = delete;

    // Writes the default file when none is there, then watches the file now at the path and its folder,
    // dropping the previous watch. When either cannot be watched, the retries start.
    void watchConfig();
    // Whether the folder and the file are both watched.
    bool watching() const;

private:
    void changed();
    void retry();

    Reload reload_;
    std::unique_ptr<QFileSystemWatcher> watcher_;
    // The folder above watched in place of a missing one; empty while the folder and the file are watched.
    QString standIn_;
    bool watching_ = false;
    // Owns the pending reloads and the retries, so none runs after the watcher is gone.
    QObject pending_;
    QTimer retry_;
};

} // namespace rumo::app
