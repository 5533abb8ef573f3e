// rumo-icon PIXELS FILE: the app icon at PIXELS x PIXELS, written to FILE as a PNG. Used by scripts/install.
#include "RumoUI/Glyphs/Logo.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: rumo-icon PIXELS FILE\n");
        return 2;
    }
    // Drawing needs no screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    char* end = nullptr;
    long pixels = std::strtol(argv[1], &end, 10);
    auto icon = *end == '\0' && pixels > 0 && pixels <= 4096
                    ? rumo::ui::Logo::appIcon(static_cast<int>(pixels))
                    : std::nullopt;
    if (!icon || !icon->save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "rumo-icon: cannot write a %s-pixel icon to %s\n", argv[1], argv[2]);
        return 1;
    }
    return 0;
}
