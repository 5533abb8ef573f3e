#pragma once
// What the update suites share: the built tools (a verifier pinning a maker key made at build time, and a
// stand-in for rumo that owns the bus name), bundles made and signed at test time, zip archives made with
// zip or written by hand for the shapes zip will not make, a byte-for-byte picture of a folder, and what a
// killed update leaves behind.

#include <QCryptographicHash>
#include <QFile>

#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace rumo::test {

namespace fs = std::filesystem;

inline fs::path built(const std::string& name) {
    return fs::path(RUMO_BINARY_DIR) / "Tests" / name;
}
inline fs::path makerKey() {
    return built("test-maker/maker.pem");
}
inline fs::path verifierTool() {
    return built("rumo-codesign-test-maker");
}
inline fs::path busNameApp() {
    return built("rumo_bus_name_app");
}

// Runs a program found on PATH with its output discarded; its exit status, or -1.
inline int run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::vector<std::string> copies = arguments;
    for (auto& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int error = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    if (error != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

inline void writeText(const fs::path& file, const std::string& text, fs::perms perms = fs::perms(0644)) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    fs::permissions(file, perms);
}

inline fs::path makeKey(const fs::path& folder, const std::string& name) {
    fs::path key = folder / (name + ".pem");
    run({"openssl", "genpkey", "-algorithm", "ed25519", "-out", key.string()});
    return key;
}

inline std::string infoPlist(const std::string& identifier, const std::string& version) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n"
           "  <key>CFBundleIdentifier</key>\n  <string>" +
           identifier + "</string>\n  <key>CFBundleShortVersionString</key>\n  <string>" + version +
           "</string>\n  <key>LSUIElement</key>\n  <true/>\n</dict>\n</plist>\n";
}

// A bundle as scripts/install makes one, with the bus-name stand-in as its rumo and the maker-pinning
// verifier as its rumo-codesign.
inline void makeBundle(const fs::path& bundle, const std::string& version,
                       const std::string& identifier = "dev.rumo.app") {
    writeText(bundle / "Contents/Info.plist", infoPlist(identifier, version));
    fs::create_directories(bundle / "Contents/Linux");
    fs::copy_file(busNameApp(), bundle / "Contents/Linux/rumo", fs::copy_options::overwrite_existing);
    fs::copy_file(verifierTool(), bundle / "Contents/Linux/rumo-codesign",
                  fs::copy_options::overwrite_existing);
    writeText(bundle / "Contents/Linux/rumo-helper", "#!/bin/sh\n", fs::perms(0755));
    writeText(bundle / "Contents/Resources/README", "version " + version + "\n");
    fs::create_directory_symlink("../Linux", bundle / "Contents/Resources/bin");
}

inline bool signBundle(const fs::path& bundle, const fs::path& key) {
    return run({verifierTool().string(), "--sign", "--key", key.string(), bundle.string()}) == 0;
}

// zip -ry of `bundle`'s folder name, from inside its parent, as scripts/package does.
inline bool zipBundle(const fs::path& bundle, const fs::path& zip) {
    return run({"sh", "-c", "cd \"$1\" && zip -qry \"$2\" \"$3\"", "sh", bundle.parent_path().string(),
                zip.string(), bundle.filename().string()}) == 0;
}

inline QByteArray contents(const fs::path& file) {
    QFile in(QString::fromStdString(file.string()));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

inline std::string sha256Of(const fs::path& file) {
    return QCryptographicHash::hash(contents(file), QCryptographicHash::Sha256).toHex().toStdString();
}

// Every entry under `top`: type, mode and contents (or link target), to compare a tree byte for byte.
inline std::map<std::string, std::string> picture(const fs::path& top) {
    std::map<std::string, std::string> entries;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(top, error); it != fs::recursive_directory_iterator();
         it.increment(error)) {
        struct stat info {};
        ::lstat(it->path().c_str(), &info);
        std::string value = std::to_string(info.st_mode) + " ";
        if (S_ISLNK(info.st_mode)) {
            value += fs::read_symlink(it->path()).string();
        } else if (S_ISREG(info.st_mode)) {
            value += contents(it->path()).toStdString();
        }
        entries[it->path().lexically_relative(top).string()] = value;
    }
    return entries;
}

// The folder an update killed mid-download leaves beside the bundle: its lock, no longer held, and a part of
// the archive.
inline fs::path leaveKilledUpdate(const fs::path& beside, const std::string& letters = "K1lled") {
    fs::path folder = beside / (".rumo-update-" + letters);
    fs::create_directories(folder);
    writeText(folder / "lock", "");
    writeText(folder / "update.zip", std::string(4096, 'z'));
    return folder;
}

// A zip archive written entry by entry, stored without compression, for shapes zip will not make: names
// with "..", a FIFO, a set-user-ID bit, a flag for encryption.
struct ZipItem {
    std::string name;
    std::string data;
    unsigned mode = 0100644; // Unix mode, type included
    std::uint16_t flags = 0;
};

inline std::uint32_t crc32(const std::string& data) {
    std::uint32_t crc = 0xffffffff;
    for (char c : data) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
        }
    }
    return ~crc;
}

inline void writeZip(const fs::path& file, const std::vector<ZipItem>& items) {
    std::string out;
    std::string directory;
    auto put = [](std::string& to, std::uint32_t value, int width) {
        for (int i = 0; i < width; ++i) {
            to += static_cast<char>((value >> (8 * i)) & 0xff);
        }
    };
    for (const ZipItem& item : items) {
        auto offset = static_cast<std::uint32_t>(out.size());
        std::uint32_t crc = crc32(item.data);
        auto size = static_cast<std::uint32_t>(item.data.size());
        auto nameSize = static_cast<std::uint32_t>(item.name.size());
        put(out, 0x04034b50, 4);
        put(out, 20, 2);
        put(out, item.flags, 2);
        put(out, 0, 2); // stored
        put(out, 0, 2);
        put(out, 0x21, 2); // 1980-01-01
        put(out, crc, 4);
        put(out, size, 4);
        put(out, size, 4);
        put(out, nameSize, 2);
        put(out, 0, 2);
        out += item.name + item.data;

        put(directory, 0x02014b50, 4);
        put(directory, (3u << 8) | 30, 2); // made on Unix
        put(directory, 20, 2);
        put(directory, item.flags, 2);
        put(directory, 0, 2);
        put(directory, 0, 2);
        put(directory, 0x21, 2);
        put(directory, crc, 4);
        put(directory, size, 4);
        put(directory, size, 4);
        put(directory, nameSize, 2);
        put(directory, 0, 2);
        put(directory, 0, 2);
        put(directory, 0, 2);
        put(directory, 0, 2);
        put(directory, item.mode << 16, 4);
        put(directory, offset, 4);
        directory += item.name;
    }
    auto at = static_cast<std::uint32_t>(out.size());
    out += directory;
    put(out, 0x06054b50, 4);
    put(out, 0, 2);
    put(out, 0, 2);
    put(out, static_cast<std::uint32_t>(items.size()), 2);
    put(out, static_cast<std::uint32_t>(items.size()), 2);
    put(out, static_cast<std::uint32_t>(directory.size()), 4);
    put(out, at, 4);
    put(out, 0, 2);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << out;
}

// The entries of a bundle folder as archive items (folders, files and links with their modes).
inline std::vector<ZipItem> itemsOf(const fs::path& bundle) {
    std::vector<ZipItem> items;
    fs::path parent = bundle.parent_path();
    items.push_back({bundle.filename().string() + "/", "", 040755});
    for (auto it = fs::recursive_directory_iterator(bundle); it != fs::recursive_directory_iterator(); ++it) {
        struct stat info {};
        ::lstat(it->path().c_str(), &info);
        std::string name = it->path().lexically_relative(parent).string();
        if (S_ISDIR(info.st_mode)) {
            items.push_back({name + "/", "", info.st_mode});
        } else if (S_ISLNK(info.st_mode)) {
            items.push_back({name, fs::read_symlink(it->path()).string(), info.st_mode});
        } else {
            items.push_back({name, contents(it->path()).toStdString(), info.st_mode});
        }
        if (it->is_symlink()) {
            it.disable_recursion_pending();
        }
    }
    return items;
}

} // namespace rumo::test
