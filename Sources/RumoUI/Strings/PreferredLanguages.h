#pragma once
// The user's preferred languages, most wanted first, read anew at every question: the system's
// (QLocale::system().uiLanguages()) unless a test installs a list of its own.

#include <functional>
#include <string>
#include <vector>

namespace rumo::ui {

class PreferredLanguages {
public:
    using Source = std::function<std::vector<std::string>()>;

    PreferredLanguages() = delete;

    static std::vector<std::string> current();
    static std::vector<std::string> system();
    // An empty source puts the system's back. Main thread only.
    static void setSource(Source source);
};

} // namespace rumo::ui
