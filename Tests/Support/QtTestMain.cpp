// GoogleTest's main for the Qt suites: one application object for the whole run, offscreen unless the
// caller chose a platform (the real-window suites run under Xvfb with xcb).
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
