// The halo on a real X server (an Xvfb of this program's own): the compositor question, where the window
// lands and in which stacking order, the pointer through xdotool, and a screenshot to look at.
#include "RumoUI/Panel/ResizeHalo.h"
#include "RumoUI/Surface/Compositor.h"

#include "Support/RealWindows.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace rumo::ui {
namespace {

using test::eventually;

// A stand-in for the panel: a frameless window that paints itself and counts the presses it gets.
class FakePanel : public QWidget {
public:
    FakePanel()
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setGeometry(200, 150, 300, 420);
    }
    int presses = 0;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(40, 44, 52)); }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// A window of our own owning _NET_WM_CM_S0 the way a compositing manager does, for as long as it lives.
class SelectionOwner {
public:
    SelectionOwner()
        : connection_(test::x11Connection()) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const std::string name = "_NET_WM_CM_S0";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(name.size()), name.c_str()), nullptr);
        xcb_set_selection_owner(connection_, window_, atom->atom, XCB_CURRENT_TIME);
        std::free(atom);
        xcb_flush(connection_);
    }
    ~SelectionOwner() {
        xcb_destroy_window(connection_, window_);
        xcb_flush(connection_);
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t window_;
};

TEST(HaloX11Tests, ACompositorIsAnOwnerOfTheScreensSelection) {
    ASSERT_NE(test::x11Connection(), nullptr);
    EXPECT_FALSE(X11Compositor().running());
    {
        SelectionOwner owner;
        EXPECT_TRUE(X11Compositor().running());
        EXPECT_TRUE(Compositor::active());
    }
    EXPECT_FALSE(X11Compositor().running());
}

// Bare Xvfb has no compositor, so the halo is forced; it is then placed by us alone, with no window
// manager in the way.
class HaloOnXvfb : public testing::Test {
protected:
    void SetUp() override {
        Compositor::install(std::make_unique<FixedCompositor>(true));
        panel.show();
        ASSERT_TRUE(test::exposed(panel));
        halo.onEdgeDrag = [this](PanelEdges edges) { drags.push_back(edges); };
        halo.attach(&panel);
        ASSERT_TRUE(test::exposed(halo.window()));
    }
    void TearDown() override { Compositor::install(nullptr); }

    FakePanel panel;
    ResizeHalo halo;
    std::vector<PanelEdges> drags;
};

TEST_F(HaloOnXvfb, TheRingIsThePanelsFrameGrownBySixAndStandsDirectlyBelowIt) {
    EXPECT_EQ(test::windowGeometry(halo.window().winId()), QRect(194, 144, 312, 432));
    EXPECT_EQ(test::windowGeometry(panel.winId()), QRect(200, 150, 300, 420));

    const std::vector<WId> order = test::stackingOrder();
    const auto haloAt = std::find(order.begin(), order.end(), halo.window().winId());
    const auto panelAt = std::find(order.begin(), order.end(), panel.winId());
    ASSERT_NE(haloAt, order.end());
    ASSERT_NE(panelAt, order.end());
    EXPECT_EQ(haloAt + 1, panelAt);

    panel.move(260, 200);
    EXPECT_TRUE(
        eventually([&] { return test::windowGeometry(halo.window().winId()) == QRect(254, 194, 312, 432); }));
}

TEST_F(HaloOnXvfb, APressInTheRingReportsTheGrabbedEdges) {
    struct Press {
        QPoint at;
        PanelEdges edges;
    };
    // The panel spans x 200 to 500 and y 150 to 570 (right and bottom outside it).
    const Press presses[] = {
        {{197, 160}, PanelEdges::top | PanelEdges::left},
        {{197, 300}, PanelEdges::left},
        {{350, 146}, PanelEdges::top},
        {{503, 400}, PanelEdges::right},
        {{500, 400}, PanelEdges::right},
        {{350, 575}, PanelEdges::bottom},
        {{505, 575}, PanelEdges::bottom | PanelEdges::right},
    };
    for (const Press& press : presses) {
        const std::size_t before = drags.size();
        ASSERT_TRUE(test::clickAt(press.at));
        ASSERT_TRUE(eventually([&] { return drags.size() > before; }))
            << press.at.x() << ", " << press.at.y();
        EXPECT_EQ(drags.back(), press.edges) << press.at.x() << ", " << press.at.y();
    }
    EXPECT_EQ(panel.presses, 0);
}

// The panel is above the ring: a press on the panel is the panel's, even within the ring's corner length.
TEST_F(HaloOnXvfb, PressesOnThePanelStayThePanels) {
    ASSERT_TRUE(test::clickAt({350, 300}));
    ASSERT_TRUE(test::clickAt({203, 153}));
    EXPECT_TRUE(eventually([&] { return panel.presses == 2; }));
    EXPECT_TRUE(drags.empty());
}

TEST_F(HaloOnXvfb, ThePointerInTheRingGetsTheResizeCursor) {
    ASSERT_TRUE(test::movePointer({197, 300}));
    EXPECT_TRUE(eventually([&] { return halo.view().cursor().shape() == Qt::SizeHorCursor; }));
    ASSERT_TRUE(test::movePointer({505, 146}));
    EXPECT_TRUE(eventually([&] { return halo.view().cursor().shape() == Qt::SizeBDiagCursor; }));
    ASSERT_TRUE(test::movePointer({700, 700}));
    EXPECT_TRUE(eventually([&] { return halo.view().cursor().shape() == Qt::ArrowCursor; }));
    EXPECT_TRUE(halo.view().cursorEdges().empty());
}

TEST_F(HaloOnXvfb, AScreenshotShowsATintedRingAroundThePanel) {
    const QColor tint(255, 0, 200);
    halo.view().setTint(tint);
    ASSERT_TRUE(
        eventually([&] { return test::screenshot("halo", "halo-tinted").pixelColor(197, 300) == tint; }));
    const QImage shot = test::screenshot("halo", "halo-tinted");
    EXPECT_EQ(shot.pixelColor(350, 146), tint);
    EXPECT_EQ(shot.pixelColor(505, 575), tint);
    EXPECT_EQ(shot.pixelColor(350, 300), QColor(40, 44, 52));
    EXPECT_EQ(shot.pixelColor(200, 150), QColor(40, 44, 52));
    EXPECT_NE(shot.pixelColor(190, 300), tint);
    EXPECT_NE(shot.pixelColor(506, 300), tint);
}

} // namespace
} // namespace rumo::ui
