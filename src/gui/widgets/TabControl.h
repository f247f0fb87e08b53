#pragma once

#include <QWidget>

class QTabBar;

// A tab strip over a framed panel. Unlike QTabWidget it does not own or place the pages: the
// owner makes them children of this control and positions them itself.
class TabControl : public QWidget {
    Q_OBJECT
  public:
    explicit TabControl(QWidget* parent = nullptr);

    int addTab(const QString& text);
    int currentIndex() const;
    void setCurrentIndex(int index);
    QTabBar* tabBar() const { return m_bar; }
    // A widget kept at the right end of the tab strip.
    void setCornerWidget(QWidget* widget);
    // Height reserved at the top for the tab strip.
    static constexpr int kStripHeight = 24;

  signals:
    void currentChanged(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeStrip();

    QTabBar* m_bar;
    QWidget* m_corner = nullptr;
};
