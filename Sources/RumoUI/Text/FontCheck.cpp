/*
 * Builds the panel font and compares the family Qt resolves with the first one asked for.
 */
#include "RumoUI/Text/FontCheck.h"

#include "RumoUI/Text/QtTextMeasurer.h"

#include <QFontInfo>

namespace rumo::ui {

bool panelFamilyResolves() {
    QtTextMeasurer measurer;
    QFontInfo info(measurer.font(FontSpec{12, FontSpec::regular}));
    return info.family() == QtTextMeasurer::families().front();
}

} // namespace rumo::ui
