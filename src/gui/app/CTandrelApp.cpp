#include "gui/app/CTandrelApp.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QStyleFactory>
#include <QTimer>

#include "gui/app/CTandrelDlg.h"
#include "gui/templates/DialogBuilder.h"
#include "gui/templates/control_ids.h"
#include "translations/Translation.h"

namespace {

// TANDREL_SCREENSHOT=FILE: once the first search has finished, save a picture of the window to
// FILE and close it; with TANDREL_SCREENSHOT_FILTER=TEXT the device list is filtered first, and
// with TANDREL_SCREENSHOT_MINIMUM=1 the window is at its minimum size. Used by the demo script to
// show the tool on the simulated network.
void arrangeScreenshot(CTandrelDlg& window) {
    const QString file = qEnvironmentVariable("TANDREL_SCREENSHOT");
    if (file.isEmpty()) return;
    const QString filter = qEnvironmentVariable("TANDREL_SCREENSHOT_FILTER");
    const bool minimum = qEnvironmentVariable("TANDREL_SCREENSHOT_MINIMUM") == QStringLiteral("1");
    QObject::connect(
        &window, &CTandrelDlg::searchFinished, &window,
        [&window, file, filter, minimum] {
            if (!filter.isEmpty())
                DialogBuilder::control<QLineEdit>(&window, tandrel::res::main_ids::kFilter)
                    ->setText(filter);
            if (minimum) window.resize(window.minimumSize());
            QTimer::singleShot(300, &window, [&window, file] {
                const bool saved = window.grab().save(file);
                window.done(saved ? 0 : 1);
            });
        },
        Qt::SingleShotConnection);
}

}  // namespace

CTandrelApp::CTandrelApp(int& argc, char** argv) : QApplication(argc, argv) {
    configure();
    Translation::useEnvironment();
}

void CTandrelApp::configure() {
    QCoreApplication::setOrganizationName(QStringLiteral("MorviaTandrel"));
    QCoreApplication::setApplicationName(
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    // The installed desktop entry: Wayland compositors find the window's menu entry and icon
    // through it.
    QGuiApplication::setDesktopFileName(QStringLiteral(TANDREL_APP_ID));
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) setStyle(fusion);
    setFont(DialogBuilder::dialogFont());
}

int CTandrelApp::InitInstance() {
    CTandrelDlg window;
    arrangeScreenshot(window);
    window.show();
    return window.exec();
}
