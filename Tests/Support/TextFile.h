#pragma once
// A small file's whole text, read and written in one go, for tests that play the user's editor.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace rumo::test {

// The file's bytes; empty when it cannot be read.
inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the file's bytes in place (the same file, as an editor that saves in place), making its folders.
inline void writeText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

} // namespace rumo::test
