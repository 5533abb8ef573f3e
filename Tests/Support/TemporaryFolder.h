#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end of the
// scope; and a temporary HOME over one, for code that finds its files through the home directory.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace rumo::testing {

class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix = "rumo-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class TemporaryHome {
public:
    TemporaryHome()
        : folder_("rumo-home") {
        if (const char* home = std::getenv("HOME")) {
            previous_ = home;
        }
        ::setenv("HOME", folder_.path().c_str(), 1);
    }
    ~TemporaryHome() {
        if (previous_) {
            ::setenv("HOME", previous_->c_str(), 1);
        } else {
            ::unsetenv("HOME");
        }
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    const std::filesystem::path& path() const { return folder_.path(); }

private:
    TemporaryFolder folder_;
    std::optional<std::string> previous_;
};

} // namespace rumo::testing
