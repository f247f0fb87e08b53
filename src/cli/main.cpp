#include <iostream>

#include "cli_app.h"
#include "translations/Translation.h"

int main(int argc, char** argv) {
    Translation::use(tandrel::uiLanguageFromEnvironment());
    return tandrel::cli::run(argc, argv, std::cout, std::cerr);
}
