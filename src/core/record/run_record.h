#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/found_device.h"
#include "core/row_status.h"
#include "core/selected_rows.h"
#include "core/value_change.h"

// The record of one run that sent changes to devices: when, from which front end, which
// command, and per device what was changed and how it ended. Kept one JSON object per line,
// so jq and a line-by-line reader take it as it is.
namespace tandrel {

struct RunDevice {
    std::string mac;
    std::string serial;
    std::string ip;  // the address the device had when the run reached it
    std::vector<ValueChange> changes;
    std::string status;      // statusKindKey of the row's kind
    std::string statusText;  // the row's status in the sources' language

    bool operator==(const RunDevice&) const = default;
};

struct RunRecord {
    std::string time;      // ISO 8601, UTC: 2026-12-13T08:46:49Z
    std::string frontEnd;  // kFrontEndCli or kFrontEndWindow
    std::string command;   // as the user gave it, e.g. "plan apply site.csv"
    std::vector<RunDevice> devices;

    bool operator==(const RunRecord&) const = default;
};

inline constexpr std::string_view kFrontEndCli = "cli";
inline constexpr std::string_view kFrontEndWindow = "window";

// "none", "busy", "succeeded", "failed", "skipped", "cancelled", "unverified".
std::string_view statusKindKey(StatusKind kind);

// A device's entry: its MAC, serial number and address from the record, the row's status.
RunDevice runDeviceOf(const FoundDevice& device, const RowStatus& status,
                      std::vector<ValueChange> changes);

// What a finished row changed on its device, for its record entry.
using RowChanges = std::function<std::vector<ValueChange>(const SelectedRow&)>;

// The record of a run over these rows, stamped now: every row the run reached (a row whose
// status is still empty was never started), with its changes when `changes` is set. No
// devices when the run reached none.
RunRecord runRecordOf(std::string_view frontEnd, std::string command,
                      const std::vector<SelectedRow>& rows, const RowChanges& changes);

// ISO 8601 in UTC, to the second.
std::string isoUtcTime(std::chrono::system_clock::time_point when);

// One line of JSON without its line end:
// {"time":…,"front_end":…,"command":…,"devices":[{"mac":…,"serial":…,"ip":…,
//  "changes":[{"field":…,"old":…,"new":…}],"status":…,"status_text":…}]}
std::string runRecordLine(const RunRecord& record);

// The record a line holds; nullopt for a line that is not such an object. Members the record
// does not know are ignored, missing texts are empty.
std::optional<RunRecord> parseRunRecordLine(std::string_view line);

}  // namespace tandrel
