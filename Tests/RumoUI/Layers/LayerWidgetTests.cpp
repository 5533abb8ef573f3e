// The QWidget host on the offscreen platform: shown with the widget, root fills it, paints its layers.
#include "RumoUI/Layers/Layer.h"
#include "RumoUI/Layers/LayerWidget.h"
#include "RumoUI/Layers/MediaClock.h"
#include "RumoUI/Layers/Ticker.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace rumo::ui;

TEST(LayerWidget, FollowsTheWidgetsVisibilityAndSizeAndPaintsItsTree) {
    ManualMediaClock clock{0};
    ScopedMediaClock use{clock};
    Ticker ticker;
    // The widget works with the ticker passed in, so it is declared last and destroyed first.
    LayerWidget widget(nullptr, ticker);
    widget.resize(40, 20);
    auto bar = std::make_shared<Layer>();
    bar->setFrame({10, 5, 10, 10});
    bar->setBackgroundColor(Qt::red);
    widget.root().addSublayer(bar);
    EXPECT_FALSE(widget.isShown());
    EXPECT_FALSE(ticker.isRunning());

    widget.show();
    EXPECT_TRUE(widget.isShown());
    EXPECT_EQ(widget.root().bounds(), Rect(0, 0, 40, 20));
    EXPECT_TRUE(ticker.isRunning()); // the new tree waits for its first frame
    // One tick serves the waiting frame, and with no animation on the tree the ticker then stops.
    ticker.tick();
    EXPECT_FALSE(ticker.isRunning());

    QImage picture = widget.grab().toImage();
    double scale = picture.devicePixelRatio();
    // The grabbed picture is indexed in device pixels, hence the scale. The bar spans x 10 to 20,
    // so 15 lies inside it and 25 beyond its right edge.
    EXPECT_EQ(picture.pixelColor(static_cast<int>(15 * scale), static_cast<int>(10 * scale)),
              QColor(Qt::red));
    EXPECT_NE(picture.pixelColor(static_cast<int>(25 * scale), static_cast<int>(10 * scale)),
              QColor(Qt::red));

    widget.hide();
    EXPECT_FALSE(widget.isShown());
    // Changing a layer while the widget is hidden must not start the ticker again.
    bar->setOpacity(0.5);
    EXPECT_FALSE(ticker.isRunning());
}
