#pragma once
// An icon source where every path exists and has a red square for an icon, easy to find in a picture.

#include "RumoUI/Panel/FileIcons.h"

#include <QImage>

#include <optional>
#include <string>

namespace rumo::ui::test {

class RedIcons : public FileIconSource {
public:
    bool exists(const std::string&) override { return true; }
    std::optional<QImage> icon(const std::string&, int pixels) override {
        QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        return image;
    }
};

} // namespace rumo::ui::test
