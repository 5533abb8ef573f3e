/*
 * Builds a parentless card face, fills it, then sizes it to that content.
 */
#include "Support/ProcessCardPicture.h"

namespace rumo::testing {

std::unique_ptr<ui::CardFace> ProcessCardPicture::view(const ui::ProcessCard& card, PaletteID palette) {
    auto face = std::make_unique<ui::CardFace>();
    face->set(card, ui::PanelStyle{1, palette, true, 1});
    const ui::Size size = face->fittingCardSize();
    // The casts drop any fraction, so a width of 120.6 becomes 120.
    face->setGeometry(0, 0, int(size.width), int(size.height));
    return face;
}

} // namespace rumo::testing
