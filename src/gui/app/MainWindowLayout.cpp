/*
 * Each control's template rectangle and rules are kept as a base, and every placement is computed
 * afresh from it, so repeated resizes never accumulate. apply() clamps the extra size at zero;
 * rebase() moves the bases themselves, possibly by a negative change.
 */
#include "gui/app/MainWindowLayout.h"

#include <algorithm>

void MainWindowLayout::add(QWidget* control, Across across, Down down) {
    m_entries.push_back({control, control->geometry(), across, down});
}

void MainWindowLayout::apply(QSize extra) const {
    // A window smaller than its minimum leaves every control at its base place.
    const QSize grown(std::max(0, extra.width()), std::max(0, extra.height()));
    // A QPointer becomes null once its control is deleted, so that entry is skipped.
    for (const Entry& entry : m_entries)
        if (entry.control) entry.control->setGeometry(placed(entry, grown));
}

void MainWindowLayout::rebase(QSize change) {
    for (Entry& entry : m_entries) entry.base = placed(entry, change);
}

QRect MainWindowLayout::placed(const Entry& entry, QSize extra) {
    const int width = extra.width();
    const int height = extra.height();
    // Extra height 5 gives upper 3 and lower 2; MoveAll shifts by the whole 5.
    const int upper = height - height / 2;
    const int lower = height / 2;
    QRect rect = entry.base;
    if (entry.across == Across::Move) rect.translate(width, 0);
    if (entry.across == Across::Grow) rect.setWidth(rect.width() + width);
    switch (entry.down) {
        case Down::Fixed:
            break;
        case Down::GrowUpper:
            rect.setHeight(rect.height() + upper);
            break;
        case Down::MoveUpper:
            rect.translate(0, upper);
            break;
        case Down::MoveUpperGrowLower:
            rect.translate(0, upper);
            rect.setHeight(rect.height() + lower);
            break;
        case Down::MoveAll:
            rect.translate(0, height);
            break;
    }
    return rect;
}
