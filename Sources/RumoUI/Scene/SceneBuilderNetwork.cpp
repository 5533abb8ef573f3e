// The network module: the download rate at the left and the upload rate in the side column, on one line.
#include "RumoUI/Scene/SceneBuilder.h"

#include "RumoCore/Format/Format.h"

namespace rumo::ui {

Scene SceneBuilder::networkModule(std::optional<double> width, bool longUnits) const {
    const double sideW = side();
    const double w = width.value_or(sideW + figureWidth("888.8", longUnits ? "MB/s" : "M") + s(7));
    const NetworkSample* network = networkSample();
    // Unlike the rate cells of the small tiers, the module says "no reading yet" before the first snapshot.
    const std::string hover = reasonOf(&Snapshot::network);
    Scene scene;
    auto figure = [&](Glyph::Kind glyph, double NetworkSample::*rate, double x) {
        std::string number = "—";
        std::string unit;
        if (network != nullptr) {
            Format::Quantity q = Format::rate(network->*rate);
            number = std::move(q.number);
            unit = longUnits ? std::move(q.unit) : std::move(q.shortUnit);
        }
        unitFigure(scene, {x, 0}, Glyph::plain(glyph), Dial::disc(Paint::secondary), std::move(number),
                   std::move(unit), figureFont(), hover);
    };
    figure(Glyph::Kind::download, &NetworkSample::downBytesPerSecond, 0);
    figure(Glyph::Kind::upload, &NetworkSample::upBytesPerSecond, w - sideW);
    scene.size = {w, s(20)};
    return scene;
}

} // namespace rumo::ui
