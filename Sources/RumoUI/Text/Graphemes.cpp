/*
 * Converts to UTF-16, cuts at Qt's grapheme boundaries and converts each piece back.
 */
#include "RumoUI/Text/Graphemes.h"

#include <QString>
#include <QTextBoundaryFinder>

namespace rumo::ui {

std::vector<std::string> graphemeClusters(std::string_view text) {
    QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    std::vector<std::string> clusters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, string);
    qsizetype start = 0;
    // The end of the text counts as a boundary, so the last cluster is included; an empty text
    // yields no clusters.
    while (finder.toNextBoundary() != -1) {
        qsizetype end = finder.position();
        clusters.push_back(string.sliced(start, end - start).toStdString());
        start = end;
    }
    return clusters;
}

} // namespace rumo::ui
