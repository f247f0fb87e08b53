#pragma once

#include <QDialog>
#include <functional>

// The About box: version, build date and edition, and a button that opens the folder of the
// run record (what the runs of the window and the CLI sent to which device).
class CAboutDlg : public QDialog {
    Q_OBJECT
  public:
    CAboutDlg(const QString& versionText, std::function<void()> openRecordFolder,
              QWidget* parent = nullptr);
};
