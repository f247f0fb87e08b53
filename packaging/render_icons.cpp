// Writes the application icon for the desktop menu from the drawing the window uses: an SVG and
// one PNG per size, laid out as an icon theme folder.
//   tandrel-render-icons OUTDIR NAME SIZE...
// gives OUTDIR/hicolor/scalable/apps/NAME.svg and OUTDIR/hicolor/SIZExSIZE/apps/NAME.png.
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

#include "gui/app/AppIcon.h"

namespace {

QString folder(const QString& root, const QString& sizeName) {
    return root + QStringLiteral("/hicolor/") + sizeName + QStringLiteral("/apps");
}

bool writeSvg(const QString& root, const QString& name) {
    const QString dir = folder(root, QStringLiteral("scalable"));
    if (!QDir().mkpath(dir)) return false;
    QSvgGenerator svg;
    svg.setFileName(dir + '/' + name + QStringLiteral(".svg"));
    svg.setSize(QSize(AppIcon::kGrid, AppIcon::kGrid));
    svg.setViewBox(QRectF(0, 0, AppIcon::kGrid, AppIcon::kGrid));
    svg.setTitle(QStringLiteral("Tandrel"));
    svg.setDescription(QStringLiteral("A camera"));
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    // Without an application object the painter's font has no size, and the generator would
    // write font-size="-1" on every element.
    painter.setFont(QFont(QStringLiteral("sans-serif"), 10));
    AppIcon::draw(painter, AppIcon::kGrid);
    return painter.end();
}

bool writePng(const QString& root, const QString& name, int size) {
    const QString sizeName = QStringLiteral("%1x%1").arg(size);
    const QString dir = folder(root, sizeName);
    if (!QDir().mkpath(dir)) return false;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    AppIcon::draw(painter, size);
    painter.end();
    return image.save(dir + '/' + name + QStringLiteral(".png"));
}

}  // namespace

// Paints into an image and an SVG file only, so it needs no application object and no display.
int main(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    if (args.size() < 4) {
        std::fputs("usage: tandrel-render-icons OUTDIR NAME SIZE...\n", stderr);
        return 2;
    }
    const QString& root = args[1];
    const QString& name = args[2];
    if (!writeSvg(root, name)) {
        std::fprintf(stderr, "tandrel-render-icons: cannot write the SVG icon in %s\n",
                     qPrintable(root));
        return 1;
    }
    for (qsizetype i = 3; i < args.size(); ++i) {
        bool isNumber = false;
        const int size = args[i].toInt(&isNumber);
        if (!isNumber || size <= 0 || !writePng(root, name, size)) {
            std::fprintf(stderr, "tandrel-render-icons: cannot write the %s icon in %s\n",
                         qPrintable(args[i]), qPrintable(root));
            return 1;
        }
    }
    return 0;
}
