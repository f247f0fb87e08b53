#include "gui/widgets/TabControl.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <algorithm>

TabControl::TabControl(QWidget* parent) : QWidget(parent), bar_(new QTabBar(this)) {
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    bar_->setFocusPolicy(Qt::TabFocus);
    connect(bar_, &QTabBar::currentChanged, this, &TabControl::currentChanged);
}

int TabControl::addTab(const QString& text) {
    const int index = bar_->addTab(text);
    placeStrip();
    return index;
}

int TabControl::count() const {
    return bar_->count();
}

int TabControl::currentIndex() const {
    return bar_->currentIndex();
}

void TabControl::setCurrentIndex(int index) {
    bar_->setCurrentIndex(index);
}

void TabControl::setCornerWidget(QWidget* widget) {
    corner_ = widget;
    corner_->setParent(this);
    placeStrip();
}

void TabControl::placeStrip() {
    bar_->setGeometry(2, 0, std::min(bar_->sizeHint().width(), width() - 4), kStripHeight);
    if (!corner_) return;
    const QSize size = corner_->sizeHint().boundedTo(QSize(width() / 4, kStripHeight - 2));
    corner_->setGeometry(width() - size.width() - 2, (kStripHeight - 1 - size.height()) / 2,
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
    option.rect = rect().adjusted(0, kStripHeight - 1, 0, 0);
    option.shape = QTabBar::RoundedNorth;
    option.tabBarSize = bar_->size();
    option.tabBarRect = bar_->geometry();
    option.selectedTabRect = bar_->tabRect(bar_->currentIndex()).translated(bar_->pos());
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
}
