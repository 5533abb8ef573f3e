// The theme's fixed colours: light value and alpha, dark value and alpha.
#include "RumoUI/Theme/PanelStyle.h"

namespace rumo::ui {

// The row order matters because colors() indexes by PaletteID's numeric value; each row holds
// performance, efficiency and gpu, light before dark. A new palette needs its own row and a larger
// array size, or colors() gives it the last row.
const std::array<PanelStyle::PaletteColors, 3> PanelStyle::paletteTable{{
    // sea
    {{0x1F5FE0, 0x5B9BFF}, {0x0B8F7E, 0x45D1BD}, {0x7A4FD6, 0xB294FF}},
    // graphite
    {{0x1F2937, 0xF3F4F6}, {0x6B7280, 0x9AA1AD}, {0x8A6D2F, 0xC9B98F}},
    // warm
    {{0xDC4A2B, 0xFF8468}, {0xB9770A, 0xFFC857}, {0xB83280, 0xFF8FC4}},
}};

const DynamicColor PanelStyle::inkColor = dynamic(0x111827, 0xF3F4F6, 1, 1);
const DynamicColor PanelStyle::secondaryColor = dynamic(0x111827, 0xF3F4F6, 0.66, 0.66);
const DynamicColor PanelStyle::trackColor = dynamic(0x111827, 0xFFFFFF, 0.10, 0.13);
// Fainter than trackColor in both appearances: 0.065 against 0.10 in light, 0.08 against 0.13 in
// dark.
const DynamicColor PanelStyle::coreTrackColor = dynamic(0x111827, 0xFFFFFF, 0.065, 0.08);
const DynamicColor PanelStyle::badgeColor = dynamic(0x111827, 0xFFFFFF, 0.08, 0.11);
// Runs opposite to inkColor: white in light, near black in dark.
const DynamicColor PanelStyle::toggleInkColor = dynamic(0xFFFFFF, 0x14161B, 1, 1);
const DynamicColor PanelStyle::cardColor = dynamic(0xFFFFFF, 0x2C2F3A, 0.97, 0.96);
const DynamicColor PanelStyle::cardEdgeColor = dynamic(0x111827, 0xFFFFFF, 0.10, 0.16);
const DynamicColor PanelStyle::normalColor = dynamic(0x1C9A50, 0x4FD17F, 1, 1);
const DynamicColor PanelStyle::warningColor = dynamic(0xB26A00, 0xF0B54A, 1, 1);
const DynamicColor PanelStyle::criticalColor = dynamic(0xD23F31, 0xFF6B5E, 1, 1);
const DynamicColor PanelStyle::chipColor = dynamic(0x111827, 0xF3F4F6, 1, 1);
const DynamicColor PanelStyle::chipTextColor = dynamic(0xFFFFFF, 0x14161B, 1, 1);
const DynamicColor PanelStyle::controlColor = dynamic(0xFFFFFF, 0x2A2D34, 0.94, 0.94);
const DynamicColor PanelStyle::controlDiscColor = dynamic(0x111827, 0xFFFFFF, 0.08, 0.11);
const DynamicColor PanelStyle::controlDiscHoverColor = dynamic(0x111827, 0xFFFFFF, 0.15, 0.20);

} // namespace rumo::ui
