#pragma once

#include <QObject>

class QCheckBox;

// Turns a check box into the choice "完成后重新搜索确认": search again when a run that changed
// devices ends, to confirm each row. One setting of the application (on by default), stored
// when it changes and read again whenever the box is shown, so the boxes of both pages agree.
class ConfirmChoice : public QObject {
    Q_OBJECT
  public:
    // Owned by the box.
    explicit ConfirmChoice(QCheckBox* box);

    static bool stored();
    bool searchAgain() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void load();

    QCheckBox* m_box;
};
