#pragma once

#include <QDialog>

#include "gui/pages/PageHost.h"

class QLineEdit;

// "设置SN号": a new serial number for the one selected device, sent exactly as typed.
class CRClickSetSN : public QDialog {
    Q_OBJECT
  public:
    CRClickSetSN(PageHost& host, const QString& currentSerial);

    QLineEdit* edit(int id) const;

  private slots:
    void OnOK();

  private:
    PageHost& m_host;
};
