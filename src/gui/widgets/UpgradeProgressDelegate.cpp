/*
 * Turns a busy status cell into a style-drawn progress bar whose text is the cell's own display
 * text. barValue maps the two progress roles onto a single 0 to 100 scale. paint falls back to
 * ordinary item painting whenever barValue gives -1.
 */
#include "gui/widgets/UpgradeProgressDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionProgressBar>

#include "core/row_status.h"
#include "gui/models/ListRoles.h"

int UpgradeProgressDelegate::barValue(const QModelIndex& index) {
    const QVariant progress = index.data(kProgressRole);
    const QVariant sent = index.data(kSentRole);
    // A bar only while the row's work is under way; its text is whatever the language shows.
    if (index.data(list_roles::kStatusKindRole).toInt() !=
            static_cast<int>(tandrel::StatusKind::Busy) ||
        (!progress.isValid() && !sent.isValid()))
        return -1;
    // Device progress fills the upper half. Values are bounded to 0..100 first; for example, 40
    // reported gives 50 + 40 / 2 = 70, and 250 reported gives 100.
    if (progress.isValid()) return 50 + qBound(0, progress.toInt(), 100) / 2;
    // Transfer alone fills the lower half; for example, 60 percent sent gives 30.
    return qBound(0, sent.toInt(), 100) / 2;
}

void UpgradeProgressDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const int value = barValue(index);
    if (value < 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    QStyleOptionProgressBar bar;
    bar.rect = option.rect.adjusted(1, 1, -1, -1);
    bar.state = option.state | QStyle::State_Horizontal;
    bar.minimum = 0;
    bar.maximum = 100;
    bar.progress = value;
    bar.text = text;
    bar.textVisible = true;
    bar.textAlignment = Qt::AlignCenter;
    const QWidget* widget = option.widget;
    // Uses the view's style when the option names a widget, and the application's style otherwise.
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ProgressBar, &bar, painter, widget);
}
