// Badges, figure cells and the widths reserved for changing figures. Reserved widths are measured on fixed
// sample texts in the monospaced-digit font, never on live values.
#include "RumoUI/Scene/SceneBuilder.h"

#include "RumoCore/Format/Format.h"
#include "RumoUI/Scene/PanelFonts.h"
#include "RumoUI/Strings/Strings.h"
#include "RumoUI/Text/Typesetter.h"

#include <algorithm>
#include <cmath>

namespace rumo::ui {

// Turns readings into the small pieces that the larger layouts are made of: a badge with an
// optional ring arc, a number beside it, perhaps a unit, and a hover region around them. The
// per-reading functions fetch a sample, choose its paint and text, and hand both to figureCell,
// which draws through badge and text. unitFigure does the same for a number with a separate unit,
// but appends to the caller's scene. The width functions repeat the gaps used in drawing, so a gap
// changed in one place must be changed in the other too.
Paint SceneBuilder::pressurePaint(const Reading<PressureLevel>& pressure, Paint unavailable) {
    const PressureLevel* level = pressure.valuePtr();
    // The caller chooses the fallback: memoryDial passes the secondary paint, while memoryMeter
    // passes the normal one.
    if (level == nullptr) {
        return unavailable;
    }
    switch (*level) {
    case PressureLevel::normal:
        return Paint::normal;
    case PressureLevel::warning:
        return Paint::warning;
    case PressureLevel::critical:
        return Paint::critical;
    }
    // Reached only by a value outside the three enumerators. The switch has no default, so a
    // compiler can warn when a level is added.
    return unavailable;
}

TextItem SceneBuilder::text(std::string string, double x, double baseline, const FontSpec& font,
                            Paint paint) {
    // Measured before the string is moved into the item, since the moved-from string could no
    // longer be measured.
    const double width = PanelFonts::width(string, font);
    return TextItem{std::move(string), x, baseline, width, font, paint};
}

// Centres capital letters and digits, not the whole line box, on the middle. The cap height is
// rounded up first: a height of 9.2 counts as 10 and puts the baseline 5 below the middle.
double SceneBuilder::centredBaseline(double middle, const FontSpec& font) {
    return middle + std::ceil(Typesetter::metrics(font).capHeight) * 0.5;
}

Scene SceneBuilder::badge(const Glyph& glyph, const Dial& dial, Point at) const {
    const Rect square{at.x, at.y, s(20), s(20)};
    Scene scene;
    scene.shapes.push_back(ShapeItem{square, dial.paint, ShapeItem::Kind::badge(glyph, dial.paint)});
    // A ring without a fraction gets the badge but no arc, so an unknown value looks different
    // from a disc only through its missing arc's data, not through an error mark.
    if (dial.kind == Dial::Kind::ring && dial.fraction) {
        scene.arcs.push_back(ArcItem{square, *dial.fraction, dial.paint});
    }
    return scene;
}

// Mirrors unitFigure: a badge of 20, a gap of 6, the number, then a gap of 3 and the unit if there
// is one. The number is measured in the given font, or in the figure font without one.
double SceneBuilder::figureWidth(const std::string& number, const std::string& unit,
                                 const std::optional<FontSpec>& font) const {
    double width = s(20) + s(6) + PanelFonts::width(number, font.value_or(figureFont()));
    if (!unit.empty()) {
        width += s(3) + PanelFonts::width(unit, unitFont());
    }
    return width;
}

double SceneBuilder::labeledWidth(const std::string& label, const std::string& number,
                                  const std::string& unit) const {
    // The two gaps of 4 are those before the number and before the unit in the detail line of the
    // memory module.
    return s(4) + s(4) + PanelFonts::width(label, unitFont()) + PanelFonts::width(number, labelNumberFont()) +
           PanelFonts::width(unit, unitFont());
}

// The modules place their side column at their width minus this value, so they line up only while
// they all use this one result. It depends on the shown modules, the language and the fonts, not
// on readings, so the column stays put as figures change.
double SceneBuilder::side() const {
    double width = std::max(s(78), labeledWidth(Strings::pick("Swap", "交换"), "88.8", "GB"));
    width = std::max(width, figureWidth("888.8", "MB/s"));
    if (shows(ModuleID::gpu)) {
        width = std::max(width, figureWidth("88.8", "GB"));
    }
    if (shows(ModuleID::power)) {
        width = std::max(width, figureWidth("888.8", "W"));
    }
    return width;
}

SceneBuilder::Dial SceneBuilder::memoryDial() const {
    const MemorySample* memory = memorySample();
    if (memory == nullptr) {
        return Dial::ring(std::nullopt, Paint::secondary);
    }
    // With the memory known but its pressure unavailable, the ring still shows the used share, in
    // the secondary paint.
    return Dial::ring(memory->usedFraction(), pressurePaint(memory->pressure, Paint::secondary));
}

// Takes the vertical middle of the cell, unlike unitFigure, which takes the top left corner.
Scene SceneBuilder::figureCell(const Glyph& glyph, const Dial& dial, std::string figure, std::string hover,
                               double x, double middle, const std::optional<FontSpec>& font) const {
    const FontSpec f = font.value_or(figureFont());
    Scene scene = badge(glyph, dial, {x, middle - s(10)});
    TextItem item = text(std::move(figure), x + s(26), centredBaseline(middle, f), f, Paint::ink);
    // The hover area covers badge and text together, gap included. It has to be worked out before
    // the item is moved into the scene.
    const Rect area = Rect{x, middle - s(10), s(20), s(20)}.united(item.frame());
    scene.texts.push_back(std::move(item));
    scene.hovers.push_back(HoverRegion{area, std::move(hover)});
    return scene;
}

void SceneBuilder::unitFigure(Scene& scene, Point at, const Glyph& glyph, const Dial& dial,
                              std::string number, std::string unit, const FontSpec& numberFont,
                              std::string hover) const {
    // Number and unit share the baseline worked out from the number's font, so the smaller unit
    // stands on the same line instead of being centred by itself.
    const double baseline = centredBaseline(at.y + s(10), numberFont);
    scene.append(badge(glyph, dial, at), {0, 0});
    TextItem figure = text(std::move(number), at.x + s(26), baseline, numberFont, Paint::ink);
    Rect area = Rect{at.x, at.y, s(20), s(20)}.united(figure.frame());
    // The unit follows the real width of the number, not a reserved one. This reads the figure
    // before it is moved away below.
    const double unitX = figure.x + figure.width + s(3);
    scene.texts.push_back(std::move(figure));
    if (!unit.empty()) {
        TextItem after = text(std::move(unit), unitX, baseline, unitFont(), Paint::secondary);
        area = area.united(after.frame());
        scene.texts.push_back(std::move(after));
    }
    scene.hovers.push_back(HoverRegion{area, std::move(hover)});
}

Scene SceneBuilder::cpuFigure(double x, double middle) const {
    const CPUSample* cpu = cpuSample();
    const std::optional<double> usage = cpu ? std::optional(cpu->usage()) : std::nullopt;
    return figureCell(Glyph::plain(Glyph::Kind::cpu), Dial::ring(usage, Paint::performance),
                      (usage ? Format::percent(*usage) : std::string("—")) + "%", cpuHover(), x, middle,
                      std::nullopt);
}

Scene SceneBuilder::gpuFigure(double x, double middle) const {
    const GPUSample* gpu = gpuSample();
    const std::optional<double> usage = gpu ? std::optional(gpu->usage) : std::nullopt;
    // The percent sign goes only with a real reading, so without a sample the cell shows a bare
    // dash.
    return figureCell(Glyph::plain(Glyph::Kind::gpu), Dial::ring(usage, Paint::gpu),
                      usage ? Format::percent(*usage) + "%" : std::string("—"), gpuHover(), x, middle,
                      std::nullopt);
}

// The full form shows used and total memory, the short one the used share.
SceneBuilder::SizedScene SceneBuilder::memoryFigure(bool full, double x, double middle) const {
    std::string figure = "—";
    if (const MemorySample* memory = memorySample()) {
        figure = full
                     ? Format::gigabytes(memory->used) + " / " + Format::gigabytesCompact(memory->total) + "G"
                     : Format::percent(memory->usedFraction()) + "%";
    }
    Scene scene = figureCell(Glyph::plain(Glyph::Kind::memory), memoryDial(), std::move(figure),
                             memoryHover(), x, middle, std::nullopt);
    // The width returned is the one reserved for the widest sample text, not the drawn one, so
    // whatever is placed after this cell doesn't shift when the figure gains a digit.
    return {std::move(scene), figureWidth(full ? "88.8 / 888G" : "100%", "")};
}

// The member pointer selects which rate of the sample is shown, so one function serves both
// directions.
Scene SceneBuilder::shortRate(const Glyph& glyph, double NetworkSample::*rate, double x,
                              double middle) const {
    const NetworkSample* network = networkSample();
    std::string figure = network ? Format::rate(network->*rate).shortText() : std::string("—");
    // Without a snapshot a rate cell says nothing, unlike the network module.
    std::string hover = snapshot ? snapshot->network.reason().value_or("") : std::string();
    return figureCell(glyph, Dial::disc(Paint::secondary), std::move(figure), std::move(hover), x, middle,
                      std::nullopt);
}

Scene SceneBuilder::temperatureFigure(double x, double middle, const std::optional<FontSpec>& font) const {
    const CPUSample* cpu = cpuSample();
    const Temperature* temperature = cpu ? cpu->temperature.valuePtr() : nullptr;
    // The paint tells where the reading comes from: the performance colour when
    // temperatureIsProcessors() holds, else the secondary one.
    return figureCell(Glyph::plain(Glyph::Kind::temperature),
                      Dial::disc(temperatureIsProcessors() ? Paint::performance : Paint::secondary),
                      temperature ? Format::degrees(temperature->celsius) : std::string("—"),
                      temperatureHover(), x, middle, font);
}

} // namespace rumo::ui
