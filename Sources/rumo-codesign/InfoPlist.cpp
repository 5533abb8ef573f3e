/*
 * Reads an XML property list in one forward pass and returns the string values of its top-level
 * dictionary. A failed check gives no result at all, so a caller never gets a partly filled map.
 */
#include "rumo-codesign/InfoPlist.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <set>

namespace rumo::codesign {

std::optional<InfoPlist> parseInfoPlist(std::string_view bytes) {
    if (bytes.size() > infoPlistLimit) {
        return std::nullopt;
    }
    QXmlStreamReader xml(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!xml.readNextStartElement() || xml.name() != u"plist" || !xml.readNextStartElement() ||
        xml.name() != u"dict") {
        return std::nullopt;
    }
    InfoPlist values;
    // Holds the keys of skipped values too, which `values` does not, so a key given once as a
    // string and once as an array still counts as repeated.
    std::set<std::string> seen;
    // Stops at the end of the dict and also on an XML error; the hasError check further down tells
    // the two apart.
    while (xml.readNextStartElement()) {
        if (xml.name() != u"key") {
            return std::nullopt;
        }
        std::string key = xml.readElementText().toStdString();
        if (!xml.readNextStartElement()) {
            return std::nullopt; // a key without a value
        }
        if (!seen.insert(key).second) {
            return std::nullopt; // two answers to one question: trust neither
        }
        if (xml.name() == u"string") {
            values.emplace(std::move(key), xml.readElementText().toStdString());
        } else {
            xml.skipCurrentElement();
        }
    }
    // The rest of the document must be well-formed too.
    while (!xml.atEnd()) {
        xml.readNext();
    }
    if (xml.hasError()) {
        return std::nullopt;
    }
    return values;
}

} // namespace rumo::codesign
