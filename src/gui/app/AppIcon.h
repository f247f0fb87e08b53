#pragma once

#include <QIcon>
#include <QPixmap>

class QPainter;

// Icon 128: a camera, drawn with vector strokes so it is sharp at every size. The same drawing
// gives the window icon and the icon files installed for the desktop menu.
class AppIcon {
  public:
    static constexpr qreal kGrid = 64;  // the drawing's own coordinates: 0..64 on both axes

    // Draws the icon into the square (0, 0, size, size) of the painter's device.
    static void draw(QPainter& painter, qreal size);
    static QPixmap pixmap(int size);
    static QIcon icon();  // the window icon, rendered at the common sizes
};
