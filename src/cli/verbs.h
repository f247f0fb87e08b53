#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli_output.h"
#include "core/prompter.h"
#include "core/search/adapter_list.h"
#include "core/selected_rows.h"
#include "protocol/device_info.h"

namespace tandrel::cli {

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
    // With --adapter all: for every record of `devices`, the adapter that found it.
    const std::vector<Adapter>* foundBy = nullptr;
};

using VerbRunner = std::function<int(VerbContext&)>;

// A CLI command. `setup` adds the verb's options to its subcommand and returns the runner,
// which owns the option values, so every run of the CLI starts from fresh defaults. The
// runner returns the exit status: 0 all rows succeeded, 1 some row failed, 2 usage error.
struct Verb {
    std::string name;
    std::string description;
    std::function<VerbRunner(CLI::App& subcommand)> setup;
    bool needsWorkingSet = true;  // false: runs without a search (e.g. md5)
    // false: the verb prints its own result instead of the selected list (e.g. search).
    bool printsSelectedList = true;
    // The verb opens TCP sessions: devices outside every adapter's subnet are named first.
    bool usesTcp = false;
};

// Verbs register themselves from their own file with a static VerbRegistrar.
std::vector<Verb>& verbRegistry();

struct VerbRegistrar {
    explicit VerbRegistrar(Verb verb) { verbRegistry().push_back(std::move(verb)); }
};

// Exit status from column 7 of every row: 1 when any row holds a failure text.
int exitStatusFromStatusColumn(const SelectedRows& rows);

}  // namespace tandrel::cli
