#include "cli_app.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <optional>

#include "cli_output.h"
#include "cli_prompter.h"
#include "cli_rows.h"
#include "core/search/adapter_list.h"
#include "core/search/outside_subnet.h"
#include "core/search/search_loop.h"
#include "protocol/device_adapters.h"
#include "protocol/netlib_udp.h"
#include "verbs.h"
#include "version.h"

namespace tandrel::cli {
namespace {

constexpr int kUsageError = 2;

struct GlobalOptions {
    std::string adapter;
    std::vector<std::string> select;
    bool json = false;
    bool csv = false;
    bool yes = false;

    OutputFormat format() const {
        return json ? OutputFormat::Json : csv ? OutputFormat::Csv : OutputFormat::Text;
    }
};

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The working set: every device, or those whose MAC was named (compared without regard to
// case), in device-list order. nullopt when a named MAC was not found.
std::optional<std::vector<DeviceInfo>> chooseWorkingSet(const std::vector<DeviceInfo>& devices,
                                                        const std::vector<std::string>& macs,
                                                        std::ostream& err) {
    if (macs.empty()) return devices;
    std::vector<std::string> wanted;
    for (const auto& mac : macs) wanted.push_back(lower(mac));
    for (const auto& mac : wanted) {
        const bool found = std::any_of(devices.begin(), devices.end(),
                                       [&](const DeviceInfo& d) { return lower(d.mac()) == mac; });
        if (!found) {
            err << "tandrel-cli: no device with MAC " << mac << " answered the search\n";
            return std::nullopt;
        }
    }
    std::vector<DeviceInfo> chosen;
    for (const auto& device : devices)
        if (std::find(wanted.begin(), wanted.end(), lower(device.mac())) != wanted.end())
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
    return adapters.front().address;
}

// --adapter all: one search over every adapter that is up. Adapters whose port is taken are
// named and left out; only when none can be used does the search fail.
std::optional<SearchResult> searchAllAdapters(std::ostream& err) {
    const auto adapters = adaptersForSearchAll(listAdapters());
    if (adapters.empty()) {
        err << "tandrel-cli: no network adapter with an IPv4 address is up\n";
        return std::nullopt;
    }
    SearchResult result = runSearchAll(adapters);
    if (result.status != SearchStatus::BindError) {
        for (const Adapter& adapter : result.skipped)
            err << "tandrel-cli: adapter " << adapterLabel(adapter)
                << " left out: " << kSearchBindErrorText << '\n';
    }
    clearDeviceAdapters();
    for (std::size_t i = 0; i < result.devices.size(); ++i)
        rememberDeviceAdapter(result.devices[i].rawText(DeviceInfo::kMac),
                              result.foundBy[i].address);
    return result;
}

// Names the devices of the working set that a TCP session will likely not reach.
void warnOutsideSubnets(const std::vector<DeviceInfo>& selected, const std::string& adapter,
                        std::ostream& err) {
    std::vector<DeviceRoute> routes;
    for (const DeviceInfo& device : selected)
        routes.push_back({device.ip(), device.mac(),
                          adapterForDevice(adapter, device.rawText(DeviceInfo::kMac))});
    const auto local = net::interfaceAddresses();
    for (const std::string& line :
         outsideSubnetWarnings(devicesOutsideSubnets(routes, local), local))
        err << line << '\n';
}

int runVerb(const Verb& verb, const VerbRunner& runner, const GlobalOptions& options,
            std::ostream& out, std::ostream& err, std::istream& in, bool interactive) {
    CliPrompter prompter(in, err, interactive, options.yes);
    if (!verb.needsWorkingSet) {
        CliRows none({}, {});
        VerbContext context{none,    prompter,        {}, out, err, interactive, options.yes,
                            nullptr, options.format()};
        return runner(context);
    }
    NetLib_Startup();
    const auto adapter = chooseAdapter(options, err);
    if (!adapter) return kUsageError;
    const bool allAdapters = *adapter == kAllAdapters;
    setLocalAddress(*adapter);
    std::optional<SearchResult> search;
    if (allAdapters)
        search = searchAllAdapters(err);
    else
        search = runSearch(*adapter);
    if (!search) return kUsageError;
    if (search->status == SearchStatus::BindError) {
        err << kSearchBindErrorText << '\n';
        return kUsageError;
    }
    const auto selected = chooseWorkingSet(search->devices, options.select, err);
    if (!selected) return kUsageError;
    if (verb.usesTcp) warnOutsideSubnets(*selected, *adapter, err);
    CliRows rows(search->devices, *selected);
    VerbContext context{rows,
                        prompter,
                        *adapter,
                        out,
                        err,
                        interactive,
                        options.yes,
                        &search->devices,
                        options.format(),
                        allAdapters ? &search->foundBy : nullptr};
    const int status = runner(context);
    if (verb.printsSelectedList)
        printTable(out, toCells(selectedListHeaders()), toTable(rows.snapshot()), options.format());
    return status;
}

}  // namespace

int run(int argc, char** argv, std::ostream& out, std::ostream& err) {
    return run(argc, argv, out, err, std::cin, ::isatty(STDIN_FILENO) == 1);
}

int run(int argc, char** argv, std::ostream& out, std::ostream& err, std::istream& in,
        bool interactive) {
    CLI::App app("Finds the cameras on a network segment and configures them in batches.",
                 "tandrel-cli");
    app.set_version_flag("--version", std::string("tandrel-cli ") + version::kText);
    GlobalOptions options;
    app.add_option("--adapter", options.adapter,
                   "IPv4 address of the adapter to search from, or \"all\" for every adapter "
                   "that is up (default: the first adapter)");
    app.add_option("--select", options.select,
                   "MAC addresses of the devices to work on, comma-separated (default: all)")
        ->delimiter(',');
    CLI::Option* json = app.add_flag("--json", options.json, "Print the result as JSON");
    app.add_flag("--csv", options.csv,
                 "Print the result as CSV (UTF-8 with a byte-order mark, as the window exports "
                 "it)")
        ->excludes(json);
    app.add_flag("--yes", options.yes, "Answer yes to every question");
    app.require_subcommand(1);
    app.fallthrough();

    std::map<std::string, std::pair<const Verb*, VerbRunner>> verbs;
    for (const Verb& verb : verbRegistry()) {
        CLI::App* sub = app.add_subcommand(verb.name, verb.description);
        verbs[verb.name] = {&verb, verb.setup(*sub)};
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error, out, err);
        return code == 0 ? 0 : kUsageError;
    }
    const auto chosen = app.get_subcommands();
    if (chosen.empty()) return kUsageError;
    const auto& [verb, runner] = verbs.at(chosen.front()->get_name());
    try {
        return runVerb(*verb, runner, options, out, err, in, interactive);
    } catch (const std::exception& error) {
        err << "tandrel-cli: " << error.what() << '\n';
        return kUsageError;
    }
}

}  // namespace tandrel::cli
