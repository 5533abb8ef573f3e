#pragma once
// A writable copy of a sensor fixture ("gpu/amdgpu", "hid/k10temp"; empty for a bare tree), removed when the
// test ends, with a hand-driven clock. install() puts a fresh context over it, so no cache of an earlier
// case is seen; the context is removed again with the tree.

#include "Platform/Clock.h"
#include "Platform/SysContext.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace rumo::testing {

class SensorTree {
public:
    explicit SensorTree(const std::string& fixture = {})
        : clock(1'000'000'000) {
        static std::atomic<int> serial = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("rumo-sensors-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        if (!fixture.empty()) {
            std::filesystem::copy(std::filesystem::path(RUMO_FIXTURES) / fixture, dir_,
                                  std::filesystem::copy_options::recursive);
        }
    }
    ~SensorTree() {
        sys::SysContext::install(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    SensorTree(const SensorTree&) = delete;
    SensorTree& operator=(const SensorTree&) = delete;

    std::string path() const { return dir_.string(); }
    sys::Root root() const { return sys::Root(path()); }
    sys::SysContext& install() {
        auto context = std::make_shared<sys::SysContext>(root(), clock);
        sys::SysContext::install(context);
        return *context;
    }

    void write(const std::string& relative, const std::string& bytes) const {
        auto file = dir_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    void remove(const std::string& relative) const { std::filesystem::remove_all(dir_ / relative); }
    void advanceSeconds(double seconds) { clock.advance(static_cast<std::uint64_t>(seconds * 1e9)); }

    sys::ManualClock clock;

private:
    std::filesystem::path dir_;
};

} // namespace rumo::testing
