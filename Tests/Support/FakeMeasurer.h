#pragma once
// A measurer with round numbers for layout tests: every character (grapheme cluster) is half the font
// size wide, a Chinese, Japanese or Korean one a whole size; ascent 7/8, descent 1/4 and cap height
// 11/16 of the size. It counts its calls, so tests can see what the caches kept. It draws nothing.

#include "RumoUI/Text/Graphemes.h"
#include "RumoUI/Text/TextMeasurer.h"
#include "RumoUI/Text/Typesetter.h"

#include <QList>
#include <QString>

#include <memory>
#include <string>
#include <utility>

namespace rumo::testing {

class FakeMeasurer final : public ui::TextMeasurer {
public:
    static constexpr double ascentRatio = 0.875;
    static constexpr double descentRatio = 0.25;
    static constexpr double capHeightRatio = 0.6875;

    int fontCalls = 0;
    int metricsCalls = 0;
    int lineCalls = 0;

    static bool isWide(const std::string& character) {
        QString string = QString::fromStdString(character);
        if (string.isEmpty()) {
            return false;
        }
        char32_t c = string.toUcs4().front();
        return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
               (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0x20000 && c <= 0x3FFFD);
    }

    static double width(std::string_view text, double size) {
        double width = 0;
        for (const std::string& character : ui::graphemeClusters(text)) {
            width += isWide(character) ? size : size / 2;
        }
        return width;
    }

    QFont font(const ui::FontSpec&) override {
        ++fontCalls;
        return QFont();
    }
    ui::MeasuredMetrics metrics(const ui::FontSpec& fontSpec, const QFont&) override {
        ++metricsCalls;
        return {fontSpec.size * ascentRatio, fontSpec.size * descentRatio, fontSpec.size * capHeightRatio};
    }
    ui::TypesetLine line(std::string_view text, const ui::FontSpec& fontSpec, const QFont&) override {
        ++lineCalls;
        return {nullptr, width(text, fontSpec.size)};
    }
    void draw(QPainter&, const ui::TypesetLine&, double, double) override {}
};

// Puts a measurer under Typesetter for one scope, then the real one back (both with empty caches).
class ScopedMeasurer {
public:
    explicit ScopedMeasurer(std::shared_ptr<ui::TextMeasurer> measurer) {
        ui::Typesetter::setMeasurer(std::move(measurer));
    }
    ~ScopedMeasurer() { ui::Typesetter::setMeasurer(nullptr); }
    ScopedMeasurer(const ScopedMeasurer&) = delete;
    ScopedMeasurer& operator=(const ScopedMeasurer&) = delete;
};

// The usual case: a fresh fake, kept reachable for its counters.
class UsingFakeMeasurer {
public:
    UsingFakeMeasurer()
        : fake_(std::make_shared<FakeMeasurer>())
        , scope_(fake_) {}
    FakeMeasurer& operator*() const { return *fake_; }
    FakeMeasurer* operator->() const { return fake_.get(); }

private:
    std::shared_ptr<FakeMeasurer> fake_;
    ScopedMeasurer scope_;
};

} // namespace rumo::testing
