#pragma once

#include <string>

// Opens a device's web page in a browser. On Linux the desktop's default browser through
// xdg-open, started with an argument vector (never through a shell); on Windows the browser's
// registered command line with the address put in.
class BrowserLauncher {
  public:
    // ip and port as the device list shows them; false when they make no valid address or the
    // browser could not be started.
    static bool open(const std::string& ip, const std::string& port, bool defaultBrowser);
};
