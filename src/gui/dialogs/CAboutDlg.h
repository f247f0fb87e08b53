#pragma once

#include <QDialog>

// The About box: version, build date and edition.
class CAboutDlg : public QDialog {
    Q_OBJECT
  public:
    CAboutDlg(const QString& versionText, QWidget* parent = nullptr);
};
