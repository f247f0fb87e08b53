/*
 * Opens a device's web page. The address comes from deviceWebAddress, and if that fails open
 * returns false before anything is started. On Windows the browser's command line is read from the
 * registry, completed with the address by browserCommandLine, split, and started detached. On
 * other systems xdg-open gets the address and the defaultBrowser flag is ignored.
 */
#include "gui/app/BrowserLauncher.h"

#include <QProcess>
#include <QSettings>
#include <QStringList>

#include "core/search/browser_command.h"

namespace {

#ifdef Q_OS_WIN
QString registeredCommand(bool defaultBrowser) {
    // When defaultBrowser is false, the registered open command of one fixed application is read
    // instead of the user's chosen http handler.
    if (!defaultBrowser) {
        return QSettings(QStringLiteral("HKEY_CLASSES_ROOT\\Applications\\iexplore.exe\\shell\\"
                                        "open\\command"),
                         QSettings::NativeFormat)
            .value(QStringLiteral("Default"))
            .toString();
    }
    const QString progId =
        QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\Shell\\"
                                 "Associations\\UrlAssociations\\http\\UserChoice"),
                  QSettings::NativeFormat)
            .value(QStringLiteral("ProgId"))
            .toString();
    // With no recorded ProgId there is no command, so open returns false.
    if (progId.isEmpty()) return {};
    return QSettings(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Classes\\%1\\shell\\open\\"
                                    "command")
                         .arg(progId),
                     QSettings::NativeFormat)
        .value(QStringLiteral("Default"))
        .toString();
}
#endif

}  // namespace

bool BrowserLauncher::open(const std::string& ip, const std::string& port,
                           [[maybe_unused]] bool defaultBrowser) {
    const auto address = tandrel::deviceWebAddress(ip, port);
    if (!address) return false;
#ifdef Q_OS_WIN
    const QString command = registeredCommand(defaultBrowser);
    if (command.isEmpty()) return false;
    QStringList parts = QProcess::splitCommand(
        QString::fromStdString(tandrel::browserCommandLine(command.toStdString(), *address)));
    // takeFirst needs a non-empty list; the first part is the program and the rest are its
    // arguments.
    if (parts.isEmpty()) return false;
    const QString program = parts.takeFirst();
    return QProcess::startDetached(program, parts);
#else
    return QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromStdString(*address)});
#endif
}
