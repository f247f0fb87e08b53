/*
 * Judges a sent row by the records a second search found. firstDifference walks the sent fields
 * and returns the first one the device shows differently, with the shown value and whether it
 * still equals the pre-run value. isConfirmed and confirmationStatus apply it to records carrying
 * the row's MAC. differenceText turns a difference into the "still shows" or "now shows" wording.
 */
#include "core/confirm/confirm_rows.h"

#include <algorithm>
#include <string>

#include "core/confirm/confirm_texts.h"

namespace tandrel {
namespace {

// One value that differs: the field's name and the value the device shows.
struct Difference {
    // differenceText compares this pointer by address with confirm_text::kFieldDhcp, so it must
    // point to one of the confirm_text constants.
    const char* field;
    std::string shown;
    bool unchanged;  // the device still shows the value it had before the run
};

template <typename T>
bool differs(const std::optional<T>& sent, const T& shown) {
    // A field not sent (empty optional) never counts as different, whatever the device shows.
    return sent && *sent != shown;
}

// Encodes DHCP as "1" or "0" so that differenceText can map it back to its own words.
std::string dhcpText(bool on) {
    return on ? "1" : "0";
}

std::optional<Difference> firstDifference(const Expectation& expected, const DeviceInfo& record) {
    // The shown fields are dereferenced unchecked below, so this code depends on valuesOf filling
    // every one.
    const DeviceValues shown = valuesOf(record);
    const DeviceValues& sent = expected.sent;
    const DeviceValues& before = expected.before;
    if (differs(sent.ip, *shown.ip))
        return Difference{confirm_text::kFieldIp, *shown.ip, before.ip == shown.ip};
    if (differs(sent.netmask, *shown.netmask))
        return Difference{confirm_text::kFieldNetmask, *shown.netmask,
                          before.netmask == shown.netmask};
    if (differs(sent.gateway, *shown.gateway))
        return Difference{confirm_text::kFieldGateway, *shown.gateway,
                          before.gateway == shown.gateway};
    if (differs(sent.dhcp, *shown.dhcp))
        return Difference{confirm_text::kFieldDhcp, dhcpText(*shown.dhcp),
                          before.dhcp == shown.dhcp};
    if (differs(sent.serial, *shown.serial))
        return Difference{confirm_text::kFieldSerial, *shown.serial, before.serial == shown.serial};
    return std::nullopt;
}

UiText differenceText(const Difference& difference) {
    // DHCP shows as a word of the tool's own, the other values exactly as the device sent them.
    const TextArg value = difference.field == confirm_text::kFieldDhcp
                              ? TextArg::text(difference.shown == "1" ? confirm_text::kDhcpOn
                                                                      : confirm_text::kDhcpOff)
                              : TextArg(difference.shown);
    return UiText(difference.unchanged ? confirm_text::kStillShows : confirm_text::kNowShows,
                  {TextArg::text(difference.field), value});
}

}  // namespace

bool isConfirmed(const Expectation& expected, const std::vector<DeviceInfo>& found) {
    return std::any_of(found.begin(), found.end(), [&](const DeviceInfo& record) {
        return sameMac(record.mac(), expected.mac) && !firstDifference(expected, record);
    });
}

RowStatus confirmationStatus(const Expectation& expected, const std::vector<DeviceInfo>& found,
                             std::optional<int> boundSeconds) {
    if (isConfirmed(expected, found)) return RowStatus::succeeded(confirm_text::kConfirmed);
    // Takes the first record with the MAC. When several carry it and none confirms, the first
    // one's difference is the one reported.
    const auto answer = std::find_if(found.begin(), found.end(), [&](const DeviceInfo& record) {
        return sameMac(record.mac(), expected.mac);
    });
    if (answer == found.end()) {
        // With a bound, the "no answer within N seconds" wording replaces the plain one.
        if (boundSeconds)
            return RowStatus::failed(
                UiText(confirm_text::kNoAnswerWithin, {std::to_string(*boundSeconds)}));
        return RowStatus::failed(confirm_text::kNoAnswer);
    }
    // isConfirmed failed, so every record with this MAC, answer included, has a difference, and
    // the dereference is valid.
    return RowStatus::failed(differenceText(*firstDifference(expected, *answer)));
}

RowStatus sentUnconfirmedStatus() {
    return RowStatus::unverified(confirm_text::kSentUnconfirmed);
}

}  // namespace tandrel
