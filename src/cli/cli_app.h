#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <stop_token>

namespace tandrel::cli {

// How the CLI meets its user, beyond its arguments and output streams.
struct RunOptions {
    std::istream* in = nullptr;  // where questions are answered
    bool interactive = false;    // `in` is a terminal, so questions may be asked
    bool showProgress = false;   // the error stream is a terminal: progress is drawn there
    // Raised by ^C, SIGTERM or SIGHUP: the run stops before its next device (an upgrade gives
    // up its transfers), prints the rows finished so far and returns interruptedStatus.
    std::stop_token interrupt;
    // 128 + the signal that raised the stop; none given: 130, as for ^C.
    std::function<int()> interruptedStatus;
};

// Runs tandrel-cli with the given arguments and streams; returns the exit status
// (0 all rows succeeded, 1 some row failed, 2 usage or setup error, 3 the search found no
// device, 128 + signal interrupted).
int run(int argc, char** argv, std::ostream& out, std::ostream& err, const RunOptions& options);

// The same with standard input for questions when it is a terminal, and progress on standard
// error when that is one.
int run(int argc, char** argv, std::ostream& out, std::ostream& err);

// The same with the question stream given; `interactive` says whether questions may be asked.
int run(int argc, char** argv, std::ostream& out, std::ostream& err, std::istream& in,
        bool interactive);

}  // namespace tandrel::cli
