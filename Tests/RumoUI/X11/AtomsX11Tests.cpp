// Atoms are asked of the server once per name, and a name nobody made is asked again until someone does:
// counted in requests, by the sequence numbers of two no-ops around the call.
#include "RumoUI/X11/Atoms.h"
#include "RumoUI/X11/Connection.h"
#include "RumoUI/X11/WindowState.h"

#include "Support/RealWindows.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>

using namespace rumo;

namespace {

unsigned requestsDuring(const std::function<void()>& call) {
    xcb_connection_t* c = test::x11Connection();
    const unsigned before = xcb_no_operation(c).sequence;
    call();
    return xcb_no_operation(c).sequence - before - 1;
}

// What another client does by interning the name.
void makeElsewhere(const char* name) {
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(other), 0);
    std::free(xcb_intern_atom_reply(other, xcb_intern_atom(other, 0, std::uint16_t(std::strlen(name)), name),
                                    nullptr));
    xcb_disconnect(other);
}

} // namespace

TEST(AtomsX11, EachNameIsAskedOnce) {
    ASSERT_NE(test::x11Connection(), nullptr);
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    EXPECT_EQ(requestsDuring([&] { first = x11::atom("RUMO_TEST_ONCE"); }), 1u);
    EXPECT_EQ(requestsDuring([&] { second = x11::atom("RUMO_TEST_ONCE"); }), 0u);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(first, second);

    // A desktop read after the first is the property's request alone.
    x11::currentDesktop();
    EXPECT_EQ(requestsDuring([] { x11::currentDesktop(); }), 1u);
    x11::windowDesktop(x11::rootWindow());
    EXPECT_EQ(requestsDuring([] { x11::windowDesktop(x11::rootWindow()); }), 1u);
}

TEST(AtomsX11, ANameNobodyMadeIsAskedAgainUntilItIsMade) {
    ASSERT_NE(test::x11Connection(), nullptr);
    EXPECT_EQ(x11::existingAtom("RUMO_TEST_LATER"), 0u);
    EXPECT_EQ(requestsDuring([] { EXPECT_EQ(x11::existingAtom("RUMO_TEST_LATER"), 0u); }), 1u);

    makeElsewhere("RUMO_TEST_LATER");
    const std::uint32_t made = x11::existingAtom("RUMO_TEST_LATER");
    EXPECT_NE(made, 0u);
    EXPECT_EQ(requestsDuring([&] { EXPECT_EQ(x11::atom("RUMO_TEST_LATER"), made); }), 0u);
}
