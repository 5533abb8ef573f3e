#pragma once
// The app's small remembered values ("layoutChoice", "machineShape", "startHidden", "lastUpdateCheck", the
// panel frame): an INI file at ~/.local/state/rumo/defaults.ini, read and written through QSettings.

#include <QSettings>

#include <filesystem>
#include <memory>

namespace rumo::app {

struct UserDefaults {
    UserDefaults() = delete;

    static std::filesystem::path filePath();
    // The store at filePath() as it is at this call (HOME included), its folder made when missing.
    static std::unique_ptr<QSettings> open();
};

} // namespace rumo::app
