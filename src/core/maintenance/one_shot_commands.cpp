/*
 * Runs the maintenance page's one-shot commands over a snapshot of the selected rows. A front end
 * either calls runOneShotCommand, which writes the operation text, asks and then serves, or calls
 * confirmOneShotCommand first and serveOneShotCommand after a Yes. Serving splits on the command:
 * the factory reset logs into each device over TCP, one after another, and stops at the first
 * login that fails, while the other four send one UDP command per row without waiting for an
 * answer. The time sync sends the device's own record with the PC's local time written over its
 * version field.
 */
#include "core/maintenance/one_shot_commands.h"

#include "core/translatable.h"

#include "core/confirm/confirm_rows.h"
#include "core/device_login.h"
#include "core/maintenance/maintenance_texts.h"
#include "core/run_rows.h"
#include "core/status_texts.h"
#include "protocol/codes.h"
#include "protocol/netlib_tcp.h"
#include "protocol/netlib_udp.h"

namespace tandrel {
namespace {

// Indexed by the enum's value in oneShotCommandInfo, so the entries must stay in the enum's order.
// Only the combined reset shows the exclamation icon, and the factory reset's UDP code is 0
// because it goes over a TCP session.
const std::array<OneShotCommandInfo, 5> kCommands{{
    {OneShotCommand::FactoryReset, TANDREL_TEXT("tandrel", "恢复出厂设置"),
     TANDREL_TEXT("tandrel", "您确定要把选中的设备恢复出厂设置吗？"), false, 0},
    {OneShotCommand::IpReset, TANDREL_TEXT("tandrel", "IP复位"),
     TANDREL_TEXT("tandrel", "您确定要把选中的设备恢复成默认IP地址吗？"), false, udp::kResetIp},
    {OneShotCommand::FactoryAndIpReset, TANDREL_TEXT("tandrel", "恢复出厂+IP复位"),
     TANDREL_TEXT("tandrel",
                  "您确定要把选中的设备恢复出厂设置并恢复成默认IP地址吗？\r\n\r\n"
                  "！！！仅新设备有效，部分旧设备不支持该功能！！！"),
     true, udp::kFactoryAndIpReset},
    {OneShotCommand::TimeSync, TANDREL_TEXT("tandrel", "同步电脑时间到设备"),
     TANDREL_TEXT("tandrel", "您确定要把选中的设备的时间同步成电脑的时间吗？"), false,
     udp::kSetTime},
    {OneShotCommand::Reboot, TANDREL_TEXT("tandrel", "重启设备"),
     TANDREL_TEXT("tandrel", "您确定要把选中的设备重新启动吗？"), false, udp::kReboot},
}};

void writeOperationText(SelectedRows& rows, const char* text) {
    for (int row = 0; row < rows.rowCount(); ++row) rows.setPreview(row, text);
}

// Each row with a record is sent once, in list order, and is counted as succeeded as soon as it is
// sent. A row without a record is skipped and its status is left alone.
RowCounts runBroadcast(const OneShotCommandInfo& info, SelectedRows& rows,
                       const std::string& adapterAddress, const std::stop_token& stop,
                       std::time_t (*now)()) {
    RowCounts counts;
    for (int row = 0; row < rows.rowCount() && !stop.stop_requested(); ++row) {
        const std::optional<FoundDevice> device = rows.device(row);
        if (!device) {
            counts.add(RowOutcome::Skipped);
            continue;
        }
        // Only the time sync changes the payload, and it reads the clock for each row. The other
        // commands send the device's record unchanged.
        const DeviceInfo payload = info.command == OneShotCommand::TimeSync
                                       ? makeTimeSyncRecord(device->info, now())
                                       : device->info;
        // Nothing answers these commands, so every attempt counts as sent.
        NetLib_UdpCommand(adapterAddressOf(*device, adapterAddress), info.udpCode, payload.bytes());
        rows.setStatus(row, sentUnconfirmedStatus());
        counts.add(RowOutcome::Succeeded);
    }
    return counts;
}

// Counts every row from `first` onward as skipped, but writes "未执行" only on rows that have a
// record.
void markNotRun(SelectedRows& rows, int first, RowCounts& counts) {
    for (int row = first; row < rows.rowCount(); ++row) {
        if (rows.device(row)) rows.setStatus(row, RowStatus::skipped(kStatusNotRun));
        counts.add(RowOutcome::Skipped);
    }
}

// One device at a time in list order, whatever the jobs setting: a device that cannot be
// logged into (refused, unreachable or past the login's wait) ends the run, and every row not
// begun reads "未执行".
RowCounts runFactoryReset(SelectedRows& rows, const std::stop_token& stop) {
    RowCounts counts;
    int row = 0;
    // The loop leaves `row` at the first row not begun, which the count after the loop relies on.
    for (; row < rows.rowCount() && !stop.stop_requested(); ++row) {
        const std::optional<FoundDevice> device = rows.device(row);
        if (!device) {
            counts.add(RowOutcome::Skipped);
            continue;
        }
        ClientHandlePtr session = loginToDevice(device->info);
        if (!session) {
            rows.setStatus(row, RowStatus::failed(kStatusCannotConnect));
            counts.add(RowOutcome::Failed);
            // The remaining rows are marked and counted here, so the returned counts still cover
            // every row.
            markNotRun(rows, row + 1, counts);
            return counts;
        }
        const int sent = NetLib_FactoryReset(session.get());
        // The reset is not acknowledged: release the session (and its receive thread) at
        // once instead of waiting for a device that is about to go away.
        NetLib_Logout(std::move(session));
        rows.setStatus(
            row, sent == kNetLibOk ? sentUnconfirmedStatus() : RowStatus::failed(kStatusFailed));
        counts.add(sent == kNetLibOk ? RowOutcome::Succeeded : RowOutcome::Failed);
    }
    // After a stop request the rows not begun stay as they were.
    counts.skipped += rows.rowCount() - row;
    return counts;
}

}  // namespace

const OneShotCommandInfo& oneShotCommandInfo(OneShotCommand command) {
    return kCommands[static_cast<std::size_t>(command)];
}

// Returns the fallback when the clock read failed (-1) or the conversion fails. tm_year counts
// from 1900 and tm_mon from 0, hence the two adjustments.
std::array<std::int32_t, 6> localTimeFields(std::time_t now) {
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr)
        return {0, 0, 0, -1, -1, -1};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

// Writes the six fields as 4-byte integers at the version offset +0, +4, … +20, which is 24 bytes.
// The rest of the record is kept as the device reported it.
DeviceInfo makeTimeSyncRecord(const DeviceInfo& device, std::time_t now) {
    DeviceInfo record = device;
    const auto fields = localTimeFields(now);
    for (std::size_t i = 0; i < fields.size(); ++i)
        record.writeInt(DeviceInfo::kVersion.offset + 4 * i, fields[i]);
    return record;
}

// The question gets the confirmation text and the row count, plus the hidden-row count only when
// there are hidden rows. That count also chooses the longer question format.
bool confirmOneShotCommand(OneShotCommand command, SelectedRows& rows, Prompter& prompter,
                           int hiddenRows) {
    const OneShotCommandInfo& info = oneShotCommandInfo(command);
    writeOperationText(rows, info.operationText);
    std::vector<TextArg> args{TextArg::text(info.confirmation), std::to_string(rows.rowCount())};
    if (hiddenRows > 0) args.emplace_back(std::to_string(hiddenRows));
    return prompter.confirm(
        UiText(hiddenRows > 0 ? kQuestionCountHidden : kQuestionCount, std::move(args)),
        info.exclamation);
}

// `jobs` is ignored, and the rows are taken here, after the confirmation.
RowCounts serveOneShotCommand(OneShotCommand command, SelectedRows& liveRows,
                              const std::string& adapterAddress, std::stop_token stop,
                              std::time_t (*now)(), int /*jobs*/) {
    RunRows rows(liveRows);
    if (command == OneShotCommand::FactoryReset) return runFactoryReset(rows, stop);
    return runBroadcast(oneShotCommandInfo(command), rows, adapterAddress, stop, now);
}

RowCounts runOneShotCommand(OneShotCommand command, SelectedRows& liveRows, Prompter& prompter,
                            const std::string& adapterAddress, std::stop_token stop,
                            std::time_t (*now)(), int /*jobs*/) {
    RunRows rows(liveRows);
    const OneShotCommandInfo& info = oneShotCommandInfo(command);
    writeOperationText(rows, info.operationText);
    // A No leaves every row's status untouched and counts all of them as skipped.
    if (!prompter.confirm(info.confirmation, info.exclamation)) return {.skipped = rows.rowCount()};
    if (command == OneShotCommand::FactoryReset) return runFactoryReset(rows, stop);
    return runBroadcast(info, rows, adapterAddress, stop, now);
}

}  // namespace tandrel
