#pragma once

#include <ostream>

namespace tandrel::cli {

// Runs tandrel-cli with the given arguments and streams; returns the exit status
// (0 all rows succeeded, 1 some row failed, 2 usage or setup error).
int run(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace tandrel::cli
