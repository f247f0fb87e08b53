/*
 * Opens a folder by first creating it (mkpath), then handing it to the test starter when one is
 * set, or else to the platform's opener.
 */
#include "gui/app/FolderLauncher.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

namespace {

FolderLauncher::Starter& starter() {
    static FolderLauncher::Starter instance;
    return instance;
}

}  // namespace

bool FolderLauncher::open(const QString& folder) {
    if (folder.isEmpty() || !QDir().mkpath(folder)) return false;
    // A set starter always receives xdg-open, on Windows too.
    if (starter()) return starter()(QStringLiteral("xdg-open"), {folder});
#ifdef Q_OS_WIN
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
#else
    return QProcess::startDetached(QStringLiteral("xdg-open"), {folder});
#endif
}

void FolderLauncher::setStarter(Starter starter_) {
    starter() = std::move(starter_);
}
