#pragma once

#include <functional>
#include <ostream>
#include <stop_token>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli_output.h"
#include "core/confirm/confirm_search.h"
#include "core/found_device.h"
#include "core/prompter.h"
#include "core/run_workers.h"
#include "core/selected_rows.h"
#include "core/value_change.h"

namespace tandrel::cli {

class ProgressLine;

// What a verb works with once the search has run and the working set is chosen.
struct VerbContext {
    SelectedRows& rows;          // the selected list: one row per record of the working set
    Prompter& prompter;          // asks on a terminal, or answers from --yes / defaults without one
    std::string adapterAddress;  // the address the search bound to
    std::ostream& out;
    std::ostream& err;
    bool interactive = false;  // standard input is a terminal
    bool assumeYes = false;    // --yes was given
    // Every record the search found, in discovery order (the device list), each with the
    // adapter that heard it; null for verbs that run without a search.
    const std::vector<FoundDevice>* devices = nullptr;
    OutputFormat format = OutputFormat::Text;  // --json or --csv
    // --jobs: how many devices a session run (parameters, factory reset, configuration
    // import and verify) serves at once.
    int jobs = kDefaultRunJobs;
    // --adapter all: the device list names the adapter that found each record.
    bool allAdapters = false;
    // Raised by ^C: the verb stops before its next device (an upgrade gives up its transfers).
    std::stop_token stop;
    // The terminal's progress line, for progress beyond finished rows (bytes sent); null when
    // the verb runs without one.
    ProgressLine* progress = nullptr;
    // What a finished row changed, for the run record; a verb that knows the old and new
    // values sets it, else the record lists its devices without changes.
    std::function<std::vector<ValueChange>(const SelectedRow&)> rowChanges;
    // Ends a run that sent changes (see confirmSentRows); null leaves the rows as the run
    // wrote them.
    std::function<void(const std::vector<ConfirmRow>&)> confirmSent;
};

// Confirms the rows a verb sent by a second search, or under --no-verify leaves those
// without an acknowledgement "已发送（未确认）".
void confirmSentRows(VerbContext& context, const std::vector<ConfirmRow>& sent);

using VerbRunner = std::function<int(VerbContext&)>;

// A check made once the options are parsed and before the search (e.g. a file the verb
// reads): a status other than kExitAllSucceeded ends the run with it, nothing searched.
using VerbPrecheck = std::function<int(std::ostream& err)>;

struct VerbParts {
    VerbRunner run;
    VerbPrecheck beforeSearch;  // null: nothing to check
};

// A CLI command. `setup` adds the verb's options to its subcommand and returns the runner,
// which owns the option values, so every run of the CLI starts from fresh defaults. The
// runner returns the exit status (kExit... below); for a verb that prints the selected list
// the rows' kinds decide it, unless the runner refused to run (kExitUsageError) or failed
// outside the rows (kExitSomeRowFailed).
struct Verb {
    std::string name;
    std::string description;
    std::function<VerbRunner(CLI::App& subcommand)> setup;
    bool needsWorkingSet = true;  // false: runs without a search (e.g. md5)
    // false: the verb prints its own result instead of the selected list (e.g. search).
    bool printsSelectedList = true;
    // The verb opens TCP sessions: devices outside every adapter's subnet are named first.
    bool usesTcp = false;
    // The verb sends changes to the devices: its run is added to the run record.
    bool sendsChanges = false;
    // Used instead of `setup` by a verb that checks something before the search.
    std::function<VerbParts(CLI::App& subcommand)> setupParts;
};

// Verbs register themselves from their own file with a static VerbRegistrar.
std::vector<Verb>& verbRegistry();

struct VerbRegistrar {
    explicit VerbRegistrar(Verb verb) { verbRegistry().push_back(std::move(verb)); }
};

// Exit statuses of a verb. A row's share comes from its status kind (outcomeOf), never from
// the texts it shows.
inline constexpr int kExitAllSucceeded = 0;
inline constexpr int kExitSomeRowFailed = 1;  // failed or skipped
inline constexpr int kExitUsageError = 2;

// kExitAllSucceeded when every row succeeded, else kExitSomeRowFailed.
int exitStatusForRows(const std::vector<SelectedRow>& rows);

// The status of a verb that prints the selected list: the runner's refusal or failure outside
// the rows, else the rows' own.
int verbExitStatus(int runnerStatus, const std::vector<SelectedRow>& rows);

}  // namespace tandrel::cli
