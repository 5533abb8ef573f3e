#include "RumoCore/LoginItem/LoginItemState.h"

#include "RumoCore/Config/Config.h"

#include <string>
#include <system_error>

namespace rumo {

namespace {

// Links resolved as far as the path exists, "." and ".." folded, no trailing slash.
std::string resolved(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path result = std::filesystem::weakly_canonical(path, error);
    if (error) {
        result = path.lexically_normal();
    }
    std::string text = result.string();
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

} // namespace

std::filesystem::path homeDirectory() {
    // The settings file sits three levels below the home: .config/rumo/config.json5.
    return Config::fileURL().parent_path().parent_path().parent_path();
}

std::vector<std::filesystem::path> installFolders() {
    return installFolders(homeDirectory());
}

std::vector<std::filesystem::path> installFolders(const std::filesystem::path& home) {
    return {"/Applications", home / "Applications"};
}

bool isInstalled(const std::filesystem::path& app, const std::vector<std::filesystem::path>& folders) {
    const std::string path = resolved(app);
    if (!path.ends_with(".app")) {
        return false;
    }
    for (const auto& folder : folders) {
        if (path.starts_with(resolved(folder) + "/")) {
            return true;
        }
    }
    return false;
}

} // namespace rumo
