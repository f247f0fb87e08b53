#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

// Where the main window's controls go when the window is larger than its minimum size. Each
// control has its place at the minimum size (its template rectangle, or that rectangle with the
// lists made shorter when the minimum is lower than the template); the extra width widens the lists
// and moves the controls right of them, and the extra height is shared by the two lists (the
// upper one takes the odd pixel), moving whatever lies below each.
class MainWindowLayout {
  public:
    enum class Across { Fixed, Move, Grow };
    enum class Down {
        Fixed,
        GrowUpper,           // the device list
        MoveUpper,           // between the two lists
        MoveUpperGrowLower,  // the selected list
        MoveAll,             // below both lists
    };

    // Takes the control's present geometry as its place at the minimum size.
    void add(QWidget* control, Across across, Down down);
    // Places every control for a window `extra` pixels larger than its minimum.
    void apply(QSize extra) const;
    // Makes the present places those of a window `change` pixels larger (negative: smaller),
    // for a minimum size other than the template's.
    void rebase(QSize change);

  private:
    struct Entry {
        QPointer<QWidget> control;
        QRect base;
        Across across;
        Down down;
    };
    static QRect placed(const Entry& entry, QSize extra);
    std::vector<Entry> m_entries;
};
