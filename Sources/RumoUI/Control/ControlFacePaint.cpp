// The state-dependent looks of discs and rows: on, off, hovered, dimmed.
#include "RumoUI/Control/ControlFace.h"
#include "RumoUI/Layers/Transaction.h"
#include "RumoUI/Theme/PanelStyle.h"

namespace rumo::ui {

// Tells which rows look unavailable; activate drops clicks under the same conditions. A login item
// that needs approval is not dimmed, because clicking it still sends the action.
bool ControlFace::isDimmed(const Item& item) const {
    switch (item.kind) {
    case Item::Kind::shows:
        return !state_.config.menuBar;
    case Item::Kind::login:
        return state_.loginItem == LoginItemState::notInstalled ||
               state_.loginItem == LoginItemState::unknown;
    case Item::Kind::end:
    case Item::Kind::forceEnd:
        return !process_ || process_->refusal.has_value();
    default:
        return false;
    }
}

// Restyles the layers that exist and creates none, so state_, hovered_ and process_ must be up to
// date before the call. Without animation the duration is 0 and implicit actions are off, so the
// new look appears at once.
void ControlFace::paint(bool animated) {
    Transaction transaction;
    transaction.setDuration(animated ? 0.18 : 0);
    if (!animated) {
        transaction.setDisableActions(true);
    }
    const auto& palette = PanelStyle::colors(state_.config.palette).performance;
    const QColor performance = PanelStyle::dynamic(palette.light, palette.dark).resolved();

    for (const Disc& disc : discs_) {
        const Item& item = disc.item;
        const bool on = isOn(item);
        const bool hovered = hovered_ == item;
        // The kind is checked first because moduleID is cpu by default in every other kind of
        // item; without the check an unreadable cpu would dim discs such as Quit.
        const bool unreadable = item.kind == Item::Kind::module && state_.unreadable.contains(item.moduleID);
        // An unreadable module loses its fill even when it is switched on, while its label below
        // still follows the switch.
        const bool lit = on && !unreadable;

        disc.base->setBackgroundColor(
            (hovered ? PanelStyle::controlDiscHoverColor : PanelStyle::controlDiscColor).resolved());
        disc.fill->setBackgroundColor(performance);
        disc.fill->setScale(lit ? 1 : 0);
        disc.fill->setOpacity(lit ? 1 : 0);
        if (disc.glyph) {
            const DynamicColor& ink = lit       ? PanelStyle::toggleInkColor
                                      : hovered ? PanelStyle::inkColor
                                                : PanelStyle::secondaryColor;
            disc.glyph->setBackgroundColor(ink.resolved());
            disc.glyph->setOpacity(unreadable ? dimmed : 1);
        }
        // For a palette, being strong means being the chosen one; the other discs go by isOn.
        // Hover strengthens either.
        const bool strong =
            hovered || (item.kind == Item::Kind::palette ? item.paletteID == state_.config.palette : on);
        disc.label->setForegroundColor(
            (strong ? PanelStyle::inkColor : PanelStyle::secondaryColor).resolved());
    }

    for (const Row& row : rows_) {
        const Item& item = row.item;
        const bool dim = isDimmed(item);
        const bool hovered = hovered_ == item;
        // The process row only informs, and activate does nothing for it, so it never lights up
        // under the pointer.
        row.highlight->setOpacity(hovered && !dim && item.kind != Item::Kind::process ? 1 : 0);
        row.title->setOpacity(dim ? dimmed : 1);
        // The reasons stay readable: why the login item cannot be set, why the process cannot be ended.
        const bool readable =
            (item.kind == Item::Kind::login && state_.loginItem == LoginItemState::notInstalled) ||
            item.kind == Item::Kind::end;
        // Title and value can differ: with a refused process both end rows have dimmed titles, but
        // only the End row keeps its value at full opacity.
        const double valueOpacity = readable || !dim ? 1 : dimmed;
        row.value->setOpacity(valueOpacity);
        if (row.glyphs) {
            row.glyphs->setOpacity(valueOpacity);
        }
    }
}

} // namespace rumo::ui
