#pragma once
// A writable copy of a fixture tree under Tests/fixtures/providers (or an empty tree), removed again when
// the test ends, so that a test can rewrite counters between two samples.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace rumo::testing {

class FixtureTree {
public:
    explicit FixtureTree(const std::string& fixture = {}) {
        static std::atomic<int> serial = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("rumo-providers-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        if (!fixture.empty()) {
            std::filesystem::copy(std::filesystem::path(RUMO_FIXTURES) / "providers" / fixture, dir_,
                                  std::filesystem::copy_options::recursive);
        }
    }
    ~FixtureTree() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    FixtureTree(const FixtureTree&) = delete;
    FixtureTree& operator=(const FixtureTree&) = delete;

    std::string path() const { return dir_.string(); }

    void write(const std::string& relative, const std::string& text) const {
        auto file = dir_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    void makeDirectory(const std::string& relative) const {
        std::filesystem::create_directories(dir_ / relative);
    }
    void remove(const std::string& relative) const { std::filesystem::remove_all(dir_ / relative); }

private:
    std::filesystem::path dir_;
};

} // namespace rumo::testing
