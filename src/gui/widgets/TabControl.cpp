/*
 * Draws a tab bar over a tab-widget frame without managing any pages. The bar occupies the top
 * kStripHeight pixels, with an optional corner widget at the right end. placeStrip re-lays both
 * whenever a tab is added, the corner changes or the control resizes. paintEvent draws the frame
 * below the strip and passes it the selected tab's rectangle, so the style can join the frame to
 * that tab.
 */
#include "gui/widgets/TabControl.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <algorithm>

TabControl::TabControl(QWidget* parent) : QWidget(parent), m_bar(new QTabBar(this)) {
    // No base line of its own; the frame drawn in paintEvent supplies the edge under the tabs.
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    m_bar->setFocusPolicy(Qt::TabFocus);
    connect(m_bar, &QTabBar::currentChanged, this, &TabControl::currentChanged);
}

int TabControl::addTab(const QString& text) {
    const int index = m_bar->addTab(text);
    placeStrip();
    return index;
}

int TabControl::currentIndex() const {
    return m_bar->currentIndex();
}

void TabControl::setCurrentIndex(int index) {
    m_bar->setCurrentIndex(index);
}

void TabControl::setCornerWidget(QWidget* widget) {
    m_corner = widget;
    m_corner->setParent(this);
    placeStrip();
}

void TabControl::placeStrip() {
    // The bar gets a 2 px margin on each side and never grows past the width; for example, a 300
    // px wide control caps it at 296 px.
    m_bar->setGeometry(2, 0, std::min(m_bar->sizeHint().width(), width() - 4), kStripHeight);
    if (!m_corner) return;
    // The corner widget is capped at a quarter of the width and 2 px less than the strip height.
    // It is then right-aligned with a 2 px margin and centred vertically within the strip's first
    // kStripHeight - 1 rows.
    const QSize size = m_corner->sizeHint().boundedTo(QSize(width() / 4, kStripHeight - 2));
    m_corner->setGeometry(width() - size.width() - 2, (kStripHeight - 1 - size.height()) / 2,
                          size.width(), size.height());
}

void TabControl::resizeEvent(QResizeEvent* event) {
    placeStrip();
    QWidget::resizeEvent(event);
}

void TabControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    // The frame starts on the strip's last row, so the tabs overlap its top edge.
    option.rect = rect().adjusted(0, kStripHeight - 1, 0, 0);
    option.shape = QTabBar::RoundedNorth;
    option.tabBarSize = m_bar->size();
    option.tabBarRect = m_bar->geometry();
    option.selectedTabRect = m_bar->tabRect(m_bar->currentIndex()).translated(m_bar->pos());
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
}
