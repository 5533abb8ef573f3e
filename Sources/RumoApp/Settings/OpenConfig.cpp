/*
 * Tries to create a missing settings file, then passes its path as a local file URL to the given
 * opener or the desktop's, logging a refusal.
 */
#include "RumoApp/Settings/OpenConfig.h"

#include "RumoApp/Settings/ConfigStore.h"
#include "RumoCore/Config/Config.h"

#include <QDesktopServices>

namespace rumo::app {

void openConfig(const UrlOpener& open) {
    ConfigStore::ensureFileExists();
    const auto path = Config::fileURL();
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path.string()));
    const bool opened = open ? open(url) : QDesktopServices::openUrl(url);
    if (!opened) {
        ConfigStore::log().error("could not open " + path.string() + " with its default application");
    }
}

} // namespace rumo::app
