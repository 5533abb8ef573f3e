/*
 * Runs each control test against fixed surroundings and records what the face under test reports.
 * SetUp puts fixed sources into the process-wide appearance, motion and language settings, while
 * the members replace the measurer and the media clock before SetUp runs. A face from makeFace
 * writes its callbacks into changes, actions and resizes, which the test reads after sending
 * events with mouse or click, or after activating an item.
 */
#pragma once
// What every control suite sets up: a fixed light appearance, motion allowed, English texts, and the
// fake measurer for layout numbers that do not hang on a font. Each piece can be changed by the test.

#include "RumoUI/Control/ControlFace.h"
#include "RumoUI/Control/ControlLayout.h"
#include "RumoUI/Layers/MediaClock.h"
#include "RumoUI/Strings/PreferredLanguages.h"
#include "RumoUI/Strings/Strings.h"
#include "RumoUI/Theme/Appearance.h"
#include "RumoUI/Theme/MotionPreferences.h"

#include "Support/FakeMeasurer.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rumo::ui::test {

using Kind = ControlItem::Kind;

struct Change {
    std::string key;
    std::string value;
    Config config;
    // The config is left out of the comparison, so an expected value can be written as key and
    // value alone; a test that cares about the config reads it from the record.
    bool operator==(const Change& other) const { return key == other.key && value == other.value; }
};

// GoogleTest finds this by argument-dependent lookup and prints a failed comparison as, say,
// "interval = 2" instead of raw bytes.
inline void PrintTo(const Change& change, std::ostream* out) {
    *out << change.key << " = " << change.value;
}

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Appearance::shared().setSource(std::make_unique<FixedAppearance>(ColorScheme::light));
        setReduceMotion(false);
        Strings::language = Language::en;
        PreferredLanguages::setSource([] { return std::vector<std::string>{"en-GB"}; });
    }
    void TearDown() override {
        Strings::language = Language::automatic;
        PreferredLanguages::setSource(nullptr);
        setReduceMotion(false);
    }

    static void setReduceMotion(bool reduce) {
        MotionPreferences::shared().setSource(std::make_unique<FixedMotion>(reduce, false));
    }
    static void setScheme(ColorScheme scheme) {
        Appearance::shared().setSource(std::make_unique<FixedAppearance>(scheme));
    }

    // A face that records what it reports.
    std::unique_ptr<ControlFace> makeFace(ControlPanelState state = {},
                                          std::optional<ControlProcessContext> process = std::nullopt) {
        auto face = std::make_unique<ControlFace>(std::move(state));
        // Applied before the callbacks are set, so nothing this step reports can end up in the
        // records.
        if (process) {
            face->apply(face->state(), process);
        }
        // The callbacks hold the fixture's address, so the face must not report anything after the
        // fixture is gone.
        face->onChange = [this](const Config& config, const std::string& key, const std::string& value) {
            changes.push_back({key, value, config});
        };
        face->onAction = [this](ControlAction action) { actions.push_back(action); };
        face->onResize = [this] { ++resizes; };
        return face;
    }

    // A mouse event at a point of the widget: a move carries no button, a release no buttons held.
    static void mouse(QWidget& widget, QEvent::Type type, Point at, Qt::MouseButton button = Qt::LeftButton) {
        const QPointF local(at.x, at.y);
        const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
        QMouseEvent event(type, local, widget.mapToGlobal(local), changed, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &event);
    }
    static void click(QWidget& widget, Point at) {
        mouse(widget, QEvent::MouseButtonPress, at);
        mouse(widget, QEvent::MouseButtonRelease, at);
    }

    // A missing disc fails the test but does not stop it; the first disc is returned because a
    // reference needs a target, so the face must have at least one.
    static const ControlFace::Disc& discOf(const ControlFace& face, ControlItem item) {
        for (const auto& disc : face.discs()) {
            if (disc.item == item) {
                return disc;
            }
        }
        ADD_FAILURE() << "no disc";
        return face.discs().front();
    }
    // Null means that the face has no such row, which a test may well expect, so nothing fails
    // here.
    static const ControlFace::Row* rowOf(const ControlFace& face, ControlItem item) {
        for (const auto& row : face.rows()) {
            if (row.item == item) {
                return &row;
            }
        }
        return nullptr;
    }

    testing::UsingFakeMeasurer fake;
    ManualMediaClock clock{100};
    // Declared after the clock it refers to, and so destroyed before it.
    ScopedMediaClock useClock{clock};
    std::vector<Change> changes;
    std::vector<ControlAction> actions;
    int resizes = 0;
};

} // namespace rumo::ui::test
