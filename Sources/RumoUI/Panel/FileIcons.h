#pragma once
// Where application icons come from: the seam under AppIcons. DesktopFileIcons is the real one; tests
// install a fake that counts its questions.

#include <QImage>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace rumo::ui {

class FileIconSource {
public:
    virtual ~FileIconSource() = default;
    // Whether anything exists at the path.
    virtual bool exists(const std::string& path) = 0;
    // The icon of the application or file at the path, drawn `pixels` square; none when it has none.
    virtual std::optional<QImage> icon(const std::string& path, int pixels) = 0;
};

// An application's desktop entry first: the Icon= of an entry whose program lies at or inside the path, as
// a file or from the icon theme; else what Qt's file icon provider shows for the path; else none.
class DesktopFileIcons final : public FileIconSource {
public:
    // The folders that hold desktop entries; none: the standard application folders.
    explicit DesktopFileIcons(std::optional<QStringList> folders = std::nullopt);

    bool exists(const std::string& path) override;
    std::optional<QImage> icon(const std::string& path, int pixels) override;

    struct Entry {
        std::string program; // the first word of Exec=, or TryExec=
        std::string icon;    // a theme name or an absolute file
    };
    // The entries of one file's [Desktop Entry] group; none without a program and an icon.
    static std::optional<Entry> parse(const QByteArray& text);

private:
    const std::vector<Entry>& entries();

    QStringList folders_;
    std::optional<std::vector<Entry>> entries_; // read on the first question
};

} // namespace rumo::ui
