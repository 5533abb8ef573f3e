#pragma once
// A writable copy of a tree under Tests/fixtures ("cpu/hybrid", "gpu/amdgpu"; empty for a bare tree),
// removed when the test ends, so a test can rewrite counters between two samples. install() puts a fresh
// context over it, driven by the tree's hand-set clock, so no cache of an earlier case is seen; the last
// context the tree installed is removed again with it, unless another has been installed since.

#include "Platform/Clock.h"
#include "Platform/SysContext.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace rumo::testing {

class FixtureTree {
public:
    explicit FixtureTree(const std::string& fixture = {})
        : clock(1'000'000'000) {
        static std::atomic<int> serial = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("rumo-fixture-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        if (!fixture.empty()) {
            std::filesystem::copy(std::filesystem::path(RUMO_FIXTURES) / fixture, dir_,
                                  std::filesystem::copy_options::recursive);
        }
    }
    ~FixtureTree() {
        if (auto context = installed_.lock()) {
            sys::SysContext::uninstall(*context);
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    FixtureTree(const FixtureTree&) = delete;
    FixtureTree& operator=(const FixtureTree&) = delete;

    std::string path() const { return dir_.string(); }
    sys::Root root() const { return sys::Root(path()); }
    sys::SysContext& install() const {
        auto context = std::make_shared<sys::SysContext>(root(), clock);
        sys::SysContext::install(context);
        installed_ = context;
        return *context;
    }

    void write(const std::string& relative, const std::string& bytes) const {
        auto file = dir_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    void makeDirectory(const std::string& relative) const {
        std::filesystem::create_directories(dir_ / relative);
    }
    void remove(const std::string& relative) const { std::filesystem::remove_all(dir_ / relative); }
    void advanceSeconds(double seconds) { clock.advance(static_cast<std::uint64_t>(seconds * 1e9)); }

    sys::ManualClock clock;

private:
    std::filesystem::path dir_;
    mutable std::weak_ptr<sys::SysContext> installed_;
};

} // namespace rumo::testing
