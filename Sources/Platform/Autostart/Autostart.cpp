#include "Platform/Autostart/Autostart.h"

#include "Platform/Autostart/DesktopEntry.h"
#include "Platform/Files/FileAccess.h"
#include "Platform/Root.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace rumo::sys {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t entryLimit = 64 * 1024;

std::string failure(const char* what, const fs::path& path, int error) {
    return std::string("could not ") + what + " " + path.string() + ": " + std::strerror(error);
}

bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    fs::path x = fs::weakly_canonical(a, error);
    if (error) {
        x = a;
    }
    fs::path y = fs::weakly_canonical(b, error);
    if (error) {
        y = b;
    }
    return x == y;
}

bool disabled(const std::map<std::string, std::string>& keys) {
    auto hidden = keys.find("Hidden");
    auto gnome = keys.find("X-GNOME-Autostart-enabled");
    return (hidden != keys.end() && hidden->second == "true") ||
           (gnome != keys.end() && gnome->second == "false");
}

// What a write killed between creating its temporary file and renaming it leaves behind: our entry's name,
// a dot and mkostemp's six letters or digits. One younger than a minute may be another copy's write in
// progress, so it stays.
void removeStaleTemporaries(const fs::path& folder) {
    constexpr std::string_view entry = Autostart::entryName;
    constexpr time_t staleSeconds = 60;
    const time_t now = ::time(nullptr);
    forEachTemporary(folder, std::string(entry) + ".", [now](int fd, const char* name) {
        struct stat st {};
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid() && now - st.st_mtime >= staleSeconds) {
            ::unlinkat(fd, name, 0);
        }
    });
}

} // namespace

Autostart::Autostart(fs::path home, fs::path executable, fs::path systemConfig)
    : home_(std::move(home))
    , executable_(std::move(executable))
    , systemEntry_(std::move(systemConfig) / "autostart" / entryName) {}

fs::path Autostart::folder() const {
    return home_ / ".config" / "autostart";
}

fs::path Autostart::entry() const {
    return folder() / entryName;
}

AutostartStatus Autostart::status() const {
    // The user's entry shadows the system's, even a disabled one.
    const Root user(home_.string());
    const std::string userPath = (fs::path(".config") / "autostart" / entryName).string();
    std::optional<std::string> text;
    if (user.exists(userPath)) {
        text = user.read(userPath, entryLimit);
    } else if (const Root system(systemEntry_.parent_path().string()); system.exists(entryName)) {
        text = system.read(entryName, entryLimit);
    } else {
        return AutostartStatus::notRegistered;
    }
    auto keys = text ? desktopEntryKeys(*text) : std::nullopt;
    if (!keys) {
        return AutostartStatus::other;
    }
    if (disabled(*keys)) {
        return AutostartStatus::notRegistered;
    }
    auto exec = keys->find("Exec");
    auto program = exec == keys->end() ? std::nullopt : execProgram(exec->second);
    if (!program || !sameFile(*program, executable_)) {
        return AutostartStatus::other;
    }
    // An entry naming us that a launcher may fail to run is not one that starts us.
    return execProblem(*program) ? AutostartStatus::other : AutostartStatus::enabled;
}

std::optional<std::string> Autostart::registerEntry() const {
    if (auto problem = execProblem(executable_.string())) {
        return "cannot open " + executable_.string() + " at login: its path " + *problem;
    }
    return write("[Desktop Entry]\n"
                 "Type=Application\n"
                 "Name=Rumo\n"
                 "Comment=System monitor\n"
                 "Exec=" +
                 execValue(executable_.string()) +
                 "\n"
                 "Terminal=false\n");
}

std::optional<std::string> Autostart::unregisterEntry() const {
    std::error_code error;
    if (fs::exists(systemEntry_, error)) {
        // Removing ours would let the system's entry start the app again.
        return write("[Desktop Entry]\nType=Application\nName=Rumo\nHidden=true\n");
    }
    if (::unlink(entry().c_str()) != 0 && errno != ENOENT) {
        return failure("remove", entry(), errno);
    }
    return std::nullopt;
}

std::optional<std::string> Autostart::write(const std::string& contents) const {
    std::error_code error;
    fs::create_directories(folder(), error);
    if (error) {
        return failure("create", folder(), error.value());
    }
    removeStaleTemporaries(folder());
    // Written beside the entry and renamed over it, so a reader sees the old entry or the new one.
    if (int problem = replaceFile(entry(), contents, 0644)) {
        return failure("write", entry(), problem);
    }
    return std::nullopt;
}

void Autostart::openFolder() const {
    std::error_code error;
    fs::create_directories(folder(), error);
    const std::string path = folder().string();
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = -1;
    if (::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) == 0) {
        // Reaped off the caller's thread: the file manager may take its time.
        std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    }
}

} // namespace rumo::sys
