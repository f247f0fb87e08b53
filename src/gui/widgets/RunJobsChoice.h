#pragma once

#include <QObject>

class QComboBox;

// Turns a combo into the choice of how many devices a session run serves at once ("1" to "8").
// The choice is one setting of the application, stored when it changes and read again whenever
// the combo is shown, so the combos of different pages agree.
class RunJobsChoice : public QObject {
    Q_OBJECT
  public:
    // Owned by the combo.
    explicit RunJobsChoice(QComboBox* combo);

    // The setting as stored, within 1..8; 8 when absent.
    static int stored();
    int jobs() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void load();

    QComboBox* m_combo;
};
