#pragma once

#include <functional>
#include <ostream>
#include <stop_token>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli_output.h"
#include "core/prompter.h"
#include "core/row_counts.h"
#include "core/run_workers.h"
#include "core/search/adapter_list.h"
#include "core/selected_rows.h"
#include "protocol/device_info.h"

namespace tandrel::cli {

class ProgressLine;

// Whether a row's status (column 7) means the row got what was asked.
using RowJudge = std::function<bool(const std::string& status)>;

// What a verb works with once the search has run and the working set is chosen.
struct VerbContext {
    SelectedRows& rows;          // the selected list: columns 0..7 as the GUI shows them
    Prompter& prompter;          // asks on a terminal, or answers from --yes / defaults without one
    std::string adapterAddress;  // the address the search bound to
    std::ostream& out;
    std::ostream& err;
    bool interactive = false;  // standard input is a terminal
    bool assumeYes = false;    // --yes was given
    // Every record the search found, in discovery order (the device list); null for verbs
    // that run without a search.
    const std::vector<DeviceInfo>* devices = nullptr;
    OutputFormat format = OutputFormat::Text;  // --json or --csv
    // --jobs: how many devices a session run (parameters, factory reset, configuration
    // import and verify) serves at once.
    int jobs = kDefaultRunJobs;
    // With --adapter all: for every record of `devices`, the adapter that found it.
    const std::vector<Adapter>* foundBy = nullptr;
    // Raised by ^C: the verb stops before its next device (an upgrade gives up its transfers).
    std::stop_token stop;
    // Judges each printed row for the JSON "ok" array; a verb may replace the default it gets
    // from its Verb.
    RowJudge rowOk;
    // The terminal's progress line, for progress beyond finished rows (bytes sent); null when
    // the verb runs without one.
    ProgressLine* progress = nullptr;
};

using VerbRunner = std::function<int(VerbContext&)>;

// A CLI command. `setup` adds the verb's options to its subcommand and returns the runner,
// which owns the option values, so every run of the CLI starts from fresh defaults. The
// runner returns the exit status (kExit... below).
struct Verb {
    std::string name;
    std::string description;
    std::function<VerbRunner(CLI::App& subcommand)> setup;
    bool needsWorkingSet = true;  // false: runs without a search (e.g. md5)
    // false: the verb prints its own result instead of the selected list (e.g. search).
    bool printsSelectedList = true;
    // The verb opens TCP sessions: devices outside every adapter's subnet are named first.
    bool usesTcp = false;
    // The verb's success outcomes; by default the texts of isSuccessStatus.
    RowJudge rowOk;
};

// Verbs register themselves from their own file with a static VerbRegistrar.
std::vector<Verb>& verbRegistry();

struct VerbRegistrar {
    explicit VerbRegistrar(Verb verb) { verbRegistry().push_back(std::move(verb)); }
};

// Exit statuses of a verb. A verb's status comes from the counts its operation returns,
// never from the texts it wrote.
inline constexpr int kExitAllSucceeded = 0;
inline constexpr int kExitSomeRowFailed = 1;  // failed or skipped
inline constexpr int kExitUsageError = 2;

inline int exitStatusFor(const RowCounts& counts) {
    return counts.allSucceeded() ? kExitAllSucceeded : kExitSomeRowFailed;
}

}  // namespace tandrel::cli
