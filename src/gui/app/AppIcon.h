#pragma once

#include <QIcon>
#include <QPixmap>

// Icon 128: a camera, drawn with vector strokes so it is sharp at every size.
class AppIcon {
  public:
    static QPixmap pixmap(int size);
    static QIcon icon();  // the window icon, rendered at the common sizes
};
