// set-ip and set-sn: the batch network page's preview and apply on the working set, or the
// single-device dialogs when exactly one device is selected.
#include <cstdint>
#include <string>

#include "conflict_policy.h"
#include "core/confirm/sent_records.h"
#include "core/netconfig/batch_ip.h"
#include "core/netconfig/batch_serial.h"
#include "core/netconfig/device_requests.h"
#include "core/netconfig/ip_probe.h"
#include "core/netconfig/network_checks.h"
#include "core/netconfig/run_changes.h"
#include "core/netconfig/single_device.h"
#include "core/text_helpers.h"
#include "input_checks.h"
#include "translations/Translation.h"
#include "verbs.h"

namespace tandrel::cli {
namespace {

// Raw option texts; the three addresses are converted with address() only after CLI11 has
// validated them.
struct SetIpOptions {
    std::string start;
    std::string mask;
    std::string gateway;
    bool dhcp = false;
    bool same = false;
    bool noSkipUsed = false;
    std::string onConflict = "ask";
};

// Called only on texts that already passed addressProblem while parsing.
std::uint32_t address(const std::string& text) {
    std::uint32_t value = 0;
    TextToIp(text, value);  // checked while the command line was parsed
    return value;
}

// The mask, gateway and DHCP flag are shared by every device. The start address is kept apart
// because a batch varies it from row to row.
NetworkSettings settingsOf(const SetIpOptions& options) {
    return {address(options.mask), address(options.gateway), options.dhcp};
}

// The start address and the settings together, checked once all options are parsed and still
// before the search: a single device gets the start address itself, a batch starts there.
void checkSetIpOptions(const SetIpOptions& options) {
    const std::uint32_t start = address(options.start);
    // The first refusal wins, in this order: the address itself, then the subnet, then the
    // settings. Each ValidationError names the option to blame, and CLI11 reports it before any
    // search.
    if (!isAcceptableNewIp(start))
        throw CLI::ValidationError(
            "--start", "\"" + options.start + "\": " + Translation::utf8(kTextContext, kBadIpText));
    const NetworkSettings settings = settingsOf(options);
    if (const auto refusal = subnetAddressRefusal(start, settings.netmask))
        throw CLI::ValidationError("--start", Translation::renderUtf8(*refusal));
    // A non-contiguous mask is blamed on --mask; otherwise the refusal is attributed to --gateway.
    if (const auto refusal = networkSettingsRefusal(settings, start))
        throw CLI::ValidationError(isContiguousMask(settings.netmask) ? "--gateway" : "--mask",
                                   Translation::renderUtf8(*refusal));
}

// With one selected row, the single-device dialog alone decides the result. Otherwise the batch
// preview assigns addresses, ipApplyRefusal checks them, and applyIpAddresses sends them. The sent
// rows are then confirmed by a second search.
int runSetIp(const SetIpOptions& options, VerbContext& ctx) {
    const std::uint32_t start = address(options.start);
    const NetworkSettings settings = settingsOf(options);
    // settings is captured by value, so the callback stays valid for as long as ctx holds it.
    ctx.rowChanges = [settings](const SelectedRow& row) { return ipRunChanges(row, settings); };
    // The prompter adds the --on-conflict policy to ctx.prompter. sender wraps the network sender
    // and later reports, through sentRows, which rows were sent.
    ConflictPolicyPrompter prompter(ctx.prompter, conflictPolicyNamed(options.onConflict));
    SentRecords sender(networkRecordSender());

    // Here start is the device's exact new address. Each case listed returns, so the batch code
    // below runs only for a row count other than one.
    if (ctx.rows.rowCount() == 1) {
        switch (confirmSingleIpChange(ctx.rows, systemAddressProbe(), prompter, sender, start,
                                      settings, ctx.adapterAddress)) {
            // A bad address is treated as bad input: usage status, and nothing is sent.
            case SingleIpResult::BadAddress:
                ctx.err << Translation::utf8(kTextContext, kBadIpText) << '\n';
                return kExitUsageError;
            case SingleIpResult::NotOneRow:
            case SingleIpResult::NoRecord:
                ctx.err << Translation::utf8(kTextContext, kStatusFailed) << '\n';
                return kExitSomeRowFailed;
            case SingleIpResult::Declined:  // the row shows why
                return kExitAllSucceeded;
            // Rows are confirmed only after a send.
            case SingleIpResult::Sent:
                confirmSentRows(ctx, sender.sentRows(ctx.rows));
                return kExitAllSucceeded;
        }
    }
    // The preview hands out addresses from start, skipping those that answer a ping unless
    // --no-skip-used is given, or gives every row the same address with --same. A false return is
    // reported as a bad address.
    if (!previewIpAddresses(
            ctx.rows, systemAddressProbe(),
            {start, !options.noSkipUsed, options.same, ctx.adapterAddress, settings.netmask})) {
        ctx.err << Translation::utf8(kTextContext, kBadIpText) << '\n';
        return kExitUsageError;
    }
    // A later row may have walked out of the start address's subnet.
    if (const auto refusal = ipApplyRefusal(ctx.rows, settings)) {
        // The refusal goes through the prompter rather than ctx.err, and nothing has been sent.
        ctx.prompter.message(*refusal);
        return kExitUsageError;
    }
    // A stop requested during the preview ends the run before the apply, with the failed-row
    // status.
    if (ctx.stop.stop_requested()) return kExitSomeRowFailed;
    applyIpAddresses(ctx.rows, systemAddressProbe(), prompter, sender, settings, ctx.adapterAddress,
                     ctx.stop);
    confirmSentRows(ctx, sender.sentRows(ctx.rows));
    return kExitAllSucceeded;
}

// Follows the shape of runSetIp: one row goes through the single-device dialog, more rows go
// through the batch preview and then the apply. serialRunChanges needs no captured state.
int runSetSerial(const std::string& start, VerbContext& ctx) {
    ctx.rowChanges = serialRunChanges;
    SentRecords sender(networkRecordSender());
    if (ctx.rows.rowCount() == 1) {
        switch (
            confirmSingleSerialChange(ctx.rows, ctx.prompter, sender, start, ctx.adapterAddress)) {
            // Refused input gives the usage status, and nothing is sent. An empty start that
            // slipped past the --select check, because the search left one row, ends here.
            case SingleSerialResult::Empty:
            case SingleSerialResult::TooLong:
                return kExitUsageError;
            case SingleSerialResult::NoRecord:  // the row shows "失败"
                return kExitAllSucceeded;
            case SingleSerialResult::Sent:
                confirmSentRows(ctx, sender.sentRows(ctx.rows));
                return kExitAllSucceeded;
        }
    }
    // The preview numbers the rows from start; a false return stops the run before anything is
    // sent.
    if (!previewSerialNumbers(ctx.rows, ctx.prompter, start)) return kExitUsageError;
    const auto counts =
        applySerialNumbers(ctx.rows, ctx.prompter, sender, ctx.adapterAddress, ctx.stop);
    confirmSentRows(ctx, sender.sentRows(ctx.rows));
    // Rows are confirmed first; the status then depends only on whether applySerialNumbers' result
    // tests true.
    return counts ? kExitAllSucceeded : kExitUsageError;
}

// Marks the verb so that its runs are added to the run record.
Verb sendingChanges(Verb verb) {
    verb.sendsChanges = true;
    return verb;
}

const VerbRegistrar setIpVerb{sendingChanges(Verb{
    "set-ip",
    "Give the selected devices consecutive addresses from --start (one device: exactly it)",
    [](CLI::App& app) -> VerbRunner {
        // The shared options are filled by the parser, checked by the callback and read by the
        // runner.
        auto options = std::make_shared<SetIpOptions>();
        // One validator covers all three address options, so each is a valid dotted address before
        // checkSetIpOptions converts them.
        const CLI::Validator dotted(addressProblem, "ADDR");
        app.add_option("--start", options->start, "first address")->required()->check(dotted);
        app.add_option("--mask", options->mask, "subnet mask for every device")
            ->required()
            ->check(dotted);
        app.add_option("--gateway", options->gateway, "gateway for every device")
            ->required()
            ->check(dotted);
        app.add_flag("--dhcp", options->dhcp, "switch the devices to DHCP");
        app.add_flag("--same", options->same, "every device gets the same address");
        app.add_flag("--no-skip-used", options->noSkipUsed,
                     "hand out addresses that answer a ping too");
        app.add_option("--on-conflict", options->onConflict, kConflictPolicyHelp)
            ->check(CLI::IsMember({"ask", "continue", "skip"}));
        // CLI11 runs this callback once the subcommand's options are parsed, where the three
        // addresses can be checked together; it throws to reject them.
        app.callback([options] { checkSetIpOptions(*options); });
        return [options](VerbContext& ctx) { return runSetIp(*options, ctx); };
    },
})};

const VerbRegistrar setSerialVerb{sendingChanges(Verb{
    "set-sn",
    "Give the selected devices consecutive serial numbers from --start (one device: exactly it)",
    [](CLI::App& app) -> VerbRunner {
        auto start = std::make_shared<std::string>();
        // serialTextProblem judges only whether the text fits; an empty start is judged by the
        // callback below.
        app.add_option("--start", *start, "first serial number, e.g. SN0001 (empty: 001, 002, ...)")
            ->required()
            ->check(CLI::Validator(serialTextProblem, "TEXT"));
        // An empty start numbers several devices 001, 002, ...; one device named by --select
        // would have its serial erased, so that is refused before the search.
        app.callback([start, &app] {
            // --select belongs to the parent app. get_option_no_throw yields null when there is no
            // such option, and then the check is skipped.
            const CLI::App* parent = app.get_parent();
            const CLI::Option* select = parent ? parent->get_option_no_throw("--select") : nullptr;
            // An empty start is refused only when --select was given exactly once. With no
            // --select, or with two, the empty start goes on to number the devices 001, 002 and so
            // on.
            if (start->empty() && select && select->count() == 1)
                throw CLI::ValidationError("--start",
                                           Translation::utf8(kTextContext, kEmptySerialMessage));
        });
        return [start](VerbContext& ctx) { return runSetSerial(*start, ctx); };
    },
})};

}  // namespace
}  // namespace tandrel::cli
