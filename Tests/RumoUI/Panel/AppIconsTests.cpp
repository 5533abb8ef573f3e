// The icon caches over a counting fake source: one look-up per path (absences too), one fit per size,
// the emptying boundaries; and the desktop's own source over a folder of entries made here.
#include "RumoUI/Panel/AppIcons.h"
#include "RumoUI/Panel/FileIcons.h"
#include "Support/TemporaryFolder.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>

using namespace rumo::ui;

namespace {

// Paths under "/apps/" exist; each has a 96-pixel icon with a 40 × 20 opaque blue block in it, except
// "/apps/blank.app", whose icon is empty.
class CountingIcons : public FileIconSource {
public:
    std::map<std::string, int>& asked;
    explicit CountingIcons(std::map<std::string, int>& counts)
        : asked(counts) {}

    bool exists(const std::string& path) override { return path.starts_with("/apps/"); }
    std::optional<QImage> icon(const std::string& path, int pixels) override {
        ++asked[path];
        QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        if (path != "/apps/blank.app") {
            for (int y = 30; y < 50; ++y) {
                for (int x = 10; x < 50; ++x) {
                    image.setPixelColor(x, y, Qt::blue);
                }
            }
        }
        return image;
    }
};

class Icons : public testing::Test {
protected:
    std::map<std::string, int> asked;
    void SetUp() override { AppIcons::setSource(std::make_unique<CountingIcons>(asked)); }
    void TearDown() override { AppIcons::setSource(nullptr); }
};

} // namespace

TEST_F(Icons, EachPathIsLookedUpOnceAndTrimmedToItsInk) {
    auto icon = AppIcons::image("/apps/Blue.app");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->size(), QSize(40, 20));
    EXPECT_EQ(icon->pixelColor(0, 0), QColor(Qt::blue));
    AppIcons::image("/apps/Blue.app");
    EXPECT_EQ(asked["/apps/Blue.app"], 1);

    EXPECT_FALSE(AppIcons::image("/gone/Old.app")); // nothing there: not even asked for an icon
    EXPECT_FALSE(AppIcons::image("/apps/blank.app"));
    EXPECT_FALSE(AppIcons::image("/apps/blank.app"));
    EXPECT_EQ(asked["/apps/blank.app"], 1); // the absence is remembered
    EXPECT_EQ(AppIcons::cacheSizes().images, 3u);
}

TEST_F(Icons, FittedIconsAreSquareKeepTheirShapeAndAreMadeOncePerSize) {
    auto fitted = AppIcons::image("/apps/Blue.app", 27);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->size(), QSize(27, 27));
    EXPECT_EQ(fitted->pixelColor(13, 13), QColor(Qt::blue));
    EXPECT_EQ(fitted->pixelColor(13, 2).alpha(), 0); // a wide icon leaves room above and below
    EXPECT_EQ(fitted->pixelColor(13, 24).alpha(), 0);
    AppIcons::image("/apps/Blue.app", 27);
    AppIcons::image("/apps/Blue.app", 54);
    EXPECT_EQ(AppIcons::cacheSizes().fitted, 2u);
    EXPECT_EQ(asked["/apps/Blue.app"], 1);
    EXPECT_EQ(AppIcons::image("/apps/Blue.app", 0)->size(), QSize(1, 1));
    EXPECT_FALSE(AppIcons::image("/gone/Old.app", 27));
    EXPECT_EQ(AppIcons::cacheSizes().fitted, 3u); // absences are not fitted
}

TEST_F(Icons, CachesEmptyWhenAnInsertionFindsThemPastTheirLimits) {
    // Storing empties a cache that already holds more than its limit: it holds at most one more.
    AppIcons::image("/apps/0.app", 27);
    for (int i = 1; i <= 300; ++i) {
        AppIcons::image("/gone/" + std::to_string(i) + ".app");
    }
    EXPECT_EQ(AppIcons::cacheSizes().images, 301u);
    EXPECT_EQ(AppIcons::cacheSizes().fitted, 1u);
    AppIcons::image("/gone/301.app"); // the 302nd distinct path
    EXPECT_EQ(AppIcons::cacheSizes().images, 1u);
    EXPECT_EQ(AppIcons::cacheSizes().fitted, 0u); // both go
    AppIcons::image("/gone/1.app");
    EXPECT_EQ(AppIcons::cacheSizes().images, 2u);

    for (int n = 1; n <= 601; ++n) {
        AppIcons::image("/apps/0.app", n);
    }
    EXPECT_EQ(AppIcons::cacheSizes().fitted, 601u);
    AppIcons::image("/apps/0.app", 602);
    EXPECT_EQ(AppIcons::cacheSizes().fitted, 1u);
    EXPECT_EQ(AppIcons::cacheSizes().images, 3u); // the images stay
}

TEST(DesktopFileIcons, ReadsTheProgramAndIconOfTheDesktopEntryGroupOnly) {
    auto entry = DesktopFileIcons::parse("[Desktop Entry]\nName=Red\nExec=\"/opt/Red Thing.app/bin/red\" %U\n"
                                         "Icon=red-thing\n[Desktop Action new]\nExec=/other\nIcon=other\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->program, "/opt/Red Thing.app/bin/red");
    EXPECT_EQ(entry->icon, "red-thing");
    auto tried =
        DesktopFileIcons::parse("[Desktop Entry]\nTryExec=/opt/A.app/a\nExec=env X=1 a\nIcon=/i.png\n");
    ASSERT_TRUE(tried);
    EXPECT_EQ(tried->program, "/opt/A.app/a");
    EXPECT_FALSE(DesktopFileIcons::parse("[Desktop Entry]\nExec=/a\n"));        // no icon
    EXPECT_FALSE(DesktopFileIcons::parse("Exec=/a\nIcon=a\n"));                 // outside the group
    EXPECT_FALSE(DesktopFileIcons::parse("[Desktop Entry]\nIcon=a\nName=b\n")); // no program
}

TEST(DesktopFileIcons, TheLastOfARepeatedKeyCountsAndEveryAsciiSpaceIsTrimmed) {
    auto entry = DesktopFileIcons::parse("\v[Desktop Entry]\f\nIcon=first\nIcon[de]=localised\n"
                                         "\fExec\v=\v\"/opt/a\\sb\" %U\nExec=/b c\n\vIcon = last\f\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->program, "/b");
    EXPECT_EQ(entry->icon, "last");
    auto quoted = DesktopFileIcons::parse("[Desktop Entry]\nExec=\"/opt/a\\sb\" %U\nIcon=a\n");
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->program, "/opt/a\\sb");                                           // escapes as written
    EXPECT_FALSE(DesktopFileIcons::parse("[Desktop Entry]\nExec=/a\nIcon=a\nIcon=\n")); // emptied again
}

TEST(DesktopFileIcons, AnEntryWhoseProgramLiesInTheBundleGivesItsIcon) {
    rumo::testing::TemporaryFolder folder;
    std::string root = folder.path().string();
    std::string bundle = root + "/Red.app";
    std::filesystem::create_directories(bundle + "/Contents/Linux");
    QImage red(64, 64, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString(root + "/red.png")));
    std::string entries = root + "/applications";
    std::filesystem::create_directories(entries);
    auto write = [&](const std::string& name, const std::string& text) {
        QFile file(QString::fromStdString(entries + "/" + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.c_str());
    };
    write("red.desktop",
          "[Desktop Entry]\nExec=" + bundle + "/Contents/Linux/red\nIcon=" + root + "/red.png\n");
    QImage blue = red;
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(QString::fromStdString(root + "/blue.png")));
    // Read first, and only a neighbour of the bundle, not inside it.
    write("a-reddish.desktop", "[Desktop Entry]\nExec=" + root + "/Red.apps/x\nIcon=" + root + "/blue.png\n");
    // A FIFO named like an entry must not hang the look-up.
    ASSERT_EQ(::mkfifo((entries + "/fifo.desktop").c_str(), 0600), 0);

    DesktopFileIcons icons(QStringList{QString::fromStdString(entries)});
    EXPECT_TRUE(icons.exists(bundle));
    EXPECT_FALSE(icons.exists(root + "/Blue.app"));
    auto icon = icons.icon(bundle, 48);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->size(), QSize(48, 48));
    EXPECT_EQ(icon->pixelColor(24, 24), QColor(Qt::red));
}
