#include "RumoApp/Update/UpdateFolders.h"

#include "Platform/Files/FileAccess.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rumo::app::UpdateFolders {

namespace fs = std::filesystem;

namespace {

// Whether the folder `name` in `parent` is a leftover, and if so its lock, taken, in `lock`.
bool leftBehind(int parent, const char* name, std::optional<codesign::Descriptor>& lock) {
    struct stat named {};
    if (::fstatat(parent, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(named.st_mode) ||
        named.st_uid != ::geteuid()) {
        return false;
    }
    codesign::Descriptor folder(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened {};
    if (folder.get() < 0 || ::fstat(folder.get(), &opened) != 0 || opened.st_ino != named.st_ino ||
        opened.st_dev != named.st_dev) {
        return false;
    }
    lock.emplace(::openat(folder.get(), std::string(lockName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (lock->get() >= 0) {
        return ::flock(lock->get(), LOCK_EX | LOCK_NB) == 0;
    }
    return errno == ENOENT && ::time(nullptr) - opened.st_mtime >= unlockedGraceSeconds;
}

} // namespace

std::optional<std::string> make(const fs::path& parent, fs::path& folder,
                                std::optional<codesign::Descriptor>& lock) {
    std::string pattern = (parent / (std::string(prefix) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        return "cannot make a temporary folder in " + parent.string() + ": " + std::strerror(errno);
    }
    // Locked under another name and then renamed, so "lock" is never there unheld.
    fs::path made = pattern;
    fs::path fresh = made / ".lock";
    lock.emplace(
        ::open(fresh.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (lock->get() < 0 || ::flock(lock->get(), LOCK_EX | LOCK_NB) != 0 ||
        ::rename(fresh.c_str(), (made / lockName).c_str()) != 0) {
        std::string error = "cannot lock " + made.string() + ": " + std::strerror(errno);
        lock.reset();
        std::error_code ignored;
        fs::remove_all(made, ignored);
        return error;
    }
    folder = made;
    return std::nullopt;
}

void removeLeftovers(const fs::path& parent) {
    sys::forEachTemporary(parent, prefix, [&parent](int fd, const char* name) {
        std::optional<codesign::Descriptor> lock;
        if (leftBehind(fd, name, lock)) {
            // remove_all neither follows a link nor lets one swapped in be followed (it opens with
            // O_NOFOLLOW and unlinks beneath the folder it opened); the lock is held until it is done.
            std::error_code ignored;
            fs::remove_all(parent / name, ignored);
        }
    });
}

} // namespace rumo::app::UpdateFolders
