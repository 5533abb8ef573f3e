#pragma once
// Opening the settings file in the user's editor: the desktop's default application for it (xdg-open
// underneath). Linux has no editor of last resort every desktop ships, so a failure is logged instead.

#include <QUrl>

#include <functional>

namespace rumo::app {

using UrlOpener = std::function<bool(const QUrl&)>;

// Writes the default file first when none is there. `open` is the desktop's opener unless a test gives one.
void openConfig(const UrlOpener& open = {});

} // namespace rumo::app
