/*
 * Finds every problem of a site plan before anything is sent, checking the plan against itself and
 * against the devices a search found. checkPlan builds a PlanChecker, whose constructor matches
 * rows to devices once and reads each device's current address once. run then passes each row
 * through the key, network, new-serial and parameter checks, in that order. Three maps shared
 * across rows keep the first line of each key, each given address and each new serial, so a later
 * row repeating one is reported with that earlier line. Problems collect in one list, which is
 * sorted by line at the end.
 */
#include "core/plan/plan_checker.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "core/composed_texts.h"
#include "core/netconfig/device_requests.h"
#include "core/netconfig/network_checks.h"
#include "core/params/param_table.h"
#include "core/plan/plan_match.h"
#include "core/plan/plan_texts.h"
#include "core/text_helpers.h"

namespace tandrel {
namespace {

std::optional<std::uint32_t> addressOf(const std::string& text) {
    std::uint32_t value = 0;
    if (!TextToIp(text, value)) return std::nullopt;
    return value;
}

bool usableMask(std::uint32_t mask) {
    return isContiguousMask(mask) && (~mask) >= (1u << (32 - kMaxPlanPrefixLength)) - 1;
}

// Lists a parameter's values with their indexes for the unknown-value message: values A and B give
// "0 A, 1 B". An entry with no values gives an empty text.
std::string valueChoices(const ParamEntry& entry) {
    std::string text;
    for (std::size_t i = 0; i < entry.values.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(i) + " " + std::string(entry.values[i]);
    }
    return text;
}

// A row's network settings as they will be after the row: its own values where it gives
// them, the device's where it does not (unknown for a row that names no device).
struct Settings {
    std::optional<std::uint32_t> ip;
    std::optional<std::uint32_t> mask;
    std::optional<std::uint32_t> gateway;
};

class PlanChecker {
  public:
    // Holds references only, so the plan and the device list must outlive the checker.
    // m_deviceAddresses is filled in step with devices, with nullopt where a device's own address
    // text does not parse.
    PlanChecker(const SitePlan& plan, const std::vector<FoundDevice>& devices)
        : m_plan(plan), m_devices(devices), m_match(matchPlan(plan, devices)) {
        for (const FoundDevice& device : devices)
            m_deviceAddresses.push_back(addressOf(device.info.ip()));
    }

    // Meant to be called once. The maps keep their entries and the problem list is moved out, so a
    // second call would report every key and address again as a duplicate of its first-run line.
    // The stable sort keeps each line's problems in the order the checks found them.
    std::vector<PlanProblem> run() {
        for (std::size_t i = 0; i < m_plan.rows.size(); ++i) checkRow(i);
        std::stable_sort(
            m_problems.begin(), m_problems.end(),
            [](const PlanProblem& a, const PlanProblem& b) { return a.line < b.line; });
        return std::move(m_problems);
    }

  private:
    void problem(const PlanRow& row, UiText text) {
        m_problems.push_back({row.line, std::move(text)});
    }

    // m_match.deviceOf has one entry per row in plan order, so the row index selects it. The
    // result is nullptr for a row that names no found device.
    const FoundDevice* deviceOf(std::size_t rowIndex) const {
        const auto index = m_match.deviceOf[rowIndex];
        return index ? &m_devices[*index] : nullptr;
    }

    void checkRow(std::size_t index) {
        const PlanRow& row = m_plan.rows[index];
        checkKey(row);
        checkNetwork(row, deviceOf(index));
        checkNewSerial(row);
        checkParams(row);
    }

    void checkKey(const PlanRow& row) {
        std::string key = row.key;
        // A MAC key is compared in canonical form, so "aa-bb-cc-dd-ee-ff" and "AABBCCDDEEFF" count
        // as the same device. A key that is no MAC is reported and takes no part in the duplicate
        // check.
        if (m_plan.keyKind == PlanKeyKind::Mac) {
            const auto mac = canonicalMac(row.key);
            if (!mac) return problem(row, UiText(plan_text::kBadMac, {row.key}));
            key = *mac;
        } else {
            checkSerialHolders(row);
        }
        // emplace keeps the first line of each key; on a repeat, the message names that first
        // line.
        const auto [first, added] = m_keys.emplace(key, row.line);
        if (!added) {
            problem(row,
                    UiText(plan_text::kDuplicateKey, {row.key, std::to_string(first->second)}));
        }
    }

    // A serial number names one device: records of several MACs with it are ambiguous.
    void checkSerialHolders(const PlanRow& row) {
        // A set of canonical MACs, so two records of one device with the same MAC count once; only
        // two or more distinct MACs make the serial ambiguous. A MAC that does not canonicalise is
        // kept as written.
        std::set<std::string> macs;
        for (const FoundDevice& device : m_devices) {
            if (device.info.serial() == row.key) {
                macs.insert(canonicalMac(device.info.mac()).value_or(device.info.mac()));
            }
        }
        if (macs.size() < 2) return;
        std::string list;
        for (const std::string& mac : macs) list += (list.empty() ? "" : ", ") + mac;
        problem(row, UiText(plan_text::kSerialAmbiguous, {row.key, list}));
    }

    // Each given value must be a dotted address; nullopt (and a problem) when it is not.
    std::optional<std::uint32_t> given(const PlanRow& row, const std::optional<std::string>& text,
                                       const char* badText) {
        if (!text) return std::nullopt;
        const auto value = addressOf(*text);
        if (!value) problem(row, UiText(badText, {*text}));
        return value;
    }

    // Given values are parsed first, so bad texts are reported even for a row with no known device
    // or with DHCP on. A field the row gives but cannot parse stays nullopt, because the device's
    // value replaces only fields the row leaves out. A device mask that is not usable is dropped
    // without a problem, since the row did not give it.
    Settings settingsAfter(const PlanRow& row, const FoundDevice* device) {
        Settings after;
        after.ip = given(row, row.ip, plan_text::kBadIp);
        after.mask = given(row, row.mask, plan_text::kBadMaskText);
        after.gateway = given(row, row.gateway, plan_text::kBadGatewayText);
        if (after.mask && !usableMask(*after.mask)) {
            problem(row, UiText(plan_text::kBadMask, {*row.mask}));
            after.mask.reset();
        }
        if (device) {
            if (!row.ip) after.ip = addressOf(device->info.ip());
            if (!row.mask) after.mask = addressOf(device->info.netmask());
            if (!row.gateway) after.gateway = addressOf(device->info.gateway());
            if (after.mask && !usableMask(*after.mask)) after.mask.reset();
        }
        return after;
    }

    void checkNetwork(const PlanRow& row, const FoundDevice* device) {
        const Settings after = settingsAfter(row, device);
        // With DHCP on the static settings are not used, so no address or subnet checks run; the
        // text problems found above are already recorded.
        if (row.dhcp.value_or(false)) return;
        // Only an address the row itself sets is checked against other devices and rows; a device
        // keeping its own address is not checked here.
        if (row.ip && after.ip) {
            checkAddressFree(row, *after.ip);
            const auto [first, added] = m_addresses.emplace(*after.ip, row.line);
            if (!added) {
                problem(row,
                        UiText(plan_text::kDuplicateIp, {*row.ip, std::to_string(first->second)}));
            }
        }
        // Subnet checks run only for a row that changes a setting, and they use the device's
        // values for the rest. For example, a row giving only a gateway is checked against the
        // device's current address and mask.
        const bool changes = row.ip || row.mask || row.gateway;
        if (!changes || !after.ip || !after.mask) return;
        checkSubnet(row, *after.ip, *after.mask, after.gateway);
    }

    void checkSubnet(const PlanRow& row, std::uint32_t ip, std::uint32_t mask,
                     std::optional<std::uint32_t> gateway) {
        const std::string ipText = IpToText(ip);
        const std::string maskText = IpToText(mask);
        if ((ip & ~mask) == 0) problem(row, UiText(plan_text::kNetworkAddress, {ipText, maskText}));
        if ((ip | mask) == 0xFFFFFFFFu) {
            problem(row, UiText(plan_text::kBroadcastAddress, {ipText, maskText}));
        }
        if (gateway && *gateway != 0 && (*gateway & mask) != (ip & mask)) {
            problem(row,
                    UiText(plan_text::kGatewayOutside, {IpToText(*gateway), ipText, maskText}));
        }
    }

    // A listed device other than the row's own that holds the address keeps it unless the plan
    // moves it (a row for it with another address, or with DHCP on).
    void checkAddressFree(const PlanRow& row, std::uint32_t address) {
        // m_deviceAddresses[i] is the address device i has now. Only the first holder that keeps
        // the address is reported, and then the loop ends.
        for (std::size_t i = 0; i < m_devices.size(); ++i) {
            if (m_deviceAddresses[i] != address) continue;
            const FoundDevice& holder = m_devices[i];
            if (rowNamesDevice(m_plan, row, holder) || movedByPlan(holder, address)) continue;
            return problem(row,
                           UiText(plan_text::kAddressHeld, {IpToText(address), holder.info.mac()}));
        }
    }

    // True when some row names the device and either turns DHCP on or gives a parseable address
    // other than from. A row with an unparseable address does not count as moving the device.
    bool movedByPlan(const FoundDevice& device, std::uint32_t from) const {
        return std::any_of(m_plan.rows.begin(), m_plan.rows.end(), [&](const PlanRow& other) {
            if (!rowNamesDevice(m_plan, other, device)) return false;
            if (other.dhcp.value_or(false)) return true;
            const auto to = other.ip ? addressOf(*other.ip) : std::nullopt;
            return to && *to != from;
        });
    }

    void checkNewSerial(const PlanRow& row) {
        if (!row.newSerial) return;
        // A serial that is too long still enters the duplicate check, so one row can show both
        // problems.
        if (!serialFits(*row.newSerial)) {
            problem(row, UiText(plan_text::kSerialTooLong,
                                {*row.newSerial, std::to_string(kMaxSerialBytes)}));
        }
        // New serials are compared exactly as written, with no trimming or case folding.
        const auto [first, added] = m_newSerials.emplace(*row.newSerial, row.line);
        if (!added) {
            problem(row, UiText(plan_text::kDuplicateNewSerial,
                                {*row.newSerial, std::to_string(first->second)}));
        }
    }

    void checkParams(const PlanRow& row) {
        for (const PlanParam& param : row.params) {
            // param.entry is an index into the parameter table, set when the column was read.
            const ParamEntry& entry = ParamTable()[static_cast<std::size_t>(param.entry)];
            if (findParamValue(entry, param.value)) continue;
            problem(row, UiText(composed::kUnknownParamValue,
                                {std::string(entry.name), param.value, valueChoices(entry)}));
        }
    }

    const SitePlan& m_plan;
    const std::vector<FoundDevice>& m_devices;
    PlanMatch m_match;
    std::vector<std::optional<std::uint32_t>> m_deviceAddresses;  // each device's, read once
    std::vector<PlanProblem> m_problems;
    // Each of these maps holds the line of the first row with a given key, address or new serial,
    // for the duplicate messages.
    std::map<std::string, int> m_keys;
    std::map<std::uint32_t, int> m_addresses;
    std::map<std::string, int> m_newSerials;
};

}  // namespace

// The checker is a temporary, so the references it holds never outlive this call.
std::vector<PlanProblem> checkPlan(const SitePlan& plan, const std::vector<FoundDevice>& devices) {
    return PlanChecker(plan, devices).run();
}

}  // namespace tandrel
