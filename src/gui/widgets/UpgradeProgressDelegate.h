#pragma once

#include <QStyledItemDelegate>

// Paints the status cell of a row whose upgrade is running as a progress bar behind the
// unchanged status text. The percent lives in the cell's kProgressRole; a cell without it, or
// with any other text, is painted as usual.
class UpgradeProgressDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    static constexpr int kProgressRole = Qt::UserRole + 70;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
