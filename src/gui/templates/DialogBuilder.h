#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

#include "gui/templates/dialog_templates.h"

// Makes widgets from a dialog template. Dialog units scale with the dialog font: one unit is an
// eighth of the font's pixel size on both axes (1.5 px at 9 pt on a 96-dpi screen), so a
// template keeps its proportions whatever the font. Every control's objectName is its id.
class DialogBuilder {
  public:
    // The dialog font: 9 pt, a CJK face where one is installed.
    static QFont dialogFont();
    static double unitSize(const QWidget* reference);
    static QRect toPixels(const QWidget* reference, int x, int y, int width, int height);
    static QSize toPixels(const QWidget* reference, int width, int height);

    // Creates every control of `dialog` as a child of `host`, resizes `host` to the template
    // and sets its caption (when the template has one).
    static void build(const tandrel::res::DialogTemplate& dialog, QWidget* host);

    // The control of `host` with that id, or null.
    template <class T>
    static T* control(const QWidget* host, int id) {
        return host->findChild<T*>(QString::number(id), Qt::FindDirectChildrenOnly);
    }

  private:
    static QWidget* create(const tandrel::res::ControlTemplate& control, QWidget* host);
};
