// Implicit animations: only inside a Transaction, with its settings, nested, and losing to explicit ones.
#include "RumoUI/Layers/Layer.h"
#include "RumoUI/Layers/MediaClock.h"
#include "RumoUI/Layers/Presentation.h"
#include "RumoUI/Layers/Transaction.h"

#include <gtest/gtest.h>

using namespace rumo::ui;

namespace {

class Implicit : public testing::Test {
protected:
    ManualMediaClock clock{10};
    ScopedMediaClock use{clock};
    Layer layer;

    double opacityAt(double t) const { return presentedValue(layer, KeyPath::opacity, t).number(); }
};

} // namespace

TEST_F(Implicit, NothingAnimatesOutsideATransaction) {
    layer.setOpacity(0.2);
    layer.setPosition({5, 5});
    layer.setBackgroundColor(Qt::red);
    EXPECT_TRUE(layer.animations().empty());
    EXPECT_DOUBLE_EQ(opacityAt(10), 0.2);
}

TEST_F(Implicit, InsideOneAChangeAnimatesFromThePresentedValueUnderItsKeyPath) {
    {
        Transaction transaction;
        transaction.setDuration(0.16);
        transaction.setTiming(Timing::linear);
        layer.setOpacity(0.6);
        layer.setPosition({0, 8});
        layer.setOpacity(0.6); // unchanged: nothing more
    }
    ASSERT_EQ(layer.animations().size(), 2u);
    EXPECT_EQ(layer.animations()[0].key, "opacity");
    EXPECT_EQ(layer.animations()[1].key, "position");
    EXPECT_DOUBLE_EQ(layer.opacity(), 0.6); // the model takes the new value at once
    EXPECT_DOUBLE_EQ(opacityAt(10), 1);
    EXPECT_NEAR(opacityAt(10.08), 0.8, 1e-12);
    EXPECT_DOUBLE_EQ(opacityAt(10.2), 0.6);

    // A second change halfway starts where the first one has got to, and replaces it.
    clock.set(10.08);
    {
        Transaction transaction;
        transaction.setDuration(0.16);
        layer.setOpacity(0);
    }
    EXPECT_EQ(layer.animations().size(), 2u);
    EXPECT_NEAR(opacityAt(10.08), 0.8, 1e-12);
    EXPECT_EQ(layer.animations().back().key, "opacity");
}

TEST_F(Implicit, DisabledActionsAndZeroDurationsSetValuesAtOnce) {
    {
        Transaction transaction;
        transaction.setDisableActions(true);
        layer.setOpacity(0.5);
    }
    {
        Transaction transaction;
        transaction.setDuration(0);
        layer.setScale(0.97);
    }
    EXPECT_TRUE(layer.animations().empty());
    EXPECT_DOUBLE_EQ(opacityAt(10), 0.5);
}

TEST_F(Implicit, NestedTransactionsTakeTheOuterSettingsTheyDoNotSet) {
    Transaction outer;
    outer.setDuration(0.5);
    outer.setTiming(Timing::easeOut);
    {
        Transaction inner;
        inner.setDisableActions(true);
        layer.setOpacity(0.1); // disabled inside
        {
            Transaction innermost;
            innermost.setDisableActions(false);
            layer.setScale(0.9); // enabled again, with the outer duration and timing
        }
    }
    layer.setTranslationY(3); // back in the outer one
    ASSERT_EQ(layer.animations().size(), 2u);
    EXPECT_EQ(layer.animations()[0].key, "transform.scale");
    EXPECT_DOUBLE_EQ(layer.animations()[0].animation.duration, 0.5);
    EXPECT_EQ(layer.animations()[0].animation.timing, Timing::easeOut);
    EXPECT_EQ(layer.animations()[1].key, "transform.translation.y");
}

TEST_F(Implicit, ExplicitAnimationsAddedInTheSameTurnWin) {
    // A toggle switching off: the repaint sets the fill's model to scale 0 and opacity 0 inside an animated
    // transaction, then explicit "spread" (shrink) and "hold" (stay visible) animations are added.
    layer.setScale(1);
    layer.setOpacity(1);
    {
        Transaction transaction;
        transaction.setDuration(0.18);
        layer.setScale(0);
        layer.setOpacity(0);
    }
    Animation spread = Animation::basic(KeyPath::scale, 1.0, 0.0, 0.18);
    spread.timing = Timing::easeIn;
    layer.addAnimation(spread, "spread");
    layer.addAnimation(Animation::basic(KeyPath::opacity, 1.0, 1.0, 0.18), "hold");

    EXPECT_EQ(layer.animations().size(), 4u);
    EXPECT_DOUBLE_EQ(opacityAt(10.09), 1); // held, not the implicit fade's 0.5
    EXPECT_NEAR(presentedValue(layer, KeyPath::scale, 10.09).number(), 1 - Timing::easeIn(0.5), 1e-12);
    EXPECT_DOUBLE_EQ(opacityAt(10.2), 0);
}

TEST_F(Implicit, CompletionRunsWhenEveryAnimationAddedInsideHasEnded) {
    int outerDone = 0;
    int innerDone = 0;
    int emptyDone = 0;
    {
        Transaction outer;
        outer.setCompletion([&] { ++outerDone; });
        layer.addAnimation(Animation::basic(KeyPath::opacity, 0.0, 1.0, 1), "fade");
        {
            Transaction inner;
            inner.setCompletion([&] {
                EXPECT_EQ(outerDone, 0); // the outer one waits for the inner one
                ++innerDone;
            });
            layer.addAnimation(Animation::basic(KeyPath::scale, 0.0, 1.0, 1), "grow");
        }
        {
            Transaction empty;
            empty.setCompletion([&] { ++emptyDone; });
        }
        EXPECT_EQ(emptyDone, 1); // nothing added: done at its commit
    }
    EXPECT_EQ(outerDone + innerDone, 0);
    layer.removeAnimation("grow");
    EXPECT_EQ(innerDone, 1);
    EXPECT_EQ(outerDone, 0);
    layer.removeAnimation("fade");
    EXPECT_EQ(outerDone, 1);
}
