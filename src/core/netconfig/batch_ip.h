#pragma once

#include <cstdint>
#include <string>

#include "core/netconfig/device_requests.h"
#include "core/netconfig/ip_probe.h"
#include "core/prompter.h"
#include "core/selected_rows.h"

namespace tandrel {

struct IpPreviewOptions {
    std::uint32_t start = 0;
    bool skipUsed = true;  // 跳过被占用IP
    bool sameIp = false;   // 设置相同IP
    // The chosen adapter, which the probes go through; empty means localAddress().
    std::string adapterAddress;
};

// Writes consecutive addresses from the start into column 6, skipping addresses that answer
// the probe when asked to; each row's probes go through the adapter that reaches its device.
// False when the start address is refused; the columns are blanked either way.
bool previewIpAddresses(SelectedRows& rows, AddressProbe& probe, const IpPreviewOptions& options);

// Sends every row's previewed address (column 6) with the run's settings and writes the
// outcome into column 7. Rows without a device record are left alone; a conflict is decided
// by the prompt, whose remembered answer lasts for this run only. Probes and sends go through
// the adapter that reaches each row's device.
void applyIpAddresses(SelectedRows& rows, AddressProbe& probe, Prompter& prompter,
                      RecordSender& sender, const NetworkSettings& settings,
                      const std::string& adapterAddress);

}  // namespace tandrel
