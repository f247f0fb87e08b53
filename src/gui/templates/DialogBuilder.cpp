/*
 * Turns dialog templates into Qt widgets laid out in font-relative units. build resizes the host,
 * then for each control asks create for a widget of the right kind, names it with its id so
 * control<T> can find it, and converts the template rectangle to pixels through toPixels and
 * unitSize. It then corrects that rectangle where text would be clipped. unitSize measures with
 * the reference widget's font and dpi, or with dialogFont and 96 dpi when there is no widget, so
 * every size follows the font the host carries.
 */
#include "gui/templates/DialogBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "gui/app/AppIcon.h"
#include "gui/widgets/IpAddressEdit.h"
#include "gui/widgets/ReportListView.h"
#include "gui/widgets/TabControl.h"
#include "translations/Translation.h"

using tandrel::res::ControlKind;
using tandrel::res::ControlTemplate;
using tandrel::res::DialogTemplate;

// Qt tries the families in this order, so the first one installed is used. The 9 pt size is what
// unitSize assumes when it is given no reference widget.
QFont DialogBuilder::dialogFont() {
    QFont font;
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Source Han Sans SC"), QStringLiteral("SimSun"),
                      QStringLiteral("Microsoft YaHei")});
    font.setPointSize(9);
    return font;
}

// A font set in pixels is used as it is; a point size is turned into pixels with the widget's
// logical dpi at 72 points per inch. Example: 9 pt at 96 dpi is 12 px, so one unit is 1.5 px.
double DialogBuilder::unitSize(const QWidget* reference) {
    const QFont font = reference ? reference->font() : dialogFont();
    const double dpi = reference ? reference->logicalDpiY() : 96.0;
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * dpi / 72.0;
    return pixels / 8.0;
}

// Each edge is rounded on its own, not the width, so two controls that share an edge in units also
// share it in pixels. QRect's corner form is inclusive, hence the -1. Example at 1.5 px: x 7 and
// width 723 give left lround(10.5) = 11 and right lround(1095) = 1095, so the width is 1084.
QRect DialogBuilder::toPixels(const QWidget* reference, int x, int y, int width, int height) {
    const double unit = unitSize(reference);
    const int left = static_cast<int>(std::lround(x * unit));
    const int top = static_cast<int>(std::lround(y * unit));
    const int right = static_cast<int>(std::lround((x + width) * unit));
    const int bottom = static_cast<int>(std::lround((y + height) * unit));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QSize DialogBuilder::toPixels(const QWidget* reference, int width, int height) {
    return toPixels(reference, 0, 0, width, height).size();
}

// Every rectangle, including the host's own size, is measured with the host's font, so that font
// must be set before this call. Controls are created in template order, which is their sibling
// order and so Qt's default tab order.
void DialogBuilder::build(const DialogTemplate& dialog, QWidget* host) {
    if (dialog.caption && *dialog.caption) host->setWindowTitle(Translation::text(dialog.caption));
    host->resize(toPixels(host, dialog.width, dialog.height));
    for (const ControlTemplate& control : dialog.controls) {
        QWidget* widget = create(control, host);
        // All controls with kNoId share the name "-1", so they cannot be told apart by control<T>.
        widget->setObjectName(QString::number(control.id));
        QRect rect = toPixels(host, control.x, control.y, control.width, control.height);
        // Text controls never get shorter than their font needs, so no glyph is clipped; a
        // taller one stays centred on its template rectangle. Combo boxes take their natural
        // height (the template gives the height of the open list).
        const int natural = widget->sizeHint().height();
        const bool isCombo = control.kind == ControlKind::ComboBox;
        const bool isTextLine =
            control.kind == ControlKind::Static || control.kind == ControlKind::CheckBox ||
            control.kind == ControlKind::Edit || control.kind == ControlKind::IpAddress;
        // A combo is centred on the first 14 units of its rectangle, the height of a closed line,
        // because its template height is the open list's. Example at 1.5 px: y 12 gives top 18,
        // and 14 units is 21 px, so the centre is at 28.
        if (isCombo || (isTextLine && natural > rect.height())) {
            const int centre =
                isCombo ? rect.top() + toPixels(host, 0, 0, 0, 14).height() / 2 : rect.center().y();
            rect.setTop(centre - natural / 2);
            rect.setHeight(natural);
        }
        // Labels and check boxes are widened to their text where the template's width (made
        // for a narrower font) is too small, growing away from their alignment edge.
        if (control.kind == ControlKind::Static || control.kind == ControlKind::CheckBox) {
            const int needed = widget->sizeHint().width();
            // Centred text grows on both sides, and an odd extra pixel goes to the right. Example:
            // width 91 and needed 100 move the left edge 4 px and the right edge 5 px.
            // Right-aligned text keeps its right edge.
            if (needed > rect.width()) {
                if (control.style & tandrel::res::kAlignRight)
                    rect.setLeft(rect.right() + 1 - needed);
                else if (control.style & tandrel::res::kAlignCenter)
                    rect.adjust(-(needed - rect.width()) / 2, 0, (needed - rect.width() + 1) / 2,
                                0);
                else
                    rect.setWidth(needed);
            }
        }
        widget->setGeometry(rect);
        if (control.style & tandrel::res::kDisabled) widget->setEnabled(false);
    }
}

// The translated text goes only to the kinds that show one. Combo, list view, tab control, IP and
// icon widgets ignore it.
QWidget* DialogBuilder::create(const ControlTemplate& control, QWidget* host) {
    const QString text = Translation::text(control.text);
    const unsigned style = control.style;
    switch (control.kind) {
        case ControlKind::Static: {
            auto* label = new QLabel(text, host);
            // AlignVCenter is always set, so a label that build makes taller than its rectangle
            // still shows its text in the middle.
            Qt::Alignment align = Qt::AlignVCenter;
            if (style & tandrel::res::kAlignRight)
                align |= Qt::AlignRight;
            else if (style & tandrel::res::kAlignCenter)
                align |= Qt::AlignHCenter;
            else
                align |= Qt::AlignLeft;
            label->setAlignment(align);
            return label;
        }
        case ControlKind::GroupBox:
            return new QGroupBox(text, host);
        case ControlKind::Button:
        case ControlKind::DefaultButton: {
            auto* button = new QPushButton(text, host);
            const bool isDefault = control.kind == ControlKind::DefaultButton;
            // Plain buttons get autoDefault off, so Enter never presses whichever button has
            // focus. Only the DefaultButton answers Enter.
            button->setAutoDefault(isDefault);
            button->setDefault(isDefault);
            return button;
        }
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(text, host);
            box->setChecked(style & tandrel::res::kChecked);
            return box;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(text, host);
            edit->setReadOnly(style & tandrel::res::kReadOnly);
            return edit;
        }
        case ControlKind::ComboBox: {
            auto* combo = new QComboBox(host);
            combo->setEditable(!(style & tandrel::res::kDropDownList));
            // NoInsert keeps text typed into an editable combo from being added as a new item.
            combo->setInsertPolicy(QComboBox::NoInsert);
            return combo;
        }
        case ControlKind::ListView: {
            auto* list = new ReportListView(host);
            if (style & tandrel::res::kSingleSelection)
                list->setSelectionMode(QAbstractItemView::SingleSelection);
            return list;
        }
        case ControlKind::TabControl:
            return new TabControl(host);
        case ControlKind::IpAddress:
            return new IpAddressEdit(host);
        case ControlKind::Icon: {
            auto* label = new QLabel(host);
            // The pixmap has to be sized when it is created, so the rectangle is computed here
            // ahead of build. Its smaller side keeps the pixmap square. Example: the About icon
            // (14, 14, 21, 20) at 1.5 px is 32 by 30 px, which gives a 30 px pixmap.
            const QRect rect = toPixels(host, control.x, control.y, control.width, control.height);
            label->setPixmap(AppIcon::pixmap(std::min(rect.width(), rect.height())));
            return label;
        }
    }
    // Reached only when kind holds a value outside the enumerators above, all of which return.
    // Callers still get a widget, never null.
    return new QWidget(host);
}
