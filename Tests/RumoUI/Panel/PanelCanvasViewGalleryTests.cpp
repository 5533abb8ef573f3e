// The gallery: the demonstration snapshot fitted by the panel model to sizes from the smallest readout to
// a full screen, painted by the canvas at backing scale 2 with its animated views at rest above the
// bitmap, in light and dark, English and Chinese, and written as PNG files to pictures/panel/ in the build
// folder for people to look at. Every tier of the ladder appears among them.
#include "RumoUI/Layers/MediaClock.h"
#include "RumoUI/Layers/Ticker.h"
#include "RumoUI/Panel/PanelCanvasView.h"
#include "RumoUI/Panel/PanelModel.h"

#include "CanvasFixture.h"

#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace rumo::testing {
namespace {

// Sizes that the ladder answers with each of its tiers, and a few in between.
const std::vector<ui::Size> sizes{
    {1920, 1080}, {900, 700}, {560, 640}, {360, 560}, {520, 300}, {300, 240},
    {240, 160},   {100, 320}, {700, 34},  {400, 40},  {200, 40},  {70, 30},
};

std::string tierName(const LayoutCandidate& candidate) {
    static const std::vector<std::string> names{"detailed", "full", "compact", "corner", "strip", "micro"};
    std::string name = names[static_cast<std::size_t>(rawValue(candidate.tier))];
    if (candidate.strip) {
        static const std::vector<std::string> styles{"rich", "plain", "vertical"};
        name += "-" + styles[static_cast<std::size_t>(rawValue(*candidate.strip))];
    }
    return name;
}

// The canvas as the widget shows it, on an opaque backdrop of the panel's appearance, one point of margin
// around it.
QImage onBackdrop(ui::PanelCanvasView& canvas, ui::ColorScheme scheme) {
    constexpr double s = 2;
    QImage picture(static_cast<int>((canvas.width() + 2) * s), static_cast<int>((canvas.height() + 2) * s),
                   QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(s);
    picture.fill(scheme == ui::ColorScheme::dark ? QColor(0x26, 0x27, 0x2B) : QColor(0xF4, 0xF4, 0xF6));
    canvas.render(&picture, QPoint(1, 1));
    return picture;
}

class PanelGalleryTest : public CanvasTest {};

TEST_F(PanelGalleryTest, EveryTierInBothAppearancesAndLanguages) {
    const QString folder = QStringLiteral(RUMO_BINARY_DIR "/pictures/panel");
    QDir(folder).removeRecursively(); // no pictures left from sizes no longer in the list
    QDir().mkpath(folder);
    // Every animation has ended by the time a picture is taken.
    ui::ManualMediaClock clock{100};
    ui::ScopedMediaClock use{clock};
    std::set<std::string> tiers;
    for (Language language : {Language::en, Language::zh}) {
        for (ui::ColorScheme scheme : {ui::ColorScheme::light, ui::ColorScheme::dark}) {
            appearance->set(scheme);
            ui::PanelModel model;
            Config config;
            config.language = language;
            config.hidden = {};
            model.apply(config);
            model.ingest(Snapshot::sample(8, 4, 24));
            ui::PanelCanvasView& canvas = *model.canvasView();
            canvas.setFixedBackingScale(2);
            canvas.show();
            for (const ui::Size& size : sizes) {
                model.setChoice(model.choice(size, false));
                const LayoutChoice& choice = model.choice();
                tiers.insert(tierName(choice.candidate));
                const ui::Size fitted = canvas.scene().size;
                EXPECT_LE(fitted.width, size.width) << tierName(choice.candidate);
                EXPECT_LE(fitted.height, size.height) << tierName(choice.candidate);
                canvas.resize(static_cast<int>(fitted.width), static_cast<int>(fitted.height));
                clock.advance(10);
                ui::Ticker::shared().tick();

                std::ostringstream name;
                name << tierName(choice.candidate) << "-" << size.width << "x" << size.height << "-"
                     << (language == Language::zh ? "zh" : "en") << "-"
                     << (scheme == ui::ColorScheme::dark ? "dark" : "light") << ".png";
                const QString path = folder + "/" + QString::fromStdString(name.str());
                EXPECT_TRUE(onBackdrop(canvas, scheme).save(path)) << path.toStdString();
            }
        }
    }
    for (const char* tier : {"detailed", "full", "compact", "corner", "micro"}) {
        EXPECT_TRUE(tiers.contains(tier)) << "no size chose the " << tier << " tier";
    }
    EXPECT_TRUE(tiers.contains("strip-rich") || tiers.contains("strip-plain")) << "no horizontal strip";
    EXPECT_TRUE(tiers.contains("strip-vertical")) << "no vertical strip";
}

} // namespace
} // namespace rumo::testing
