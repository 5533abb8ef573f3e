/*
 * Answers from an installed source if there is one, else from the system locale, and keeps no list
 * between calls.
 */
#include "RumoUI/Strings/PreferredLanguages.h"

#include <QLocale>
#include <QStringList>

namespace rumo::ui {

namespace {

PreferredLanguages::Source& installed() {
    static PreferredLanguages::Source source;
    return source;
}

} // namespace

std::vector<std::string> PreferredLanguages::current() {
    const Source& source = installed();
    // The source starts out empty, and calling an empty std::function would throw, so it is tested
    // first.
    return source ? source() : system();
}

std::vector<std::string> PreferredLanguages::system() {
    std::vector<std::string> languages;
    for (const QString& language : QLocale::system().uiLanguages()) {
        languages.push_back(language.toStdString());
    }
    return languages;
}

void PreferredLanguages::setSource(Source source) {
    installed() = std::move(source);
}

} // namespace rumo::ui
