#include "cli_app.h"

namespace tandrel::cli {

int run(int, char**, std::ostream&, std::ostream& err) {
    err << "tandrel-cli: not built yet\n";
    return 2;
}

}  // namespace tandrel::cli
