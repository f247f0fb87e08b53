#include "core/netconfig/network_checks.h"

#include "core/text_helpers.h"

namespace tandrel {

bool isContiguousMask(std::uint32_t mask) {
    // Ones then zeros means the inverted mask is a run of low ones: adding one makes it a
    // power of two (or zero for 255.255.255.255).
    const std::uint32_t hostBits = ~mask;
    return mask != 0 && (hostBits & (hostBits + 1)) == 0;
}

std::optional<std::string> networkSettingsRefusal(const NetworkSettings& settings,
                                                  std::uint32_t newAddress) {
    if (settings.dhcp) return std::nullopt;
    const std::string mask = IpToText(settings.netmask);
    if (!isContiguousMask(settings.netmask))
        return "子网掩码" + mask + "不是连续的1后接连续的0，未发送任何设置";
    if ((settings.gateway & settings.netmask) != (newAddress & settings.netmask)) {
        return "网关" + IpToText(settings.gateway) + "不在新IP地址" + IpToText(newAddress) +
               "的子网（子网掩码" + mask + "）内，未发送任何设置";
    }
    return std::nullopt;
}

std::optional<std::string> ipApplyRefusal(const SelectedRows& rows,
                                          const NetworkSettings& settings) {
    if (settings.dhcp) return std::nullopt;
    if (!isContiguousMask(settings.netmask)) return networkSettingsRefusal(settings, 0);
    for (int row = 0; row < rows.rowCount(); ++row) {
        std::uint32_t address = 0;
        if (!TextToIp(rows.cellText(row, kColumnPreview), address)) continue;
        if (auto refusal = networkSettingsRefusal(settings, address)) return refusal;
    }
    return std::nullopt;
}

}  // namespace tandrel
