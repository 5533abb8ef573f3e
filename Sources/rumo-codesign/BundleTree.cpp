/*
 * Lists a folder tree and reads single files from it, opening each name relative to a folder that
 * is already open and refusing links on the way. For a listing, Walk's folder() and item() call
 * each other and append to one shared Tree until the first problem stops them. Entries gathered
 * before that point stay in the Tree, so a caller must look at its problem before using them.
 * Reading one file repeats the same descent for a single path, without a Walk.
 */
#include "rumo-codesign/BundleTree.h"

#include "rumo-codesign/Descriptor.h"
#include "rumo-codesign/Digest.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rumo::codesign {

namespace {

// Deeper than any bundle we make; a loop of bind mounts or a hostile tree ends here.
constexpr int depthLimit = 64;
// Counts recorded entries over the whole tree; those that leaveOut drops do not use it up.
constexpr std::size_t entryLimit = 200'000;

std::string joined(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

struct Walk {
    const std::function<bool(std::string_view)>& leaveOut;
    Tree tree;

    // Keeps the first problem and returns false, so a caller can report and stop in one statement.
    bool fail(std::string problem) {
        if (tree.problem.empty()) {
            tree.problem = std::move(problem);
        }
        return false;
    }

    bool folder(int fd, const std::string& path, int depth) {
        // The top is depth 0, so a folder 64 levels down is still listed and one level more ends
        // the walk.
        if (depth > depthLimit) {
            return fail(path + " lies too deep");
        }
        // closedir() closes the descriptor given to fdopendir(), so the stream gets a duplicate
        // and `fd` stays usable for the item() calls below.
        int copy = ::dup(fd);
        DIR* dir = copy < 0 ? nullptr : ::fdopendir(copy);
        if (!dir) {
            if (copy >= 0) {
                ::close(copy);
            }
            return fail("cannot list " + (path.empty() ? std::string(".") : path));
        }
        std::vector<std::string> names;
        while (dirent* item = ::readdir(dir)) {
            std::string name = item->d_name;
            if (name != "." && name != "..") {
                names.push_back(std::move(name));
            }
        }
        ::closedir(dir);
        // The order of readdir() depends on the file system; sorting makes the problem met first
        // repeatable. It is not yet the final order: folder "a" holding "b" beside "a.txt" is
        // walked as a, a/b, a.txt, and readTree() turns that into a, a.txt, a/b, because '.' sorts
        // before '/'.
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            if (!item(fd, name, joined(path, name), depth)) {
                return false;
            }
        }
        return true;
    }

    // Records one name and descends if it is a folder. Leaving a folder out skips everything
    // beneath it too, since its contents are reached only from here.
    bool item(int folderFd, const std::string& name, const std::string& path, int depth) {
        if (leaveOut && leaveOut(path)) {
            return true;
        }
        if (tree.entries.size() >= entryLimit) {
            return fail("the bundle holds too many entries");
        }
        struct stat info {};
        if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            return fail("cannot read " + path);
        }
        Entry entry;
        entry.path = path;
        entry.mode = static_cast<unsigned>(info.st_mode & 07777);
        if (S_ISLNK(info.st_mode)) {
            entry.type = Entry::Type::link;
            // readlinkat() cuts a long target short without an error. The spare byte exposes that:
            // for a 3-byte target the buffer holds 4, and a result of 4 means the link changed
            // after the stat.
            std::string target(static_cast<std::size_t>(info.st_size) + 1, '\0');
            ssize_t length = ::readlinkat(folderFd, name.c_str(), target.data(), target.size());
            if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
                return fail("cannot read the link " + path);
            }
            target.resize(static_cast<std::size_t>(length));
            entry.target = std::move(target);
            tree.entries.push_back(std::move(entry));
            return true;
        }
        if (S_ISDIR(info.st_mode)) {
            Descriptor child(
                ::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            // The mode was taken from the earlier stat, so the opened folder must be the same
            // inode on the same device, or the entry would describe another one.
            struct stat opened {};
            if (child.get() < 0 || ::fstat(child.get(), &opened) != 0 || opened.st_ino != info.st_ino ||
                opened.st_dev != info.st_dev) {
                return fail("cannot open " + path);
            }
            entry.type = Entry::Type::directory;
            tree.entries.push_back(std::move(entry));
            return folder(child.get(), path, depth + 1);
        }
        if (!S_ISREG(info.st_mode)) {
            return fail(path + " is neither a file, a folder nor a link");
        }
        // Non-blocking, so a FIFO swapped in after the stat cannot hang us; the inode must be the one seen.
        Descriptor file(::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened {};
        if (file.get() < 0 || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
            opened.st_ino != info.st_ino || opened.st_dev != info.st_dev) {
            return fail("cannot open " + path);
        }
        auto digest = sha256OfFile(file.get());
        if (!digest) {
            return fail("cannot read " + path);
        }
        // The size is the count of bytes hashed, not the one from the stat, so size and digest
        // describe the same read.
        entry.size = digest->size;
        entry.sha256 = digest->sha256Hex;
        tree.entries.push_back(std::move(entry));
        return true;
    }
};

} // namespace

Tree readTree(const std::filesystem::path& bundle, const std::function<bool(std::string_view)>& leaveOut) {
    Walk walk{leaveOut, {}};
    Descriptor top(::open(bundle.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (top.get() < 0) {
        walk.fail(bundle.string() + " is not a folder");
        return walk.tree;
    }
    // The result can be dropped, because each false return has left its reason in the tree's
    // problem.
    walk.folder(top.get(), "", 0);
    // Sorted by whole path, so a folder's entries and a sibling named with a lower byte interleave the
    // same way for every reader.
    std::sort(walk.tree.entries.begin(), walk.tree.entries.end(),
              [](const Entry& a, const Entry& b) { return a.path < b.path; });
    return walk.tree;
}

// Steps through `relative` one name at a time, holding the folder reached so far and closing it
// once the next name is open. For "Contents/Info.plist" the first round opens Contents as a folder
// and the second opens Info.plist as the last name.
std::optional<std::string> readBeneath(const std::filesystem::path& bundle, std::string_view relative,
                                       std::size_t limit) {
    Descriptor current(::open(bundle.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (current.get() < 0) {
        return std::nullopt;
    }
    int fd = -1;
    {
        int folder = ::dup(current.get());
        std::size_t start = 0;
        for (;;) {
            std::size_t slash = relative.find('/', start);
            std::string name(
                relative.substr(start, slash == std::string_view::npos ? relative.npos : slash - start));
            // An empty name covers an empty path as well as a leading, doubled or trailing slash;
            // refusing ".." keeps the descent inside the bundle.
            if (name.empty() || name == "." || name == "..") {
                ::close(folder);
                return std::nullopt;
            }
            bool last = slash == std::string_view::npos;
            // Only the last name may be something other than a folder. It is opened non-blocking,
            // so a FIFO there returns at once and fails the regular-file test below.
            int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (last ? O_NONBLOCK : O_DIRECTORY);
            int next = ::openat(folder, name.c_str(), flags);
            ::close(folder);
            if (next < 0) {
                return std::nullopt;
            }
            if (last) {
                fd = next;
                break;
            }
            folder = next;
            start = slash + 1;
        }
    }
    // Takes over the descriptor, so each return below closes it.
    Descriptor file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uint64_t>(info.st_size) > limit) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[1 << 14];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > limit) {
            return std::nullopt; // it grew while we read
        }
    }
}

bool unsafeMode(const Entry& entry) {
    if (entry.type == Entry::Type::link) {
        return false; // a link's own bits mean nothing on Linux
    }
    // Write permission for the group is allowed: 0775 passes, while 0777 and 1755 do not.
    return (entry.mode & 07000) != 0 || (entry.mode & 0002) != 0;
}

} // namespace rumo::codesign
