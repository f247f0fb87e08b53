#include <cstring>
#include <iostream>

#include "gui/app/CTandrelApp.h"
#include "version.h"

namespace {

// --version and --help are answered before the application object exists, so they work
// without a display. Every other argument is left to Qt.
bool answeredFromCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "tandrel " << tandrel::version::kText << '\n';
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::cout << "Usage: tandrel [--version] [--help]\n"
                         "Finds the cameras on a network segment and configures them in batches.\n"
                         "The window searches from the first network adapter as it opens.\n"
                         "See tandrel(1) and tandrel-cli(1).\n";
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (answeredFromCommandLine(argc, argv)) return 0;
    CTandrelApp app(argc, argv);
    return app.InitInstance();
}
