/*
 * Refuses a release archive in two passes that share the same limits and end in either no value or
 * a sentence giving the reason. auditArchive() works on the raw zip bytes before unpacking: it
 * finds the end record from the back of the file, loads the central directory it points to and
 * walks the entries in order, stopping at the first one refused. auditUnpacked() then looks at
 * what landed on disk, where link targets and file sizes can be read directly. staysInside()
 * decides the links there from the text of their paths.
 */
#include "RumoApp/Update/ArchiveAudit.h"

#include "RumoApp/Update/SizeText.h"

#include "rumo-codesign/BundleTree.h"
#include "rumo-codesign/Descriptor.h"

#include <algorithm>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace rumo::app {

namespace {

// These are the values little() gives for the bytes as they lie in the file: 50 4b 05 06 reads as
// 0x06054b50.
constexpr std::uint32_t endSignature = 0x06054b50;
constexpr std::uint32_t entrySignature = 0x02014b50;
constexpr std::size_t endRecordSize = 22;
constexpr std::size_t entryHeaderSize = 46;
constexpr std::size_t commentLimit = 0xffff;
constexpr unsigned unixHost = 3;

// Starts at the highest byte and shifts down to the lowest, so 16 00 with width 2 gives 0x0016, or
// 22. There is no bounds check: the caller must have made sure that at + width lies within bytes,
// and a width above 4 would not fit the result.
std::uint32_t little(const std::string& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// All or nothing: pread may return fewer bytes than asked, so the loop goes on from where it
// stopped, and reaching the end of the file early gives no value rather than a shortened string.
std::optional<std::string> readRange(int fd, off_t at, std::size_t size) {
    std::string bytes(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        ssize_t got = ::pread(fd, bytes.data() + done, size - done, at + static_cast<off_t>(done));
        if (got <= 0) {
            return std::nullopt;
        }
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

std::string holds(std::string_view name, std::string_view what) {
    return "the archive holds " + std::string(name) + std::string(what);
}

// The parts of a path between its slashes, empty ones included.
std::vector<std::string_view> segments(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The <= lets a trailing slash yield a last empty part: "a/" gives "a" and "", and an empty
    // path gives one empty part. When no slash is left, the part runs to the end and start becomes
    // size + 1, which ends the loop.
    while (start <= path.size()) {
        std::size_t slash = std::min(path.find('/', start), path.size());
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// A name unzip would write exactly where it says: relative, no empty, "." or ".." part, no backslash.
bool plainName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return false;
    }
    // One closing slash marks a folder entry and is dropped before splitting, or its empty last
    // part would refuse every folder. "a//" still leaves an empty part and is refused.
    if (name.back() == '/') {
        name.remove_suffix(1);
    }
    auto parts = segments(name);
    return std::none_of(parts.begin(), parts.end(),
                        [](std::string_view part) { return part.empty() || part == "." || part == ".."; });
}

std::string_view withoutSlash(std::string_view name) {
    return name.ends_with('/') ? name.substr(0, name.size() - 1) : name;
}

} // namespace

// Walks the link's folder and then the target over one stack of folder names, popping at each
// "..". From "Contents/Linux", the target "../../x" empties the stack and ends at "x", which is
// inside; "../../../x" needs a third pop from an empty stack and is refused at that moment, even
// if later parts would lead back in.
bool staysInside(std::string_view linkFolder, std::string_view target) {
    if (target.empty() || target.front() == '/') {
        return false;
    }
    std::vector<std::string_view> at;
    for (std::string_view path : {linkFolder, target}) {
        for (std::string_view part : segments(path)) {
            if (part == "..") {
                if (at.empty()) {
                    return false;
                }
                at.pop_back();
            } else if (!part.empty() && part != ".") {
                at.push_back(part);
            }
        }
    }
    return true;
}

std::optional<std::string> auditArchive(const std::filesystem::path& zip, std::string_view bundleName,
                                        const ArchiveLimits& limits) {
    const std::string unreadable = "the archive is not a zip archive rumo can read";
    // A link at the path fails to open because of O_NOFOLLOW, and the type and size are then taken
    // from the open descriptor, so they describe the same file that is read below.
    codesign::Descriptor fd(::open(zip.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return unreadable;
    }
    auto size = static_cast<std::size_t>(info.st_size);
    // Without this check the subtractions of endRecordSize below would wrap around, as they are
    // unsigned.
    if (size < endRecordSize) {
        return unreadable;
    }
    // The end record sits within the last 22 bytes plus the longest comment.
    std::size_t tail = std::min(size, endRecordSize + commentLimit);
    auto end = readRange(fd.get(), static_cast<off_t>(size - tail), tail);
    if (!end) {
        return unreadable;
    }
    std::optional<std::size_t> record;
    // Runs backwards, so the last fitting record wins. With a tail of 100 bytes it tries 78 first,
    // where a record without a comment would start, and goes down to 0. The signature alone is not
    // enough: the record's comment length must also make it end exactly at the end of the file.
    for (std::size_t at = tail - endRecordSize + 1; at-- > 0;) {
        if (little(*end, at, 4) == endSignature && at + endRecordSize + little(*end, at + 20, 2) == tail) {
            record = at;
            break;
        }
    }
    if (!record) {
        return unreadable;
    }
    // The offsets are those of the zip end record, all within the 22 bytes the scan has already
    // found room for.
    std::uint32_t disk = little(*end, *record + 4, 2);
    std::uint32_t entriesHere = little(*end, *record + 8, 2);
    std::uint32_t entries = little(*end, *record + 10, 2);
    std::uint32_t directorySize = little(*end, *record + 12, 4);
    std::uint32_t directoryOffset = little(*end, *record + 16, 4);
    // Zip64 and split archives are beyond what a release needs.
    if (disk != 0 || entriesHere != entries || entries == 0xffff || directoryOffset == 0xffffffff ||
        static_cast<std::uint64_t>(directoryOffset) + directorySize > size) {
        return unreadable;
    }
    if (entries > limits.entries) {
        return "the archive holds more than " + std::to_string(limits.entries) + " entries";
    }
    // The range was checked against the file size above, with the sum taken in 64 bits: in 32 bits
    // an offset of 0xfffffff0 plus a size of 0x20 would wrap to 0x10 and pass.
    auto directory = readRange(fd.get(), directoryOffset, directorySize);
    if (!directory) {
        return unreadable;
    }
    std::set<std::string, std::less<>> seen;
    std::uint64_t unpacked = 0;
    std::size_t at = 0;
    for (std::uint32_t n = 0; n < entries; ++n) {
        // The fixed 46 bytes must be there before little() reads any of their fields; the variable
        // lengths they give are checked in a second step, before the name is cut out.
        if (at + entryHeaderSize > directory->size() || little(*directory, at, 4) != entrySignature) {
            return unreadable;
        }
        unsigned host = little(*directory, at + 5, 1);
        std::uint32_t flags = little(*directory, at + 8, 2);
        std::uint32_t unpackedSize = little(*directory, at + 24, 4);
        std::size_t nameLength = little(*directory, at + 28, 2);
        std::size_t extraLength = little(*directory, at + 30, 2);
        std::size_t commentLength = little(*directory, at + 32, 2);
        std::uint32_t attributes = little(*directory, at + 38, 4);
        if (at + entryHeaderSize + nameLength + extraLength + commentLength > directory->size()) {
            return unreadable;
        }
        std::string name = directory->substr(at + entryHeaderSize, nameLength);
        // Moves on to the next header already here, so the checks below use only the values read
        // above and must not index the directory with at.
        at += entryHeaderSize + nameLength + extraLength + commentLength;

        if (!plainName(name)) {
            return holds(name, ", a path outside its folder");
        }
        // Without the slash the folder entry "Rumo.app/" equals the bundle name, and a file "x"
        // and a folder "x/" count as the same path in seen.
        std::string_view path = withoutSlash(name);
        // The added slash keeps out names that merely begin alike, such as "Rumo.app2/x".
        if (path != bundleName && !path.starts_with(std::string(bundleName) + "/")) {
            return holds(name, ", which lies outside " + std::string(bundleName));
        }
        if (!seen.emplace(path).second) {
            return holds(name, " twice");
        }
        if ((flags & 1) != 0) {
            return holds(name, " encrypted");
        }
        // This value says that the real size is kept elsewhere, in a Zip64 field, so the entry
        // could not be counted towards the total.
        if (unpackedSize == 0xffffffff) {
            return unreadable;
        }
        // For entries made on Unix the upper 16 bits of the attributes are the file mode. A type
        // of 0 means that none was recorded, and is accepted.
        if (host == unixHost) {
            auto mode = static_cast<mode_t>(attributes >> 16);
            mode_t type = mode & S_IFMT;
            if (type != 0 && type != S_IFREG && type != S_IFDIR && type != S_IFLNK) {
                return holds(name, ", a device, FIFO or socket");
            }
            if ((mode & (S_ISUID | S_ISGID)) != 0) {
                return holds(name, ", which is set-user-ID or set-group-ID");
            }
        }
        // Adds up the sizes the archive declares. The sum is 64 bits wide and checked after each
        // entry, so many entries that are small enough alone still run into the limit.
        // auditUnpacked() counts again from the unpacked tree.
        unpacked += unpackedSize;
        if (unpacked > limits.unpackedBytes) {
            return "the archive unpacks to more than " + sizeText(limits.unpackedBytes);
        }
    }
    return std::nullopt;
}

std::optional<std::string> auditUnpacked(const std::filesystem::path& folder, std::string_view bundleName,
                                         const ArchiveLimits& limits) {
    std::error_code error;
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        names.push_back(item.path().filename().string());
    }
    // A folder that cannot be opened gives an error and no names, so it is refused here like an
    // empty one or one with a second entry.
    if (error || names.size() != 1 || names.front() != bundleName) {
        return "the archive does not hold " + std::string(bundleName) + " alone";
    }
    struct stat info {};
    // lstat does not follow links, so a link named like the bundle is refused even when it points
    // to a folder.
    if (::lstat((folder / bundleName).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return holds(bundleName, ", which is not a folder");
    }
    codesign::Tree tree = codesign::readTree(folder / bundleName, {});
    if (!tree.problem.empty()) {
        return "the unpacked archive cannot be read: " + tree.problem;
    }
    std::uint64_t total = 0;
    for (const codesign::Entry& entry : tree.entries) {
        std::string shown = std::string(bundleName) + "/" + entry.path;
        if (entry.type == codesign::Entry::Type::link) {
            // A link's target is read from the folder the link lies in: "Contents/Linux/tool"
            // gives "Contents/Linux". A link directly in the bundle has no slash and gives an
            // empty folder, from which a leading ".." is already outside.
            std::size_t slash = entry.path.rfind('/');
            std::string_view linkFolder = slash == std::string::npos
                                              ? std::string_view()
                                              : std::string_view(entry.path).substr(0, slash);
            if (!staysInside(linkFolder, entry.target)) {
                return holds(shown, ", a link that leads out of " + std::string(bundleName));
            }
        } else if ((entry.mode & (S_ISUID | S_ISGID)) != 0) {
            return holds(shown, ", which is set-user-ID or set-group-ID");
        }
        total += entry.size;
    }
    if (total > limits.unpackedBytes) {
        return "the archive unpacks to more than " + sizeText(limits.unpackedBytes);
    }
    return std::nullopt;
}

} // namespace rumo::app
