#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <stop_token>
#include <string>

#include "core/prompter.h"
#include "core/row_counts.h"
#include "core/selected_rows.h"
#include "protocol/device_info.h"

namespace tandrel {

// The five one-shot commands of the maintenance page, in the order of their buttons.
enum class OneShotCommand { FactoryReset, IpReset, FactoryAndIpReset, TimeSync, Reboot };

struct OneShotCommandInfo {
    OneShotCommand command;
    const char* operationText;  // button caption and column 6
    const char* confirmation;
    bool exclamation;       // the confirmation box carries the exclamation icon
    std::uint32_t udpCode;  // 0 for the factory reset, which goes over a TCP session
};

const OneShotCommandInfo& oneShotCommandInfo(OneShotCommand command);

// The device clock fields sent by the time sync: year, month (1..12), day, hour, minute,
// second of the PC's local time at `now`; 0, 0, 0, -1, -1, -1 when it cannot be worked out.
std::array<std::int32_t, 6> localTimeFields(std::time_t now);

// The record with the six time fields written over the version field (offset 148).
DeviceInfo makeTimeSyncRecord(const DeviceInfo& device, std::time_t now);

// The first half of a command: column 6 gets the operation text and the user is asked; true
// for Yes. A front end that waits for the devices behind a busy indicator asks this first.
bool confirmOneShotCommand(OneShotCommand command, SelectedRows& rows, Prompter& prompter,
                           int hiddenRows = 0);

// The second half, after a Yes: the rows are taken now and served as below.
RowCounts serveOneShotCommand(
    OneShotCommand command, SelectedRows& rows, const std::string& adapterAddress,
    std::stop_token stop = {}, std::time_t (*now)() = [] { return std::time(nullptr); },
    int jobs = 1);

// Runs one command over the working set: column 6 gets the operation text, the user confirms,
// then every row with a record is served first to last. Nothing acknowledges these commands:
// every row sent reads "已发送（未确认）" until a second search confirms it (see
// core/confirm). The factory reset serves one device at a time in list order and ends at the
// first device it cannot log into, marking the rows not begun "未执行". Neither heeds `jobs`:
// the broadcasts share the tool's UDP port, and a reset run must not go on past a failure. The rows
// and their records are taken when the command starts (see RunRows). `adapterAddress` is the chosen
// adapter's address the broadcasts leave from. `now` reads the clock for the time sync, once per
// row at the moment of sending. Rows marked sent count as succeeded; a declined confirmation, a
// row without a record and the rows never begun count as skipped. A stop request ends the run
// before its next row.
RowCounts runOneShotCommand(
    OneShotCommand command, SelectedRows& rows, Prompter& prompter,
    const std::string& adapterAddress, std::stop_token stop = {},
    std::time_t (*now)() = [] { return std::time(nullptr); }, int jobs = 1);

}  // namespace tandrel
