#pragma once

#include <cstdint>
#include <string>

#include "core/netconfig/device_requests.h"
#include "core/netconfig/ip_probe.h"
#include "core/prompter.h"
#include "core/selected_rows.h"

namespace tandrel {

enum class SingleIpResult {
    BadAddress,  // "IP地址不正确" in the dialog's error line
    NotOneRow,   // "失败" in the dialog's error line
    NoRecord,    // silently not applied; the dialog stays open
    Declined,    // "否" at the conflict prompt: "未设置", the dialog stays open
    Sent,        // the dialog closes; column 7 tells whether the device acknowledged
};

// "确定" of the single-device IP dialog: checks the new address, writes it into column 6 of
// the only selected row, probes it unless it is the current one, asks on a conflict, sends
// the set-IP request and writes the outcome into column 7.
SingleIpResult confirmSingleIpChange(SelectedRows& rows, AddressProbe& probe, Prompter& prompter,
                                     RecordSender& sender, std::uint32_t newIp,
                                     const NetworkSettings& settings,
                                     const std::string& adapterAddress);

enum class SingleSerialResult {
    Empty,     // refused with a message before anything changed; the dialog stays open
    TooLong,   // refused with a message before anything changed; the dialog stays open
    NoRecord,  // "失败" in column 7; the dialog stays open
    Sent,      // the dialog closes
};

// "确定" of the single-device serial-number dialog: sends the text exactly as typed, unless it
// is empty or does not fit the serial field.
SingleSerialResult confirmSingleSerialChange(SelectedRows& rows, Prompter& prompter,
                                             RecordSender& sender, const std::string& newSerial,
                                             const std::string& adapterAddress);

}  // namespace tandrel
