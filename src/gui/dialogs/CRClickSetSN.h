#pragma once

#include <QDialog>

class CTandrelDlg;
class QLineEdit;

// "设置SN号": a new serial number for the one selected device, sent exactly as typed.
class CRClickSetSN : public QDialog {
    Q_OBJECT
  public:
    CRClickSetSN(CTandrelDlg* main, const QString& currentSerial);

    QLineEdit* edit(int id) const;

  private slots:
    void OnOK();

  private:
    CTandrelDlg* m_main;
};
