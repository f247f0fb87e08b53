// set-ip and set-sn: the batch network page's preview and apply on the working set, or the
// single-device dialogs when exactly one device is selected.
#include <cstdint>
#include <string>

#include "core/netconfig/batch_ip.h"
#include "core/netconfig/batch_serial.h"
#include "core/netconfig/device_requests.h"
#include "core/netconfig/ip_probe.h"
#include "core/netconfig/single_device.h"
#include "core/text_helpers.h"
#include "verbs.h"

namespace tandrel::cli {
namespace {

enum class ConflictPolicy { Ask, Continue, Skip };

// Answers the address-conflict prompt from --on-conflict; everything else goes to the CLI's
// own prompter, which asks on the terminal and, without one, skips instead of waiting.
class ConflictPolicyPrompter final : public Prompter {
  public:
    ConflictPolicyPrompter(Prompter& inner, ConflictPolicy policy)
        : m_inner(inner), m_policy(policy) {}
    bool confirm(const std::string& text, bool exclamation) override {
        return m_inner.confirm(text, exclamation);
    }
    bool askIpConflict(const std::string& oldIp, const std::string& newIp,
                       bool& remember) override {
        if (m_policy == ConflictPolicy::Ask) return m_inner.askIpConflict(oldIp, newIp, remember);
        remember = true;
        return m_policy == ConflictPolicy::Continue;
    }
    void message(const std::string& text) override { m_inner.message(text); }

  private:
    Prompter& m_inner;
    ConflictPolicy m_policy;
};

struct SetIpOptions {
    std::string start;
    std::string mask;
    std::string gateway;
    bool dhcp = false;
    bool same = false;
    bool noSkipUsed = false;
    std::string onConflict = "ask";
};

bool readAddress(const std::string& text, const char* option, std::uint32_t& value,
                 std::ostream& err) {
    if (TextToIp(text, value)) return true;
    err << "tandrel-cli: " << option << " needs a dotted IPv4 address, not \"" << text << "\"\n";
    return false;
}

int runSetIp(const SetIpOptions& options, VerbContext& ctx) {
    std::uint32_t start = 0;
    NetworkSettings settings;
    settings.dhcp = options.dhcp;
    if (!readAddress(options.start, "--start", start, ctx.err) ||
        !readAddress(options.mask, "--mask", settings.netmask, ctx.err) ||
        !readAddress(options.gateway, "--gateway", settings.gateway, ctx.err))
        return 2;
    const ConflictPolicy policy = options.onConflict == "continue" ? ConflictPolicy::Continue
                                  : options.onConflict == "skip"   ? ConflictPolicy::Skip
                                                                   : ConflictPolicy::Ask;
    ConflictPolicyPrompter prompter(ctx.prompter, policy);

    if (ctx.rows.rowCount() == 1) {
        switch (confirmSingleIpChange(ctx.rows, systemAddressProbe(), prompter,
                                      networkRecordSender(), start, settings, ctx.adapterAddress)) {
            case SingleIpResult::BadAddress:
                ctx.err << kBadIpText << '\n';
                return 2;
            case SingleIpResult::NotOneRow:
            case SingleIpResult::NoRecord:
                ctx.err << kStatusFailed << '\n';
                return 1;
            case SingleIpResult::Declined:
            case SingleIpResult::Sent:
                return exitStatusFromStatusColumn(ctx.rows);
        }
    }
    if (!previewIpAddresses(ctx.rows, systemAddressProbe(),
                            {start, !options.noSkipUsed, options.same, ctx.adapterAddress})) {
        ctx.err << kBadIpText << '\n';
        return 2;
    }
    applyIpAddresses(ctx.rows, systemAddressProbe(), prompter, networkRecordSender(), settings,
                     ctx.adapterAddress);
    return exitStatusFromStatusColumn(ctx.rows);
}

int runSetSerial(const std::string& start, VerbContext& ctx) {
    if (ctx.rows.rowCount() == 1) {
        switch (confirmSingleSerialChange(ctx.rows, ctx.prompter, networkRecordSender(), start,
                                          ctx.adapterAddress)) {
            case SingleSerialResult::Empty:
            case SingleSerialResult::TooLong:
                return 2;
            case SingleSerialResult::NoRecord:
                return 1;
            case SingleSerialResult::Sent:
                return exitStatusFromStatusColumn(ctx.rows);
        }
    }
    if (!previewSerialNumbers(ctx.rows, ctx.prompter, start)) return 2;
    if (!applySerialNumbers(ctx.rows, ctx.prompter, networkRecordSender(), ctx.adapterAddress))
        return 2;
    return exitStatusFromStatusColumn(ctx.rows);
}

const VerbRegistrar setIpVerb{Verb{
    "set-ip",
    "Give the selected devices consecutive addresses from --start (one device: exactly it)",
    [](CLI::App& app) -> VerbRunner {
        auto options = std::make_shared<SetIpOptions>();
        app.add_option("--start", options->start, "first address")->required();
        app.add_option("--mask", options->mask, "subnet mask for every device")->required();
        app.add_option("--gateway", options->gateway, "gateway for every device")->required();
        app.add_flag("--dhcp", options->dhcp, "switch the devices to DHCP");
        app.add_flag("--same", options->same, "every device gets the same address");
        app.add_flag("--no-skip-used", options->noSkipUsed,
                     "hand out addresses that answer a ping too");
        app.add_option("--on-conflict", options->onConflict,
                       "when a new address is in use: ask (skip without a terminal), "
                       "continue or skip")
            ->check(CLI::IsMember({"ask", "continue", "skip"}));
        return [options](VerbContext& ctx) { return runSetIp(*options, ctx); };
    },
}};

const VerbRegistrar setSerialVerb{Verb{
    "set-sn",
    "Give the selected devices consecutive serial numbers from --start (one device: exactly it)",
    [](CLI::App& app) -> VerbRunner {
        auto start = std::make_shared<std::string>();
        app.add_option("--start", *start, "first serial number, e.g. SN0001")->required();
        return [start](VerbContext& ctx) { return runSetSerial(*start, ctx); };
    },
}};

}  // namespace
}  // namespace tandrel::cli
