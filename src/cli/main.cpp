#include <unistd.h>

#include <iostream>

#include "cli_app.h"
#include "interrupt_watcher.h"
#include "translations/Translation.h"

int main(int argc, char** argv) {
    // First, while no other thread exists: every thread started later inherits the blocked
    // signals.
    const tandrel::cli::InterruptWatcher interrupt;
    Translation::useEnvironment();
    tandrel::cli::RunOptions options;
    options.in = &std::cin;
    options.interactive = ::isatty(STDIN_FILENO) == 1;
    options.showProgress = ::isatty(STDERR_FILENO) == 1;
    options.interrupt = interrupt.token();
    options.interruptedStatus = [&interrupt] { return interrupt.exitStatus(); };
    return tandrel::cli::run(argc, argv, std::cout, std::cerr, options);
}
