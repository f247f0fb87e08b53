#pragma once

#include <cstdint>
#include <stop_token>
#include <string>

#include "core/netconfig/device_requests.h"
#include "core/netconfig/ip_probe.h"
#include "core/prompter.h"
#include "core/row_counts.h"
#include "core/selected_rows.h"

namespace tandrel {

struct IpPreviewOptions {
    std::uint32_t start = 0;
    bool skipUsed = true;  // 跳过被占用IP
    bool sameIp = false;   // 设置相同IP
    // The chosen adapter, which the probes go through; empty means localAddress().
    std::string adapterAddress;
    // The mask the devices will get: the walk ends before the broadcast address of the start
    // address's subnet. 0 lets it run to 255.255.255.255.
    std::uint32_t mask = 0;
};

// The last address of the subnet that `start` lies in under `mask` (its broadcast address).
constexpr std::uint32_t lastAddressOfSubnet(std::uint32_t start, std::uint32_t mask) {
    return start | ~mask;
}

// The last address the walk may hand out: the one before the subnet's broadcast address
// (255.255.255.255 without a mask).
constexpr std::uint32_t lastAssignableAddress(std::uint32_t start, std::uint32_t mask) {
    return mask == 0 ? 0xFFFFFFFFu : lastAddressOfSubnet(start, mask) - 1;
}

// Writes consecutive addresses from the start into column 6, skipping addresses that answer
// the probe when asked to; each row's probes go through the adapter that reaches its device.
// The walk never hands out the subnet's broadcast address nor passes it: a row it cannot fill
// keeps an empty column 6, shows "未设置" in column 7 and is not sent by the apply. A stop
// request ends the walk; rows not reached stay empty. False when the start address is refused
// (see also subnetAddressRefusal: a /31 or /32 mask, or a start at the subnet's network or
// broadcast address); the columns are blanked either way.
bool previewIpAddresses(SelectedRows& rows, AddressProbe& probe, const IpPreviewOptions& options,
                        std::stop_token stop = {});

// Sends every row's previewed address (column 6) with the run's settings and writes the
// outcome into column 7. Rows without a device record are left alone, rows without a previewed
// address show "未设置" and are not sent; a conflict is decided
// by the prompt, whose remembered answer lasts for this run only. Probes and sends go through
// the adapter that reaches each row's device. A sent row succeeds only when its device
// acknowledges; a refusal or no answer fails it. A row left alone
// or answered "否" as skipped, an address that does not fit the record as failed. A stop
// request ends the run before its next row.
RowCounts applyIpAddresses(SelectedRows& rows, AddressProbe& probe, Prompter& prompter,
                           RecordSender& sender, const NetworkSettings& settings,
                           const std::string& adapterAddress, std::stop_token stop = {});

}  // namespace tandrel
