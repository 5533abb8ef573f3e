#include "RumoApp/Settings/ConfigStore.h"

#include "Platform/Files/FileAccess.h"
#include "RumoCore/Config/ConfigRewrite.h"
#include "RumoCore/Json5/Json5.h"

#include <QByteArrayView>
#include <QStringDecoder>

#include <filesystem>
#include <sys/stat.h>

namespace rumo::app {

namespace fs = std::filesystem;

namespace {

bool isUtf8(std::string_view bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    [[maybe_unused]] QString text =
        decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !decoder.hasError();
}

// Where an edit writes: the file a link at the path points to, so the link stays.
fs::path writeTarget(const fs::path& path) {
    std::error_code error;
    if (fs::is_symlink(path, error)) {
        fs::path target = fs::canonical(path, error);
        return error ? fs::path() : target;
    }
    return path;
}

} // namespace

const sys::Log& ConfigStore::log() {
    static const sys::Log config("config");
    return config;
}

Config ConfigStore::load(const Config& fallback) {
    sys::FileContents file = sys::readRegularFile(Config::fileURL(), fileLimit);
    if (!file.bytes) {
        // A missing file is the first run's state, and the watch writes the default file right after.
        if (!file.missing) {
            log().error(std::string(unreadableMessage) + file.problem);
        }
        return Config{};
    }
    try {
        return Config::decode(*file.bytes);
    } catch (const Json5Error& error) {
        log().error(std::string(invalidMessage) + error.what());
    } catch (const ConfigError& error) {
        log().error(std::string(invalidMessage) + error.what());
    }
    return fallback;
}

void ConfigStore::ensureFileExists() {
    const fs::path path = Config::fileURL();
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    sys::createFileExclusively(path, Config::templateText, 0644);
}

void ConfigStore::update(std::string_view key, std::string_view value) {
    ensureFileExists();
    const fs::path path = Config::fileURL();
    sys::FileContents file = sys::readRegularFile(path, fileLimit);
    if (!file.bytes || !isUtf8(*file.bytes)) {
        return;
    }
    auto text = rewriteKey(*file.bytes, key, value);
    // Past the limit the next reload could not read it, and every setting would fall back to its default.
    if (!text || *text == *file.bytes || text->size() > fileLimit) {
        return;
    }
    const fs::path target = writeTarget(path);
    if (target.empty()) {
        return;
    }
    struct stat st {};
    const mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    sys::replaceFile(target, *text, mode);
}

} // namespace rumo::app
