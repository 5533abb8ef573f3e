#pragma once
// A writable copy of a tree under Tests/fixtures/cpu (or an empty tree), removed when the test ends, so a
// test can rewrite counters between two samples. Installing it makes the layer read from it.

#include "Platform/SysContext.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace rumo::testing {

class CpuFixtureTree {
public:
    explicit CpuFixtureTree(const std::string& fixture = {}) {
        static std::atomic<int> serial = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("rumo-cpu-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        if (!fixture.empty()) {
            std::filesystem::copy(std::filesystem::path(RUMO_FIXTURES) / "cpu" / fixture, dir_,
                                  std::filesystem::copy_options::recursive);
        }
    }
    ~CpuFixtureTree() {
        sys::SysContext::install(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    CpuFixtureTree(const CpuFixtureTree&) = delete;
    CpuFixtureTree& operator=(const CpuFixtureTree&) = delete;

    std::string path() const { return dir_.string(); }
    sys::Root root() const { return sys::Root(path()); }
    // A fresh context over this tree, so no cache of an earlier case is seen.
    void install() const { sys::SysContext::install(std::make_shared<sys::SysContext>(root())); }

    void write(const std::string& relative, const std::string& bytes) const {
        auto file = dir_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    void remove(const std::string& relative) const { std::filesystem::remove_all(dir_ / relative); }

private:
    std::filesystem::path dir_;
};

// Frequency-property bytes: one 8-byte entry per value (u32 little-endian, then 4 unused bytes).
inline std::string frequencyEntries(std::initializer_list<std::uint32_t> values, std::string tail = {}) {
    std::string bytes;
    for (auto v : values) {
        for (int i = 0; i < 4; ++i) {
            bytes += static_cast<char>((v >> (8 * i)) & 0xff);
        }
        bytes += std::string(4, '\0');
    }
    return bytes + tail;
}

} // namespace rumo::testing
