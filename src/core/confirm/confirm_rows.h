#pragma once

#include <optional>
#include <vector>

#include "core/confirm/expectation.h"
#include "core/row_status.h"
#include "protocol/device_info.h"

// The confirmation by a second search: each sent row's expectation against the records the
// search found. The acknowledgement of a request names no device, so where it and the search
// disagree the search decides: this status replaces whatever the run wrote.
namespace tandrel {

// The row's status:
//  - a record with the row's MAC shows every value sent: "成功，已确认" (Succeeded);
//  - the device answers but shows other values: "未确认：IP仍为 192.168.1.64" naming the first
//    value that differs, in the order ip, netmask, gateway, dhcp, serial (Failed);
//  - no record has the MAC: "未确认：设备无应答", or with `boundSeconds` (a row that only had
//    to answer again within that bound) "未确认：设备在 N 秒内无应答" (Failed).
// Where several records carry the MAC, one that shows every value confirms the row.
RowStatus confirmationStatus(const Expectation& expected, const std::vector<DeviceInfo>& found,
                             std::optional<int> boundSeconds = std::nullopt);

// True when a record with the row's MAC shows every value sent.
bool isConfirmed(const Expectation& expected, const std::vector<DeviceInfo>& found);

// The status of a row sent without an acknowledgement when no confirmation was asked for:
// "已发送（未确认）" (Unverified).
RowStatus sentUnconfirmedStatus();

}  // namespace tandrel
