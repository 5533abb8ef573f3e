/*
 * Fills a new card face with the card first, then reads its fitting size and sizes the face to it,
 * cut to whole points.
 */
#include "RumoUI/Panel/ProcessCardPicture.h"

namespace rumo::ui {

std::unique_ptr<CardFace> ProcessCardPicture::view(const ProcessCard& card, PaletteID palette) {
    auto face = std::make_unique<CardFace>();
    face->set(card, PanelStyle{1, palette, true, 1});
    const Size size = face->fittingCardSize();
    face->setGeometry(0, 0, int(size.width), int(size.height));
    return face;
}

} // namespace rumo::ui
