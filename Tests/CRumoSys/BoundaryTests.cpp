// No C++ exception may reach a C caller of the layer: every entry point says so in its type, and one
// that fails inside returns its failure value.

#include "CRumoSys.h"
#include "Platform/Smc/SmcKeyData.h"
#include "Platform/Smc/SmcService.h"
#include "Support/FixtureTree.h"

#include <gtest/gtest.h>
#include <new>

using namespace rumo::sys;
using rumo::testing::FixtureTree;

// The noexcept operator checks its operand without running it, so the null arguments are only
// there to pick the signature and no sampler is created here. A declaration that loses its
// noexcept stops the build instead of failing a test.
static_assert(
    noexcept(rumo_cpu_sampler_create()) && noexcept(rumo_cpu_sampler_destroy(nullptr)) && noexcept(rumo_cpu_sampler_update(nullptr, nullptr, 0)) && noexcept(
        rumo_cpu_sampler_describe(
            nullptr, nullptr,
            0)) && noexcept(rumo_core_channel_parse(nullptr, nullptr,
                                                    nullptr)) && noexcept(rumo_core_channel_compare(nullptr,
                                                                                                    nullptr)) && noexcept(rumo_cpu_cluster_types(nullptr,
                                                                                                                                                 0)));
// The same compile-time check for the GPU entry points. An entry point added to the header is not
// covered until it is named in one of these lists.
static_assert(
    noexcept(rumo_gpu_sampler_create()) && noexcept(rumo_gpu_sampler_destroy(nullptr)) && noexcept(rumo_gpu_sampler_update(nullptr, nullptr)) && noexcept(
        rumo_gpu_frequency(
            nullptr, nullptr, 0, nullptr, 0,
            nullptr)) && noexcept(rumo_gpu_sampler_energy(nullptr)) && noexcept(rumo_gpu_sampler_describe(nullptr,
                                                                                                          nullptr,
                                                                                                          0)) && noexcept(rumo_gpu_read_stats(nullptr)));
static_assert(noexcept(rumo_read_temperature(nullptr)) && noexcept(rumo_cursor_in_background(0)) && noexcept(
    rumo_smc_read_float(
        nullptr,
        nullptr)) && noexcept(rumo_smc_gpu_temperature(nullptr)) && noexcept(rumo_sys_reset(nullptr)));

// The exceptions start in key readers that the C calls run for their value, so they have to be
// stopped between the reader and the caller. If one got out of a noexcept function, std::terminate
// would end the whole test program.
TEST(Boundary, AnExceptionInsideACallBecomesItsFailure) {
    FixtureTree tree;
    auto keys = std::make_shared<SmcKeyTable>();
    // The key table goes into the installed context's service before the first read, so both calls
    // below meet the throwing readers.
    tree.install().cache<SmcService>().keys = keys;
    keys->addFloat(smc::fourCharCode("PSTR"), []() -> std::optional<float> { throw std::bad_alloc(); });
    keys->addFloat(smc::fourCharCode("Tg0a"), []() -> std::optional<float> { throw std::bad_alloc(); });

    // 5 is a marker: a failed read must return -1 and also leave the caller's variable as it was.
    double value = 5;
    EXPECT_EQ(rumo_smc_read_float("PSTR", &value), -1);
    EXPECT_EQ(value, 5);
    rumo_temperature temperature{};
    EXPECT_EQ(rumo_smc_gpu_temperature(&temperature), -1);
}
