#pragma once

#include <QDialog>

// "IP冲突": the new address answers on the network; "是" sets it anyway, "否" leaves the
// device as it is. "记住我的选择" lets a batch run keep the answer for its later conflicts.
class CIPConflictDlg : public QDialog {
    Q_OBJECT
  public:
    CIPConflictDlg(QWidget* parent, const QString& currentIp, const QString& newIp);

    // State of "记住我的选择" when the dialog was answered.
    bool remember() const { return m_remember; }

    // Runs the prompt modally: true for "是" (closing the window counts as "否").
    static bool ask(QWidget* parent, const QString& currentIp, const QString& newIp,
                    bool& remember);

  protected:
    void done(int result) override;

  private:
    bool m_remember = false;
};
