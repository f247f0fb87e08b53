/*
 * Paints the camera in a 64-unit grid that is scaled to the target size, so one drawing serves
 * every resolution. pixmap paints it onto a transparent square, and icon collects pixmaps at seven
 * sizes into one QIcon. The shapes are painted from back to front, so each later shape covers the
 * earlier ones.
 */
#include "gui/app/AppIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

void AppIcon::draw(QPainter& painter, qreal size) {
    // save and restore keep the scale, pen and brush set here from carrying over into the caller's
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // At size 16 the scale is 0.25, so the 56-unit-wide body becomes 14 pixels wide.
    painter.scale(size / kGrid, size / kGrid);

    // Viewfinder bump and shutter button.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x37, 0x47, 0x4f));
    painter.drawRoundedRect(QRectF(18, 10, 18, 10), 3, 3);
    painter.setBrush(QColor(0xe5, 0x39, 0x35));
    painter.drawRoundedRect(QRectF(44, 12, 9, 6), 2, 2);

    // Body.
    QLinearGradient body(0, 16, 0, 56);
    body.setColorAt(0, QColor(0x60, 0x7d, 0x8b));
    body.setColorAt(1, QColor(0x37, 0x47, 0x4f));
    painter.setBrush(body);
    painter.setPen(QPen(QColor(0x26, 0x32, 0x38), 1.5));
    painter.drawRoundedRect(QRectF(4, 16, 56, 40), 7, 7);

    // Lens: ring, glass and a highlight.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xec, 0xef, 0xf1));
    // The light ring is painted first; the glass on top has a radius of 11.5 against the ring's
    // 15, which leaves a ring 3.5 units wide.
    painter.drawEllipse(QPointF(32, 36), 15, 15);
    QRadialGradient glass(QPointF(28, 32), 14);
    glass.setColorAt(0, QColor(0x4f, 0xc3, 0xf7));
    glass.setColorAt(0.6, QColor(0x01, 0x57, 0x9b));
    glass.setColorAt(1, QColor(0x0d, 0x1b, 0x2a));
    painter.setBrush(glass);
    painter.drawEllipse(QPointF(32, 36), 11.5, 11.5);
    painter.setBrush(QColor(255, 255, 255, 190));
    painter.drawEllipse(QPointF(27.5, 31.5), 3.5, 3.5);

    // Status light.
    painter.setBrush(QColor(0x76, 0xff, 0x03));
    painter.drawEllipse(QPointF(11, 23), 2.5, 2.5);
    painter.restore();
}

QPixmap AppIcon::pixmap(int size) {
    QPixmap image(size, size);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter, size);
    return image;
}

QIcon AppIcon::icon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(pixmap(size));
    return icon;
}
