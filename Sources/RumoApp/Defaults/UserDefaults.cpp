/*
 * Locates the app's INI store under the home directory and opens it through QSettings.
 */
#include "RumoApp/Defaults/UserDefaults.h"

#include "RumoCore/LoginItem/LoginItemState.h"

#include <QString>

namespace rumo::app {

std::filesystem::path UserDefaults::filePath() {
    return homeDirectory() / ".local/state/rumo/defaults.ini";
}

std::unique_ptr<QSettings> UserDefaults::open() {
    std::filesystem::path file = filePath();
    // A failure to make the folder is dropped, not thrown; the store is opened all the same.
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    return std::make_unique<QSettings>(QString::fromStdString(file.string()), QSettings::IniFormat);
}

} // namespace rumo::app
