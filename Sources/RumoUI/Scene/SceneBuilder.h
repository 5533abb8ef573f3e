#pragma once
// Turns one snapshot and one layout of the ladder into one Scene: the frame of every panel tier and the
// modules and readouts they place. A builder is a plain value made for one request and keeps nothing
// between builds. Without a snapshot (measuring) every readout shows its placeholder, and every width
// reserved for a changing figure comes from a fixed sample text, so a measured layout keeps its size once
// readings arrive.
//
// Lengths: s is style.scale; a length written 15s in a comment is 15 × s points. Every module and cell is
// built as a small Scene in its own coordinates (origin top-left) and merged with Scene::append.
//
// Files: SceneBuilder.cpp (entry, stretch limits, stack, split), SceneBuilderColumns.cpp (the column
// layouts), SceneBuilderFigures.cpp (badges, figure cells, sample widths), SceneBuilderHovers.cpp (hover
// texts), SceneBuilderCPU.cpp (CPU header and module, temperature place), SceneBuilderCoreBars.cpp (cores,
// core bars, GPU bar), SceneBuilderMemory.cpp, SceneBuilderNetwork.cpp, SceneBuilderDetailRows.cpp,
// SceneBuilderProcesses.cpp, SceneBuilderCorner.cpp, SceneBuilderStrips.cpp, SceneBuilderMicro.cpp.

#include "RumoCore/LayoutLadder/LayoutRecords.h"
#include "RumoCore/Model/ModuleID.h"
#include "RumoCore/Model/Network.h"
#include "RumoCore/Model/Process.h"
#include "RumoCore/Model/Snapshot.h"
#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Glyphs/Glyph.h"
#include "RumoUI/Scene/MachineShape.h"
#include "RumoUI/Scene/Scene.h"
#include "RumoUI/Text/FontSpec.h"
#include "RumoUI/Theme/Paint.h"
#include "RumoUI/Theme/PanelStyle.h"

#include <optional>
#include <string>
#include <vector>

namespace rumo::ui {

class SceneBuilder {
public:
    // Where the CPU temperature stands: beside the CPU figure (the processors' own sensors), at the tail of
    // the CPU headline, or paired with the machine power in the detail rows.
    enum class TemperaturePlace { beside, tail, withPower };

    // What a badge shows around its glyph: a ring gauge (no fraction: no reading, only the tinted badge)
    // or a plain tinted disc.
    struct Dial {
        enum class Kind { ring, disc };
        Kind kind;
        std::optional<double> fraction;
        Paint paint;

        static Dial ring(std::optional<double> fraction, Paint paint) {
            return {Kind::ring, fraction, paint};
        }
        static Dial disc(Paint paint) { return {Kind::disc, std::nullopt, paint}; }
        bool operator==(const Dial&) const = default;
    };

    // A figure cell and the width a layout reserves for it.
    struct SizedScene {
        Scene scene;
        double width;
    };

    std::optional<Snapshot> snapshot; // absent while measuring
    MachineShape machine;
    std::vector<ModuleID> modules; // the shown modules, in the user's order
    PanelStyle style;
    ProcessSort processSort = ProcessSort::cpu;

    SceneBuilder(std::optional<Snapshot> snapshot, MachineShape machine, std::vector<ModuleID> modules,
                 PanelStyle style);

    // --- Entry, stretch limits and the column plan (SceneBuilder.cpp, SceneBuilderColumns.cpp)

    // Extras are unscaled points, clamped to 0 and the candidate's stretch limit; the size is rounded up
    // to whole points.
    Scene build(const LayoutCandidate& candidate, double extraWidth, double extraHeight) const;
    Scene build(const LayoutChoice& choice) const;
    // How far a candidate may grow beyond its natural size, in unscaled points.
    static Extent stretchLimit(const LayoutCandidate& candidate, const std::vector<ModuleID>& modules);
    // The entries of a column layout: the stacked modules, and one gpu entry for the detail block.
    static std::vector<ModuleID> stack(const LayoutCandidate& candidate,
                                       const std::vector<ModuleID>& modules);
    static std::vector<std::vector<ModuleID>> split(const std::vector<ModuleID>& entries, int into);
    // The detailed, full and compact tiers; extra is already scaled.
    Scene columns(const LayoutCandidate& candidate, Size extra) const;

    // --- Figures, dials and sample widths (SceneBuilderFigures.cpp)

    // A 20s badge at a top-left point, with a ring arc when the dial has a fraction; the size stays zero.
    Scene badge(const Glyph& glyph, const Dial& dial, Point at) const;
    // 20s + 6s + the number in the font (the figure font when none), + 3s + the unit in the unit font.
    double figureWidth(const std::string& number, const std::string& unit,
                       const std::optional<FontSpec>& font = std::nullopt) const;
    double labeledWidth(const std::string& label, const std::string& number, const std::string& unit) const;
    // The right-hand column every module shares, so right-hand figures line up; at least 78s.
    double side() const;
    Dial memoryDial() const;
    // Figure cells: a badge at (x, middle − 10s), one text after it and a hover region over both.
    Scene cpuFigure(double x, double middle) const;
    Scene gpuFigure(double x, double middle) const;
    SizedScene memoryFigure(bool full, double x, double middle) const;
    Scene shortRate(const Glyph& glyph, double NetworkSample::*rate, double x, double middle) const;
    Scene temperatureFigure(double x, double middle,
                            const std::optional<FontSpec>& font = std::nullopt) const;

    // --- Hover texts (SceneBuilderHovers.cpp): the reading in the current language, the reading's own
    // reason when it is unavailable, "no reading yet" without a snapshot (memory: the empty text).

    std::string cpuHover() const;
    std::string gpuHover() const;
    std::string powerHover() const;
    std::string temperatureHover() const;
    std::string memoryHover() const;
    static std::string noReadingYet();

    // --- CPU module and temperature place (SceneBuilderCPU.cpp)

    bool gpuColumn() const;               // cpu and gpu both shown: the GPU gets a column in the CPU module
    bool temperatureIsProcessors() const; // the CPU temperature comes from the clusters' own sensors
    bool temperatureLeavesTitle() const;  // cpu and gpu shown, and the temperature is not the processors'
    TemperaturePlace temperaturePlace(bool pairs) const;
    // Draws the 20s headline line into scene; returns its height.
    double cpuHeader(Scene& scene, Point origin, double width, double tail, bool gpu, TemperaturePlace place,
                     bool columns) const;
    Scene cpuModule(std::optional<double> width, std::optional<double> height, bool numbers,
                    double minimumBars, bool compact, bool alone) const;

    // --- Core bars and the GPU bar (SceneBuilderCoreBars.cpp)

    // The sample's cores when it has the machine's shape, else one placeholder per machine slot.
    std::vector<CoreSample> cores() const;
    Scene bars(const Rect& in, bool mini, std::optional<double> hoverHeight) const;
    Scene gpuBar(const Rect& in, bool frequency, std::optional<double> hoverHeight) const;
    double miniBarsWidth() const;

    // --- Memory, network, detail rows and processes (SceneBuilderMemory.cpp, SceneBuilderNetwork.cpp,
    // SceneBuilderDetailRows.cpp, SceneBuilderProcesses.cpp). Each fills the given width, or takes its
    // natural width from sample texts when none is given.

    Scene memoryModule(std::optional<double> width, bool detail) const;
    Scene networkModule(std::optional<double> width, bool longUnits) const;
    // None when there is no GPU or power row to show.
    std::optional<Scene> detailRows(std::optional<double> width) const;
    Scene processModule(std::optional<double> width, int count, bool roomy, bool wide) const;

    // --- The small tiers (SceneBuilderCorner.cpp, SceneBuilderStrips.cpp, SceneBuilderMicro.cpp); extras
    // are already scaled and clamped.

    Scene corner(Size extra) const;
    Scene cornerPairs(Size extra) const;
    Scene horizontalStrip(bool rich) const;
    Scene verticalStrip(Size extra) const;
    Scene micro() const;

private:
    double s(double points) const { return points * style.scale; }
    bool shows(ModuleID module) const;
    // The snapshot's readings that hold a value; null without a snapshot or when unavailable.
    const CPUSample* cpuSample() const;
    const GPUSample* gpuSample() const;
    const MemorySample* memorySample() const;
    const NetworkSample* networkSample() const;
    const PowerSample* powerSample() const;

    FontSpec headlineFont() const;
    FontSpec figureFont() const;
    FontSpec unitFont() const;
    FontSpec labelNumberFont() const;

    // A run of text whose width is the typeset width rounded up to 0.5 pt.
    static TextItem text(std::string string, double x, double baseline, const FontSpec& font, Paint paint);
    // The baseline that centres a font's cap height on a middle line.
    static double centredBaseline(double middle, const FontSpec& font);
    // A badge, one text after it at 26s and a hover region over both.
    Scene figureCell(const Glyph& glyph, const Dial& dial, std::string figure, std::string hover, double x,
                     double middle, const std::optional<FontSpec>& font) const;
    // A badge at `at`, a number at 26s centred on the badge's middle, a unit 3s after it (none when empty)
    // and one hover region over all three: the headline figures, the detail rows, the network figures.
    void unitFigure(Scene& scene, Point at, const Glyph& glyph, const Dial& dial, std::string number,
                    std::string unit, const FontSpec& numberFont, std::string hover) const;
    // Badge, big number and "%" after it, with one hover region: the CPU and GPU headline figures.
    void headlineFigure(Scene& scene, Point at, const Glyph& glyph, const Dial& dial, std::string number,
                        std::string hover) const;
    void cpuHeadlineFigure(Scene& scene, Point at) const;
    void gpuHeadlineFigure(Scene& scene, Point at) const;
    // A module's reading's own reason, or "no reading yet" without a snapshot; empty for a value.
    template <class T> std::string reasonOf(Reading<T> Snapshot::*reading) const {
        return snapshot ? ((*snapshot).*reading).reason().value_or("") : noReadingYet();
    }
    // The colour of a pressure level: normal, warning or critical; `unavailable` without a level.
    static Paint pressurePaint(const Reading<PressureLevel>& pressure, Paint unavailable);

    // The used-memory meter over `meter` with a reading, and always a hover region over it grown by 4s
    // above and below (SceneBuilderMemory.cpp).
    void memoryMeter(Scene& scene, const Rect& meter) const;
    // The outlined swap meter and its hover region, with a memory reading only.
    void swapMeter(Scene& scene, const Rect& meter) const;

    // The corner layouts' shared widths (SceneBuilderCorner.cpp): the core bars at 5s a bar, and the figure
    // cell L that holds any of their figures.
    double cornerBarsWidth() const;
    double cornerFigureWidth() const;
    // The machine's power figure: its machine glyph, the system watts and "W".
    Scene powerCell(double x, double middle) const;
};

} // namespace rumo::ui
