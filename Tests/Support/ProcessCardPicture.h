#pragma once
// A card face on its own, for drawing a card into an image outside any window.

#include "RumoCore/Config/PaletteID.h"
#include "RumoUI/Panel/CardFace.h"
#include "RumoUI/Scene/ProcessRows.h"

#include <memory>

namespace rumo::testing {

struct ProcessCardPicture {
    ProcessCardPicture() = delete;

    // A new face showing the card in that palette (scale 1, motion on, a 1 s interval), exactly its
    // fitting size, in no window.
    static std::unique_ptr<ui::CardFace> view(const ui::ProcessCard& card, PaletteID palette);
};

} // namespace rumo::testing
