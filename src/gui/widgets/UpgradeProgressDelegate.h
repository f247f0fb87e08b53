#pragma once

#include "gui/models/ListRoles.h"

#include <QStyledItemDelegate>

// Paints the status cell of a row whose upgrade is running as a progress bar behind the
// unchanged status text while the row's status is busy. The bar's first half is the transfer (the
// percent of the file sent, in the cell's kSentRole), its second half the device's own progress
// (kProgressRole), so a long transfer moves the bar before the device reports anything. A cell with
// neither, or of any other kind, is painted as usual.
class UpgradeProgressDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    static constexpr int kProgressRole = list_roles::kProgressRole;
    static constexpr int kSentRole = list_roles::kSentRole;

    using QStyledItemDelegate::QStyledItemDelegate;

    // The bar's position, 0 to 100, for a cell's roles; -1 when the cell shows no bar. A
    // device that reports progress has the whole file.
    static int barValue(const QModelIndex& index);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
