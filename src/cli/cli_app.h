#pragma once

#include <istream>
#include <ostream>

namespace tandrel::cli {

// Runs tandrel-cli with the given arguments and streams; returns the exit status
// (0 all rows succeeded, 1 some row failed, 2 usage or setup error). Questions are asked on
// standard input when it is a terminal.
int run(int argc, char** argv, std::ostream& out, std::ostream& err);

// The same with the question stream given; `interactive` says whether questions may be asked.
int run(int argc, char** argv, std::ostream& out, std::ostream& err, std::istream& in,
        bool interactive);

}  // namespace tandrel::cli
