/*
 * Checks the mask, gateway and new addresses of a set-IP run before anything is sent, returning
 * the message for the first problem. The per-address check builds on the subnet check, and the
 * batch check applies it to every row's preview.
 */
#include "core/netconfig/network_checks.h"

#include "core/composed_texts.h"
#include "core/text_format.h"

#include "core/text_helpers.h"

namespace tandrel {

bool isContiguousMask(std::uint32_t mask) {
    // Ones then zeros means the inverted mask is a run of low ones: adding one makes it a
    // power of two (or zero for 255.255.255.255).
    const std::uint32_t hostBits = ~mask;
    return mask != 0 && (hostBits & (hostBits + 1)) == 0;
}

std::optional<UiText> subnetAddressRefusal(std::uint32_t address, std::uint32_t mask) {
    if (!isContiguousMask(mask)) return std::nullopt;
    const std::uint32_t hostBits = ~mask;
    // hostBits 0 is a /32 mask and 1 is a /31 mask.
    if (hostBits < 3u) return UiText(composed::kMaskWithoutHosts, {IpToText(mask)});
    const std::uint32_t network = address & mask;
    if (address == network || address == (network | hostBits))
        return UiText(composed::kNetworkOrBroadcastAddress, {IpToText(address), IpToText(mask)});
    return std::nullopt;
}

std::optional<UiText> networkSettingsRefusal(const NetworkSettings& settings,
                                             std::uint32_t newAddress) {
    if (auto refusal = subnetAddressRefusal(newAddress, settings.netmask)) return refusal;
    if (settings.dhcp) return std::nullopt;
    const std::string mask = IpToText(settings.netmask);
    if (!isContiguousMask(settings.netmask)) return UiText(composed::kMaskNotContiguous, {mask});
    if (settings.gateway != 0 &&
        (settings.gateway & settings.netmask) != (newAddress & settings.netmask)) {
        return UiText(composed::kGatewayOutsideSubnet,
                      {IpToText(settings.gateway), IpToText(newAddress), mask});
    }
    return std::nullopt;
}

std::optional<UiText> ipApplyRefusal(const SelectedRows& rows, const NetworkSettings& settings) {
    if (!settings.dhcp && !isContiguousMask(settings.netmask))
        return networkSettingsRefusal(settings, 0);
    for (int row = 0; row < rows.rowCount(); ++row) {
        std::uint32_t address = 0;
        if (!TextToIp(rows.preview(row).value(), address)) continue;
        if (auto refusal = networkSettingsRefusal(settings, address)) return refusal;
    }
    return std::nullopt;
}

}  // namespace tandrel
