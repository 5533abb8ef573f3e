#pragma once
// The release server's two addresses, the latest-release feed and the downloads, mapped onto the same
// paths of a local test server: "/latest" and "/download/TAG/NAME".

#include "RumoApp/Update/UpdateNetwork.h"
#include "RumoCore/Update/UpdateFeed.h"

#include <QString>
#include <QUrl>

#include <string>

namespace rumo::test {

inline app::UpdateNetwork::Route localFeedRoute(const std::string& origin) {
    return [origin](const QUrl& address) {
        std::string text = address.toString().toStdString();
        if (text == UpdateFeed::latest) {
            return QUrl(QString::fromStdString(origin + "/latest"));
        }
        if (text.starts_with(UpdateFeed::downloadPrefix)) {
            return QUrl(QString::fromStdString(origin + "/download/" +
                                               text.substr(UpdateFeed::downloadPrefix.size())));
        }
        return address;
    };
}

} // namespace rumo::test
