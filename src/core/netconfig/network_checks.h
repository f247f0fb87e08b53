#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/netconfig/device_requests.h"
#include "core/selected_rows.h"

// Checks of the settings a set-IP run sends, made before anything is sent: a device given a
// mask with holes in it, or a gateway it cannot reach on its own subnet, drops off the network.
namespace tandrel {

// True for a mask of one or more leading ones followed only by zeros (255.255.254.0 yes,
// 255.0.255.0 and 0.0.0.0 no).
bool isContiguousMask(std::uint32_t mask);

// Why no device may get `address` under the contiguous `mask`: a /31 or /32 subnet has no
// address for a device, and a subnet's network and broadcast addresses are never handed out.
// nullopt when it may, or when the mask is not contiguous (judged by the checks below).
std::optional<UiText> subnetAddressRefusal(std::uint32_t address, std::uint32_t mask);

// Why a device must not get `newAddress` with these settings, as the message to show; nullopt
// when they fit together. The address must be one a device may hold in its subnet (above),
// with DHCP too; the rest is checked without DHCP only, where the device keeps these settings:
// the mask must be contiguous and a gateway other than 0.0.0.0 (none) must lie in the subnet.
std::optional<UiText> networkSettingsRefusal(const NetworkSettings& settings,
                                             std::uint32_t newAddress);

// The same check for every row's previewed address of a batch apply: the first refusal, or
// nullopt when every row may be sent. Rows whose preview holds no address are left to the
// apply.
std::optional<UiText> ipApplyRefusal(const SelectedRows& rows, const NetworkSettings& settings);

}  // namespace tandrel
