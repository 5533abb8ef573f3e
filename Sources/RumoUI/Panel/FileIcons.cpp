/*
 * Finds an icon for a program path, first through desktop entries and then through Qt's file icon
 * provider. The first icon() call with a non-empty path scans the entry folders and caches the
 * parsed program and icon pairs in entries_; later calls walk that list, so an entry installed
 * afterwards is not seen by the same object. Folder order, then file name, decides which of
 * several matching entries is tried first.
 */
#include "RumoUI/Panel/FileIcons.h"

#include "RumoCore/DesktopEntry/DesktopEntryGroup.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rumo::ui {

namespace {

// Desktop entries are small; a folder of them is not endless.
constexpr qint64 entryBytes = 64 * 1024;
// Counted across all folders together, including files that turn out unreadable or incomplete.
constexpr int entryFiles = 4096;

// A regular file read whole without blocking: a FIFO named like an entry must not hang the panel.
std::optional<QByteArray> readEntry(const QString& path) {
    int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    std::optional<QByteArray> text;
    // Type and size come from the open descriptor, so they describe the file being read even if
    // the path is replaced meanwhile. Exactly 65536 bytes still passes.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= entryBytes) {
        QByteArray bytes(static_cast<qsizetype>(info.st_size), '\0');
        ssize_t got = ::read(fd, bytes.data(), static_cast<size_t>(bytes.size()));
        if (got >= 0) {
            // A file that shrank after fstat yields fewer bytes; this drops the zero padding left
            // behind.
            bytes.truncate(got);
            text = std::move(bytes);
        }
    }
    ::close(fd);
    return text;
}

// The first word of an Exec= line, without its quotes (escapes as written).
std::string firstWord(std::string_view exec) {
    // With "/opt/My App/run" %U the closing quote is at 16, so 15 characters from index 1 are
    // taken. Without a closing quote the rest of the line counts.
    if (exec.starts_with('"')) {
        const auto end = exec.find('"', 1);
        return std::string(exec.substr(1, end == std::string_view::npos ? end : end - 1));
    }
    return std::string(exec.substr(0, exec.find(' ')));
}

// The slash check stops matches in mid-name: /opt/app covers /opt/app/bin/run but not
// /opt/apple/run.
bool lies(const std::string& program, const std::string& path) {
    return program == path || (program.size() > path.size() && program.starts_with(path) &&
                               (path.ends_with('/') || program[path.size()] == '/'));
}

std::optional<QImage> drawn(const QIcon& icon, int pixels) {
    if (icon.isNull()) {
        return std::nullopt;
    }
    QImage image = icon.pixmap(QSize(pixels, pixels), 1.0).toImage();
    // A QIcon made from a missing or unreadable file is not null itself; only its pixmap shows the
    // failure.
    if (image.isNull()) {
        return std::nullopt;
    }
    return image;
}

} // namespace

// An empty list counts as given: no entries are read and icon() goes straight to the provider.
DesktopFileIcons::DesktopFileIcons(std::optional<QStringList> folders)
    : folders_(folders.value_or(QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))) {}

bool DesktopFileIcons::exists(const std::string& path) {
    return !path.empty() && QFileInfo::exists(QString::fromStdString(path));
}

std::optional<DesktopFileIcons::Entry> DesktopFileIcons::parse(const QByteArray& text) {
    // Trimmed of every ASCII space, and the last of a repeated key counts.
    auto lines = desktopEntryGroup(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                                   " \t\n\v\f\r");
    std::string exec, tryExec, icon;
    static const std::vector<DesktopEntryLine> none;
    for (const DesktopEntryLine& line : lines ? *lines : none) {
        if (line.key == "Exec") {
            exec = firstWord(line.value);
        } else if (line.key == "TryExec") {
            tryExec = line.value;
        } else if (line.key == "Icon") {
            icon = line.value;
        }
    }
    // TryExec wins wherever it stands in the group, and is taken whole, not cut to a first word.
    std::string program = tryExec.empty() ? exec : tryExec;
    if (program.empty() || icon.empty()) {
        return std::nullopt;
    }
    return Entry{program, icon};
}

const std::vector<DesktopFileIcons::Entry>& DesktopFileIcons::entries() {
    // An engaged but empty list also means the scan is done, so finding nothing does not cause a
    // rescan.
    if (!entries_) {
        entries_.emplace();
        int files = 0;
        for (const QString& folder : folders_) {
            QDir dir(folder);
            for (const QString& name : dir.entryList({"*.desktop"}, QDir::Files, QDir::Name)) {
                // The 4097th file ends the scan, and what was gathered so far stays as the cached
                // list.
                if (++files > entryFiles) {
                    return *entries_;
                }
                if (auto text = readEntry(dir.filePath(name))) {
                    if (auto entry = parse(*text)) {
                        entries_->push_back(std::move(*entry));
                    }
                }
            }
        }
    }
    return *entries_;
}

std::optional<QImage> DesktopFileIcons::icon(const std::string& path, int pixels) {
    if (path.empty()) {
        return std::nullopt;
    }
    for (const Entry& entry : entries()) {
        // Bare names such as run are skipped, as they are not looked up in PATH.
        if (!entry.program.starts_with('/') || !lies(entry.program, path)) {
            continue;
        }
        QString name = QString::fromStdString(entry.icon);
        QIcon icon = QDir::isAbsolutePath(name) ? QIcon(name) : QIcon::fromTheme(name);
        // An icon that cannot be drawn does not end the search; the next matching entry gets its
        // turn.
        if (auto image = drawn(icon, pixels)) {
            return image;
        }
    }
    QFileIconProvider provider;
    return drawn(provider.icon(QFileInfo(QString::fromStdString(path))), pixels);
}

} // namespace rumo::ui
