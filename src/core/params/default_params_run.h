#pragma once

#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "core/prompter.h"
#include "core/selected_rows.h"

// Import and verify of the default-parameter file over the working set.
namespace tandrel {

// The JSON exchanges by MAC text, through the adapter that reaches the device; the tool uses
// NetLib_UdpSetJson and NetLib_UdpGetJson.
using JsonSetExchange = std::function<std::optional<std::string>(
    std::string_view adapter, std::string_view json, std::string_view mac)>;
using JsonGetExchange =
    std::function<std::optional<std::string>(std::string_view adapter, std::string_view mac)>;

struct DefaultsRunResult {
    int rows = 0;
    int failed = 0;  // rows that did not end in "成功" / "一致"
};

// Sends the file's text to every device and compares each answer with it. Column 6 shows
// "默认参数导入", column 7 the outcome; "有设备设置失败!" follows when a device did not answer
// or did not match. A text too long for one datagram is not sent: every device with a record
// shows "失败(错误代码：-8)", as for a device that does not answer. A stop request ends the
// run before its next row.
DefaultsRunResult importDefaults(SelectedRows& rows, const std::string& path, Prompter& prompter,
                                 const JsonSetExchange& exchange, std::stop_token stop = {});
DefaultsRunResult importDefaults(SelectedRows& rows, const std::string& path, Prompter& prompter,
                                 std::stop_token stop = {});

// Asks every device for its JSON text and compares it with the file. Column 6 shows
// "校验默认参数"; "有设备不一致!" follows when a device did not answer or did not match.
DefaultsRunResult verifyDefaults(SelectedRows& rows, const std::string& path, Prompter& prompter,
                                 const JsonGetExchange& exchange, std::stop_token stop = {});
DefaultsRunResult verifyDefaults(SelectedRows& rows, const std::string& path, Prompter& prompter,
                                 std::stop_token stop = {});

}  // namespace tandrel
