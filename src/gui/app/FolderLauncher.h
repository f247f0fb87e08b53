#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Opens a folder in the desktop's file manager: xdg-open started with an argument vector,
// never through a shell (on Windows the folder through the shell's default verb).
class FolderLauncher {
  public:
    // Starts a program detached; true when it started.
    using Starter = std::function<bool(const QString& program, const QStringList& arguments)>;

    // Creates the folder when it is missing, then opens it; false when it cannot be created
    // or the file manager could not be started.
    static bool open(const QString& folder);

    // For tests: replaces the start of the program (empty: the real one).
    static void setStarter(Starter starter);
};
