/*
 * The command-line entry of the tool. run declares the global options with CLI11 and adds one
 * subcommand per registered verb. It then passes the chosen verb to runVerb. For verbs that work
 * on devices, runVerb picks the adapter, runs a search that ^C can end, narrows the found devices
 * to the --select MACs, runs the verb with a VerbContext, and confirms sent changes by a second
 * search (or marks them unconfirmed). It then writes the run record, prints the selected list and
 * maps the outcome to an exit status. Parse errors and exceptions from a verb become the
 * usage-error status.
 */
#include "cli_app.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#include "cli_output.h"
#include "cli_prompter.h"
#include "cli_rows.h"
#include "core/confirm/confirm_search.h"
#include "core/search/adapter_list.h"
#include "core/search/outside_subnet.h"
#include "core/search/search_loop.h"
#include "input_checks.h"
#include "progress_line.h"
#include "protocol/codes.h"
#include "protocol/netlib_udp.h"
#include "run_recording.h"
#include "verbs.h"
#include "version.h"

namespace tandrel::cli {
namespace {

constexpr int kInterruptedByCtrlC = 130;  // 128 + SIGINT, as a shell reports a ^C
constexpr int kExitNoDevice = 3;

int interruptedStatus(const RunOptions& run) {
    // A status supplied by the caller replaces the ^C code, so other signals can report their own.
    return run.interruptedStatus ? run.interruptedStatus() : kInterruptedByCtrlC;
}

struct GlobalOptions {
    std::string adapter;
    std::vector<std::string> select;
    bool json = false;
    bool csv = false;
    bool yes = false;
    bool noRecord = false;
    bool noVerify = false;
    std::string command;  // as given, for the run record
    int jobs = kDefaultRunJobs;

    OutputFormat format() const {
        // JSON wins if both flags were set, although the parser already refuses --csv together
        // with --json.
        return json ? OutputFormat::Json : csv ? OutputFormat::Csv : OutputFormat::Text;
    }
};

std::string lower(std::string text) {
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The working set: every device, or those whose MAC was named (compared without regard to
// case), in device-list order. nullopt when a named MAC was not found.
std::optional<std::vector<FoundDevice>> chooseWorkingSet(const std::vector<FoundDevice>& devices,
                                                         const std::vector<std::string>& macs,
                                                         std::ostream& err) {
    if (macs.empty()) return devices;
    std::vector<std::string> wanted;
    for (const auto& mac : macs) wanted.push_back(lower(mac));
    // Every named MAC must be present. The first missing one is reported and ends the run.
    for (const auto& mac : wanted) {
        const bool found = std::any_of(devices.begin(), devices.end(), [&](const FoundDevice& d) {
            return lower(d.info.mac()) == mac;
        });
        if (!found) {
            err << "tandrel-cli: no device with MAC " << mac << " answered the search\n";
            return std::nullopt;
        }
    }
    std::vector<FoundDevice> chosen;
    // Walking the devices, not the names, keeps list order. A MAC named twice still picks its
    // device once, while two devices sharing a MAC are both picked.
    for (const auto& device : devices)
        if (std::find(wanted.begin(), wanted.end(), lower(device.info.mac())) != wanted.end())
            chosen.push_back(device);
    return chosen;
}

std::optional<std::string> chooseAdapter(const GlobalOptions& options, std::ostream& err) {
    if (!options.adapter.empty()) return options.adapter;
    const auto adapters = listAdapters();
    if (adapters.empty()) {
        err << "tandrel-cli: no network adapter with an IPv4 address\n";
        return std::nullopt;
    }
    // Without --adapter, the first adapter the system lists is used.
    return adapters.front().address;
}

// --adapter all: one search over every adapter that is up. Adapters whose port is taken are
// named and left out; only when none can be used does the search fail.
std::optional<SearchResult> searchAllAdapters(std::ostream& err, const std::atomic<bool>* stop) {
    const auto adapters = adaptersForSearchAll(listAdapters());
    if (adapters.empty()) {
        err << "tandrel-cli: no network adapter with an IPv4 address is up\n";
        return std::nullopt;
    }
    SearchResult result = runSearchAll(adapters, {}, stop);
    // Skipped adapters are named only when the search ran; when every adapter failed, the caller
    // reports the bind error.
    if (result.status != SearchStatus::BindError) {
        for (const Adapter& adapter : result.skipped)
            err << "tandrel-cli: adapter " << adapterLabel(adapter)
                << " left out: " << kSearchBindErrorText << '\n';
    }
    return result;
}

// The search's records, each with the adapter that heard it: with one adapter, that adapter
// as the system lists it.
std::vector<FoundDevice> foundDevices(const SearchResult& search, const std::string& adapter,
                                      bool allAdapters) {
    const Adapter chosen = allAdapters ? Adapter{} : adapterWithAddress(adapter);
    std::vector<FoundDevice> devices;
    for (std::size_t i = 0; i < search.devices.size(); ++i) {
        const Adapter& heardBy =
            allAdapters && i < search.foundBy.size() ? search.foundBy[i] : chosen;
        devices.push_back(makeFoundDevice(search.devices[i], heardBy));
    }
    return devices;
}

// Names the devices of the working set that a TCP session will likely not reach.
void warnOutsideSubnets(const std::vector<FoundDevice>& selected, const std::string& adapter,
                        std::ostream& err) {
    // The local addresses are read once and used both to find devices outside the subnets and to
    // word the warnings.
    const auto local = net::interfaceAddresses();
    for (const std::string& line :
         outsideSubnetWarnings(devicesOutsideSubnets(routesOf(selected, adapter), local), local))
        err << line << '\n';
}

// "socket bind error", then what could not be bound, why, and where to look.
void printBindError(std::ostream& err, const std::string& adapter, int systemError) {
    err << kSearchBindErrorText << ": cannot bind UDP " << adapter << ':' << kToolPort << " ("
        << std::strerror(systemError) << ")\n  Is " << adapter
        << " an address of this machine (see `ip -4 addr`)? Or does another instance of the "
           "tool hold UDP port "
        << kToolPort << "?\n";
}

void printUnknownCommand(std::ostream& err, const std::string& name) {
    err << "tandrel-cli: unknown command \"" << name << "\". The commands are:\n";
    std::size_t width = 0;
    // Names are padded to the longest one plus two spaces. With "list" and "reboot", the width is
    // 6 and "list" is followed by 4 spaces.
    for (const Verb& verb : verbRegistry()) width = std::max(width, verb.name.size());
    for (const Verb& verb : verbRegistry()) {
        err << "  " << verb.name << std::string(width - verb.name.size() + 2, ' ')
            << verb.description << '\n';
    }
    err << "Run with --help for the options.\n";
}

// A search that ^C ends early; the devices found until then are kept. With --adapter all it
// searches every adapter that is up.
std::optional<SearchResult> searchUntilInterrupted(const std::string& adapter, bool allAdapters,
                                                   const std::stop_token& interrupt,
                                                   std::ostream& err) {
    std::atomic<bool> stop{false};
    // The callback turns the stop token into the flag the search polls. It is removed when this
    // function returns, before the local flag goes away. If the token was already requested, the
    // callback runs at once and the search stops immediately.
    const std::stop_callback onInterrupt(interrupt, [&stop] { stop = true; });
    if (allAdapters) return searchAllAdapters(err, &stop);
    return runSearch(adapter, {}, &stop);
}

// The second search that confirms a run's changes: through the same adapters as the first,
// ended early by ^C.
std::vector<DeviceInfo> searchAgain(const std::string& adapter, bool allAdapters,
                                    const std::stop_token& interrupt) {
    std::atomic<bool> stop{false};
    const std::stop_callback onInterrupt(interrupt, [&stop] { stop = true; });
    // The adapter list is read again here, so adapters that came up or went down since the first
    // search count.
    const SearchResult result = allAdapters
                                    ? runSearchAll(adaptersForSearchAll(listAdapters()), {}, &stop)
                                    : runSearch(adapter, {}, &stop);
    return result.devices;
}

// How a run that sent changes ends: a second search confirms its rows, or under --no-verify
// the rows without an acknowledgement read "已发送（未确认）".
std::function<void(const std::vector<ConfirmRow>&)> runConfirmation(CliRows& rows,
                                                                    const GlobalOptions& options,
                                                                    const std::string& adapter,
                                                                    bool allAdapters,
                                                                    std::stop_token interrupt) {
    if (options.noVerify)
        return [&rows](const std::vector<ConfirmRow>& sent) { markUnconfirmed(rows, sent); };
    return [&rows, adapter, allAdapters, interrupt](const std::vector<ConfirmRow>& sent) {
        confirmBySearch(
            rows, sent, [&] { return searchAgain(adapter, allAdapters, interrupt); },
            {configuredAnswerBound()}, interrupt);
    };
}

// The selected list, each row with its outcome for JSON; after an interrupt only the rows
// that finished. Text and CSV show the selected list's columns, JSON every column a row has.
int printSelectedList(std::ostream& out, const std::vector<SelectedRow>& rows, OutputFormat format,
                      bool finishedOnly) {
    std::vector<ListRow> shown;
    std::vector<std::optional<bool>> ok;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SelectedRow& row = rows[i];
        if (finishedOnly && !isFinished(row.status.kind)) continue;
        // The row keeps its position in the full list, so numbering still matches after unfinished
        // rows are skipped.
        shown.push_back({static_cast<int>(i), &row.device, &row.preview, &row.status});
        ok.push_back(okOf(row.status.kind));
    }
    const bool json = format == OutputFormat::Json;
    TextTable table = listTable(json ? jsonRowColumns() : selectedListColumns(), shown, json);
    table.ok = std::move(ok);
    printTable(out, table, format);
    // The count of printed rows feeds the "n of m devices finished" message.
    return static_cast<int>(shown.size());
}

// A run that sent changes goes into the run record, unless --no-record; a run that reached
// no device sent nothing.
void recordRun(const Verb& verb, const GlobalOptions& options, const VerbContext& context,
               const std::vector<SelectedRow>& rows) {
    if (!verb.sendsChanges || options.noRecord) return;
    const RunRecord record = cliRunRecord(options.command, rows, context.rowChanges);
    // A record with no devices is not written.
    if (!record.devices.empty()) writeRunRecord(record, context.err);
}

int runVerb(const Verb& verb, const VerbParts& parts, const GlobalOptions& options,
            std::ostream& out, std::ostream& err, const RunOptions& run) {
    const VerbRunner& runner = parts.run;
    if (parts.beforeSearch) {
        // A preparation step that fails ends the run before any search, with its own status.
        if (const int status = parts.beforeSearch(err); status != kExitAllSucceeded) return status;
    }
    std::istringstream noAnswers;
    // Without an input stream, questions read from an empty stream and are not treated as
    // interactive.
    CliPrompter prompter(run.in ? *run.in : noAnswers, err, run.in && run.interactive, options.yes);
    // Verbs that need no devices run at once, with an empty row list and no search.
    if (!verb.needsWorkingSet) {
        CliRows none({});
        VerbContext context{.rows = none,
                            .prompter = prompter,
                            .out = out,
                            .err = err,
                            .interactive = run.interactive,
                            .assumeYes = options.yes,
                            .format = options.format(),
                            .jobs = options.jobs,
                            .stop = run.interrupt};
        return runner(context);
    }
    NetLib_Startup();
    const auto adapter = chooseAdapter(options, err);
    if (!adapter) return kExitUsageError;
    const bool allAdapters = *adapter == kAllAdapters;
    setLocalAddress(*adapter);
    const auto search = searchUntilInterrupted(*adapter, allAdapters, run.interrupt, err);
    if (!search) return kExitUsageError;
    // With all adapters, the bind error means no adapter could be bound, so there is no single
    // address to describe.
    if (search->status == SearchStatus::BindError) {
        if (allAdapters)
            err << kSearchBindErrorText << '\n';
        else
            printBindError(err, *adapter, search->systemError);
        return kExitUsageError;
    }
    const std::vector<FoundDevice> devices = foundDevices(*search, *adapter, allAdapters);
    // An empty list after a finished search is exit status 3. After a ^C the run continues, so the
    // interrupted outcome is reported instead.
    if (devices.empty() && search->status == SearchStatus::Finished) {
        err << "tandrel-cli: no device answered the search on "
            << (allAdapters ? std::string("any adapter") : "adapter " + *adapter) << '\n';
        return kExitNoDevice;
    }
    auto selected = chooseWorkingSet(devices, options.select, err);
    if (!selected) return kExitUsageError;
    if (verb.usesTcp) warnOutsideSubnets(*selected, *adapter, err);

    CliRows rows(std::move(*selected));
    // Progress is drawn only on a terminal and only for verbs that print the selected list.
    ProgressLine progress(err, run.showProgress && verb.printsSelectedList, rows.rowCount());
    rows.setStatusListener(
        [&progress](int row, StatusKind kind) { progress.statusChanged(row, kind); });
    prompter.setProgressLine(&progress);
    VerbContext context{.rows = rows,
                        .prompter = prompter,
                        .adapterAddress = *adapter,
                        .out = out,
                        .err = err,
                        .interactive = run.interactive,
                        .assumeYes = options.yes,
                        .devices = &devices,
                        .format = options.format(),
                        .jobs = options.jobs,
                        .allAdapters = allAdapters,
                        .stop = run.interrupt,
                        .progress = &progress};
    context.confirmSent = runConfirmation(rows, options, *adapter, allAdapters, run.interrupt);
    // A verb that works on the devices does not start once ^C ended the search; listing
    // them still shows what answered.
    const bool startVerb = search->status != SearchStatus::Stopped || !verb.printsSelectedList;
    // A verb skipped because the search was stopped reports the interrupted status.
    const int status = startVerb ? runner(context) : interruptedStatus(run);
    progress.clear();

    // Read after the verb returns, so a ^C during the verb also counts.
    const bool interrupted = run.interrupt.stop_requested();
    const std::vector<SelectedRow> results = rows.snapshot();
    recordRun(verb, options, context, results);
    if (!verb.printsSelectedList) return interrupted ? interruptedStatus(run) : status;
    const int printed = printSelectedList(out, results, options.format(), interrupted);
    // Without an interrupt, the verb's own status is combined with the row outcomes. After one,
    // the interrupted status wins and only finished rows are printed.
    if (!interrupted) return verbExitStatus(status, results);
    err << "tandrel-cli: interrupted; " << printed << " of " << rows.rowCount()
        << " devices finished\n";
    return interruptedStatus(run);
}

}  // namespace

int run(int argc, char** argv, std::ostream& out, std::ostream& err) {
    RunOptions options;
    options.in = &std::cin;
    // Questions are asked only when stdin is a terminal, and progress is drawn only when stderr is
    // one.
    options.interactive = ::isatty(STDIN_FILENO) == 1;
    options.showProgress = ::isatty(STDERR_FILENO) == 1;
    return run(argc, argv, out, err, options);
}

int run(int argc, char** argv, std::ostream& out, std::ostream& err, std::istream& in,
        bool interactive) {
    RunOptions options;
    options.in = &in;
    // This overload never draws progress; it leaves showProgress as RunOptions gives it.
    options.interactive = interactive;
    return run(argc, argv, out, err, options);
}

int run(int argc, char** argv, std::ostream& out, std::ostream& err, const RunOptions& runOptions) {
    CLI::App app("Finds the cameras on a network segment and configures them in batches.",
                 "tandrel-cli");
    app.set_version_flag("--version", std::string("tandrel-cli ") + version::kText);
    GlobalOptions options;
    app.add_option("--adapter", options.adapter,
                   "IPv4 address of the adapter to search from, or \"all\" for every adapter "
                   "that is up (default: the first adapter)")
        ->check(CLI::Validator(
            [](const std::string& text) {
                // An empty string means the text is acceptable. "all" passes without the address
                // check.
                return text == kAllAdapters ? std::string{} : addressProblem(text);
            },
            "ADDR"));
    app.add_option("--select", options.select,
                   "MAC addresses of the devices to work on, comma-separated (default: all)")
        ->delimiter(',')
        ->check(CLI::Validator(macProblem, "MAC"));
    CLI::Option* json = app.add_flag("--json", options.json, "Print the result as JSON");
    app.add_flag("--csv", options.csv,
                 "Print the result as CSV (UTF-8 with a byte-order mark, as the window exports "
                 "it)")
        ->excludes(json);
    app.add_flag("--yes", options.yes, "Answer yes to every question");
    app.add_flag("--no-record", options.noRecord,
                 "Leave this run out of the run record ($XDG_STATE_HOME/tandrel/runs.jsonl)");
    app.add_flag("--no-verify", options.noVerify,
                 "Do not search again after a command that changes devices: rows the devices "
                 "did not acknowledge read 已发送（未确认） (JSON ok null) instead of being "
                 "confirmed");
    app.add_option("--jobs", options.jobs,
                   "Cameras served at once by parameter, factory-reset and configuration runs "
                   "(1 = one after the other, in list order)")
        ->check(CLI::Range(1, kMaxRunJobs))
        ->capture_default_str();
    app.footer(
        "Exit status: 0 every device succeeded; 1 some device failed or was skipped; 2 usage or "
        "setup error; 3 the search found no device on the adapter; 130, 143 or 129 stopped by "
        "^C, SIGTERM or SIGHUP. Commands that change devices search again when they end and "
        "count a row as succeeded only when its device acknowledged the change or shows it "
        "(a rebooted or reset device has 60 s to answer again); --no-verify skips that search.");
    // Exactly one verb must follow. fallthrough lets global options also appear after the verb's
    // name.
    app.require_subcommand(1);
    app.fallthrough();

    std::map<std::string, std::pair<const Verb*, VerbParts>> verbs;
    for (const Verb& verb : verbRegistry()) {
        CLI::App* sub = app.add_subcommand(verb.name, verb.description);
        verbs[verb.name] = {
            &verb, verb.setupParts ? verb.setupParts(*sub) : VerbParts{verb.setup(*sub), {}}};
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const auto left = app.remaining();
        // A first leftover word that is not an option, with no verb recognised, is taken for a
        // mistyped verb, and the verb list is printed.
        if (app.get_subcommands().empty() && !left.empty() && !left.front().starts_with("-")) {
            printUnknownCommand(err, left.front());
            return kExitUsageError;
        }
        const int code = app.exit(error, out, err);
        // app.exit prints help, the version or the parse error. A zero code (help or version)
        // counts as success.
        return code == 0 ? kExitAllSucceeded : kExitUsageError;
    }
    const auto chosen = app.get_subcommands();
    // Never empty after a successful parse, since one subcommand is required; kept as a guard
    // before the lookup below.
    if (chosen.empty()) return kExitUsageError;
    const auto& [verb, parts] = verbs.at(chosen.front()->get_name());
    options.command = commandText(argc, argv);
    try {
        // Any exception a verb throws is printed on one line and turned into the usage-error
        // status.
        return runVerb(*verb, parts, options, out, err, runOptions);
    } catch (const std::exception& error) {
        err << "tandrel-cli: " << error.what() << '\n';
        return kExitUsageError;
    }
}

}  // namespace tandrel::cli
