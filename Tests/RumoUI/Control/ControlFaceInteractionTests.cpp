// What each disc and row does: the key and value every toggle reports, the actions, presses, and the
// toggle, squeeze and ring animations (none of them under Reduce Motion).
#include "ControlFixture.h"

#include "RumoUI/Layers/Presentation.h"
#include "RumoUI/Theme/PanelStyle.h"

namespace rumo::ui::test {
namespace {

using ControlFaceInteraction = ControlTest;

// The layer's frame is in the face's coordinates, so its middle can be passed to the mouse helpers
// as it is: a 30-point disc at (22, 22) gives (37, 37).
Point centre(const ControlFace::Disc& disc) {
    const Rect frame = disc.layer->frame();
    return {frame.midX(), frame.midY()};
}

TEST_F(ControlFaceInteraction, EveryToggleReportsItsKeyAndTheNewValue) {
    struct Case {
        ControlItem item;
        std::string key;
        std::string value;
    };
    // Each value is the default configuration after one toggle. The default modules are cpu,
    // memory, network and processes, so switching one off leaves the other three in order; GPU and
    // Power are reported under "hidden", which lists what is off.
    const Case cases[] = {
        {ControlItem::module(ModuleID::memory), "modules", R"(["cpu", "network", "processes"])"},
        {ControlItem::module(ModuleID::network), "modules", R"(["cpu", "memory", "processes"])"},
        {ControlItem::module(ModuleID::processes), "modules", R"(["cpu", "memory", "network"])"},
        {ControlItem::module(ModuleID::gpu), "hidden", R"(["gpu"])"},
        {ControlItem::module(ModuleID::power), "hidden", R"(["power"])"},
        {Kind::floating, "floating", "true"},
        {Kind::menuBar, "menuBar", "false"},
        {Kind::motion, "motion", "false"},
        {Kind::resizeEdges, "resizeEdges", "false"},
        {ControlItem::palette(PaletteID::graphite), "palette", R"("graphite")"},
        {ControlItem::palette(PaletteID::warm), "palette", R"("warm")"},
    };
    for (const Case& c : cases) {
        changes.clear();
        // A new face for each case, so that no toggle builds on the one before. `changes` belongs
        // to the fixture and outlives the faces, hence the clear above.
        auto face = makeFace();
        face->activate(c.item);
        ASSERT_EQ(changes.size(), 1u) << c.key;
        EXPECT_EQ(changes[0].key, c.key);
        EXPECT_EQ(changes[0].value, c.value);
        // The record handed along carries the change, and is the face's own copy.
        EXPECT_EQ(changes[0].config, face->state().config);
        // Needed beside the equality above, which would also hold if neither record had taken the
        // change.
        EXPECT_NE(changes[0].config, Config{});
        EXPECT_TRUE(actions.empty());
    }
    // Switched back on, a module joins the end of the user's order.
    changes.clear();
    auto face = makeFace();
    // Off, then on again: the second report puts memory behind processes instead of in its old
    // second place.
    face->activate(ControlItem::module(ModuleID::memory));
    face->activate(ControlItem::module(ModuleID::memory));
    EXPECT_EQ(changes.back().value, R"(["cpu", "network", "processes", "memory"])");
    face->activate(ControlItem::module(ModuleID::gpu));
    // Both are on by default, so these two activations leave `hidden` with the two of them.
    face->activate(ControlItem::module(ModuleID::power));
    EXPECT_EQ(changes.back().value, R"(["gpu", "power"])");
}

TEST_F(ControlFaceInteraction, TheCurrentPaletteReportsNothingAndAnotherMovesTheRing) {
    auto face = makeFace();
    face->activate(ControlItem::palette(PaletteID::sea));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(face->ring().animation("position"), nullptr);

    face->activate(ControlItem::palette(PaletteID::warm));
    // The layer's own position is the destination at once, while the animation covers the way
    // there. Warm stands in the third column of the third row: 22 + 2 * 54 + 15 = 145 and 22 + 2 *
    // 66 + 15 = 169.
    EXPECT_EQ(face->ring().position(), Point(145, 169));
    const Animation* move = face->ring().animation("position");
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->duration, 0.26);
    EXPECT_EQ(move->timing, Timing::easeInEaseOut);
    EXPECT_EQ(face->state().config.palette, PaletteID::warm);
    // The lit discs take the new palette's colour.
    const auto& warm = PanelStyle::colors(PaletteID::warm).performance;
    EXPECT_EQ(discOf(*face, ControlItem::module(ModuleID::memory)).fill->backgroundColor(),
              PanelStyle::dynamic(warm.light, warm.dark).resolved());

    setReduceMotion(true);
    auto still = makeFace();
    still->activate(ControlItem::palette(PaletteID::graphite));
    EXPECT_EQ(still->ring().position(), Point(91, 169));
    EXPECT_EQ(still->ring().animation("position"), nullptr); // it jumps
    EXPECT_EQ(changes.back().value, R"("graphite")");
}

TEST_F(ControlFaceInteraction, SwitchingOnSpringsTheFillAndSwitchingOffShrinksIt) {
    auto face = makeFace();
    // Held by reference across both toggles, which works as long as a toggle repaints the disc and
    // does not rebuild the face; a rebuild replaces the discs.
    const auto& power = discOf(*face, ControlItem::module(ModuleID::power));
    face->activate(ControlItem::module(ModuleID::power)); // on -> off
    const Animation* shrink = power.fill->animation("spread");
    ASSERT_NE(shrink, nullptr);
    EXPECT_EQ(shrink->duration, 0.18);
    EXPECT_EQ(shrink->timing, Timing::easeIn);
    // "spread" shrinks the scale, while "hold" keeps the presented opacity at 1: the layer's own
    // opacity is already 0, and without the hold the fill would vanish before it shrank.
    ASSERT_NE(power.fill->animation("hold"), nullptr);
    EXPECT_EQ(power.fill->opacity(), 0);
    // Half way the fill still shows, partly shrunk; at the end it is gone.
    const double t = clock.now();
    // 0.09 is half of the 0.18 s shrink; 0.2 lies past its end, where both values have reached 0.
    EXPECT_EQ(presentedValue(*power.fill, KeyPath::opacity, t + 0.09).number(), 1);
    const double half = presentedValue(*power.fill, KeyPath::scale, t + 0.09).number();
    EXPECT_GT(half, 0);
    EXPECT_LT(half, 1);
    EXPECT_EQ(presentedValue(*power.fill, KeyPath::scale, t + 0.2).number(), 0);
    EXPECT_EQ(presentedValue(*power.fill, KeyPath::opacity, t + 0.2).number(), 0);

    // Back on half way through: the spring starts from where the fill stands.
    clock.advance(0.09);
    face->activate(ControlItem::module(ModuleID::power));
    const Animation* spring = power.fill->animation("spread");
    ASSERT_NE(spring, nullptr);
    const auto& motion = std::get<Animation::Spring>(spring->motion);
    EXPECT_DOUBLE_EQ(motion.from->number(), half);
    EXPECT_EQ(motion.to.number(), 1);
    EXPECT_EQ(motion.parameters.stiffness, 380);
    EXPECT_EQ(motion.parameters.damping, 22);
    // The duration is derived from the spring's parameters, so changing the stiffness or the
    // damping changes it too.
    EXPECT_EQ(spring->duration, motion.parameters.settlingDuration());
    EXPECT_EQ(power.fill->scale(), 1);
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(ControlFaceInteraction, ReduceMotionSwitchesAtOnceAndDoesNotSqueeze) {
    setReduceMotion(true);
    auto face = makeFace();
    const auto& memory = discOf(*face, ControlItem::module(ModuleID::memory));
    // The squeeze belongs to a press, so this goes through mouse events instead of activate().
    mouse(*face, QEvent::MouseButtonPress, centre(memory));
    EXPECT_EQ(memory.layer->animation("transform.scale"), nullptr);
    mouse(*face, QEvent::MouseButtonRelease, centre(memory));
    EXPECT_EQ(memory.fill->animation("spread"), nullptr);
    EXPECT_EQ(memory.fill->animation("hold"), nullptr);
    // Memory is on by default; the click turns it off, and the fill is at 0 without passing
    // through a shrink.
    EXPECT_EQ(memory.fill->scale(), 0);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].key, "modules");
}

TEST_F(ControlFaceInteraction, APressSqueezesAndAReleaseElsewhereCancelsTheClick) {
    auto face = makeFace();
    const auto& quit = discOf(*face, Kind::quit);
    mouse(*face, QEvent::MouseButtonPress, centre(quit));
    EXPECT_EQ(face->pressed(), ControlItem(Kind::quit));
    EXPECT_EQ(quit.layer->scale(), 0.9);
    const Animation* down = quit.layer->animation("transform.scale");
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->duration, 0.09);
    EXPECT_EQ(down->timing, Timing::easeOut);

    mouse(*face, QEvent::MouseButtonRelease, {5, 5}); // outside every item
    EXPECT_FALSE(face->pressed());
    EXPECT_EQ(quit.layer->scale(), 1);
    EXPECT_EQ(quit.layer->animation("transform.scale")->duration, 0.18);
    EXPECT_TRUE(actions.empty());

    // A right button does nothing; a whole left click acts.
    mouse(*face, QEvent::MouseButtonPress, centre(quit), Qt::RightButton);
    EXPECT_FALSE(face->pressed());
    click(*face, centre(quit));
    // One action in all: the cancelled press and the right button added none.
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0], ControlAction{ControlAction::Kind::quit});
}

TEST_F(ControlFaceInteraction, ActionsOfTheDiscsAndRows) {
    ControlPanelState state;
    state.loginItem = LoginItemState::off;
    // No refusal in the context, so End and Force End may act; the "Protected" one in the next
    // test stops both.
    auto face = makeFace(state, ControlProcessContext{"zsh", 7});
    face->activate(Kind::panel);
    face->activate(Kind::quit);
    face->activate(Kind::more);
    face->activate(Kind::login);
    face->activate(Kind::file);
    face->activate(Kind::process);
    face->activate(Kind::end);
    face->activate(Kind::forceEnd);
    using A = ControlAction;
    // End asks with false and Force End with true. More and the process row are missing from the
    // list: More changes the size, and the process row reports nothing.
    EXPECT_EQ(actions, (std::vector<A>{A{A::Kind::togglePanel}, A{A::Kind::quit}, A{A::Kind::loginItem},
                                       A{A::Kind::openFile}, A::endProcess(false), A::endProcess(true)}));
    EXPECT_TRUE(changes.empty());
    // More alone counts: one resize when it opens, one when it closes.
    EXPECT_EQ(resizes, 1);
    EXPECT_TRUE(face->expanded());
    face->activate(Kind::more);
    EXPECT_FALSE(face->expanded());
    EXPECT_EQ(resizes, 2);
}

TEST_F(ControlFaceInteraction, RowsThatCannotActDoNothing) {
    for (LoginItemState login : {LoginItemState::notInstalled, LoginItemState::unknown}) {
        ControlPanelState state;
        state.loginItem = login;
        state.config.menuBar = false;
        int menus = 0;
        auto face = makeFace(state, ControlProcessContext{"launchd", 1, "Protected"});
        face->presentMenu = [&](const std::vector<ChoiceItem>&, QPoint) {
            ++menus;
            return std::optional<std::size_t>();
        };
        // Expanded first, so that the list rows exist and their refusals come from their state,
        // not from their absence.
        face->activate(Kind::more);
        face->activate(Kind::login);
        face->activate(Kind::shows); // the menu bar is off
        face->activate(Kind::end);
        face->activate(Kind::forceEnd);
        EXPECT_TRUE(actions.empty());
        EXPECT_EQ(menus, 0);
    }
    // Without a process context there are no process rows to act on at all.
    auto face = makeFace();
    face->activate(Kind::end);
    EXPECT_TRUE(actions.empty());
    for (LoginItemState login : {LoginItemState::on, LoginItemState::needsApproval}) {
        ControlPanelState state;
        state.loginItem = login;
        // The temporary face lives to the end of the statement; the action it reports is kept by
        // the fixture.
        makeFace(state)->activate(Kind::login);
    }
    EXPECT_EQ(actions.size(), 2u);
}

} // namespace
} // namespace rumo::ui::test
