#include "RumoSensors/Pointer/Pointer.h"

#include <gtest/gtest.h>

namespace rumo {
namespace {

// Linux shows a window's cursor whether or not its application is active, so both settings are taken.
TEST(Pointer, BothSettingsAreTaken) {
    EXPECT_TRUE(Pointer::setCursorInBackground(true));
    EXPECT_TRUE(Pointer::setCursorInBackground(false));
}

} // namespace
} // namespace rumo
