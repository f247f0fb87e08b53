/*
 * Converts run records to and from one-line JSON and builds them from an operation's selected
 * rows. runRecordOf stamps the time and turns each started row into a RunDevice. runRecordLine
 * serializes through deviceJson and changesJson. parseRunRecordLine goes back through parseObject,
 * deviceFrom and changesFrom: it rejects lists of the wrong shape, but reads missing or non-text
 * members as empty.
 */
#include "core/record/run_record.h"

#include <json/reader.h>
#include <json/writer.h>

#include <ctime>
#include <memory>

namespace tandrel {
namespace {

// A record line is flat but for its device list and each device's changes.
constexpr int kMaxRecordNesting = 8;

// Each change becomes {field, old, new}, and no changes gives an empty array, so every written
// device has a changes member.
Json::Value changesJson(const std::vector<ValueChange>& changes) {
    Json::Value list(Json::arrayValue);
    for (const ValueChange& change : changes) {
        Json::Value item(Json::objectValue);
        item["field"] = change.field;
        item["old"] = change.oldValue;
        item["new"] = change.newValue;
        list.append(std::move(item));
    }
    return list;
}

Json::Value deviceJson(const RunDevice& device) {
    Json::Value item(Json::objectValue);
    item["mac"] = device.mac;
    item["serial"] = device.serial;
    item["ip"] = device.ip;
    item["changes"] = changesJson(device.changes);
    item["status"] = device.status;
    item["status_text"] = device.statusText;
    return item;
}

// A missing member, or one of another type such as a number, reads as an empty string instead of
// rejecting the line.
std::string textOf(const Json::Value& object, const char* name) {
    const Json::Value& value = object[name];
    return value.isString() ? value.asString() : std::string();
}

// A missing changes member means no changes, but anything other than an array of objects rejects
// the device and, with it, the whole line.
std::optional<std::vector<ValueChange>> changesFrom(const Json::Value& list) {
    std::vector<ValueChange> changes;
    if (list.isNull()) return changes;
    if (!list.isArray()) return std::nullopt;
    for (const Json::Value& item : list) {
        if (!item.isObject()) return std::nullopt;
        changes.push_back({textOf(item, "field"), textOf(item, "old"), textOf(item, "new")});
    }
    return changes;
}

std::optional<RunDevice> deviceFrom(const Json::Value& item) {
    if (!item.isObject()) return std::nullopt;
    auto changes = changesFrom(item["changes"]);
    if (!changes) return std::nullopt;
    return RunDevice{textOf(item, "mac"), textOf(item, "serial"), textOf(item, "ip"),
                     std::move(*changes), textOf(item, "status"), textOf(item, "status_text")};
}

// Depth 8 leaves room for root, device list, device, changes list and change. failIfExtra rejects
// text after the object, such as a second object on the same line.
std::optional<Json::Value> parseObject(std::string_view line) {
    Json::CharReaderBuilder builder;
    builder["stackLimit"] = kMaxRecordNesting;
    builder["failIfExtra"] = true;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    try {
        if (!reader->parse(line.data(), line.data() + line.size(), &root, &errors)) return {};
    } catch (const std::exception&) {
        return {};  // nested past the limit
    }
    // A valid JSON line that is an array, string or number is still not a record.
    if (!root.isObject()) return {};
    return root;
}

}  // namespace

std::string_view statusKindKey(StatusKind kind) {
    switch (kind) {
        case StatusKind::None:
            return "none";
        case StatusKind::Busy:
            return "busy";
        case StatusKind::Succeeded:
            return "succeeded";
        case StatusKind::Failed:
            return "failed";
        case StatusKind::Skipped:
            return "skipped";
        case StatusKind::Cancelled:
            return "cancelled";
        case StatusKind::Unverified:
            return "unverified";
    }
    // Reached only for a value outside the enum's listed kinds.
    return "none";
}

RunDevice runDeviceOf(const FoundDevice& device, const RowStatus& status,
                      std::vector<ValueChange> changes) {
    return {device.info.mac(),
            device.info.serial(),
            device.info.ip(),
            std::move(changes),
            std::string(statusKindKey(status.kind)),
            sourceText(status.text)};
}

std::string isoUtcTime(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // The result is 20 characters for a four-digit year, so 32 bytes leave room for the
    // terminator.
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string runRecordLine(const RunRecord& record) {
    Json::Value root(Json::objectValue);
    root["time"] = record.time;
    root["front_end"] = record.frontEnd;
    root["command"] = record.command;
    Json::Value devices(Json::arrayValue);
    for (const RunDevice& device : record.devices) devices.append(deviceJson(device));
    root["devices"] = std::move(devices);
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, root);
}

std::optional<RunRecord> parseRunRecordLine(std::string_view line) {
    const auto root = parseObject(line);
    if (!root) return std::nullopt;
    RunRecord record{
        textOf(*root, "time"), textOf(*root, "front_end"), textOf(*root, "command"), {}};
    // A missing devices member is null, and looping over null yields nothing, so the record has no
    // devices.
    const Json::Value& devices = (*root)["devices"];
    if (!devices.isNull() && !devices.isArray()) return std::nullopt;
    for (const Json::Value& item : devices) {
        auto device = deviceFrom(item);
        // One bad device rejects the whole line rather than keeping a partial record.
        if (!device) return std::nullopt;
        record.devices.push_back(std::move(*device));
    }
    return record;
}

RunRecord runRecordOf(std::string_view frontEnd, std::string command,
                      const std::vector<SelectedRow>& rows, const RowChanges& changes) {
    RunRecord record{isoUtcTime(std::chrono::system_clock::now()),
                     std::string(frontEnd),
                     std::move(command),
                     {}};
    for (const SelectedRow& row : rows) {
        // With three rows of which one has status None, the record lists two devices.
        if (row.status.kind == StatusKind::None) continue;
        // Without a changes callback, each device gets an empty change list.
        record.devices.push_back(runDeviceOf(row.device, row.status,
                                             changes ? changes(row) : std::vector<ValueChange>{}));
    }
    return record;
}

}  // namespace tandrel
