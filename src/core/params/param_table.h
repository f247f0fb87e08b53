#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The ten device parameters of the parameter page, as data: which parameter record each one
// lives in, where its field sits, which values a set writes and how a query shows the value.
namespace tandrel {

// Device resolution codes 0..32 and their texts. Some texts lack the opening bracket on
// purpose: that is how the devices' own tools name them.
extern const std::array<std::string_view, 33> ResolutionNames;
// The resolution codes offered for both streams, in value-combo order.
extern const std::array<std::uint16_t, 6> StreamResolutionCodes;
// Codec texts by codec code.
extern const std::array<std::string_view, 3> CodecNames;

// Where a parameter's value sits in its record: a little-endian unsigned field.
struct ParamField {
    std::size_t offset = 0;
    std::size_t widthBytes = 2;  // 1 or 2
};

// What a set writes for a value index: codes[index], or the index itself when codes is empty.
struct SetMapping {
    std::span<const std::uint16_t> codes;
};

// How a query shows a field value: names[value] for first <= value <= last; any other value
// shows otherText, or fails when otherText is empty.
struct QueryMapping {
    std::span<const std::string_view> names;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::string_view otherText;
};

struct ParamEntry {
    std::string_view name;                 // shown in the parameter combo
    std::vector<std::string_view> values;  // shown in the value combo; index = combo index
    std::uint32_t type = 0;                // parameter record type (sub-command)
    std::size_t size = 0;                  // record size in bytes
    ParamField field;
    SetMapping set;
    QueryMapping query;
    bool checkBeforeWrite = false;   // the parameter check runs before the write
    bool restartAfterWrite = false;  // a successful write is followed by a restart
    // Stable ASCII name, the same in every language: plan files, JSON and scripts use it.
    std::string_view key;
};

// The ten entries in page order. Built once, read-only afterwards, safe from any thread.
const std::vector<ParamEntry>& ParamTable();

// Index of the entry whose name or ASCII key equals `name`, or whose decimal index it is;
// nullopt otherwise.
std::optional<int> findParamEntry(std::string_view nameOrIndex);
// Index of the entry whose ASCII key or name equals `name` (no index); nullopt otherwise.
std::optional<int> findParamByName(std::string_view keyOrName);
// Index of the value whose text equals `text`, or whose decimal index it is; nullopt otherwise.
std::optional<int> findParamValue(const ParamEntry& entry, std::string_view textOrIndex);

// The value a set of value index `valueIndex` writes; nullopt for an index the entry does not
// offer.
std::optional<std::uint32_t> setValueFor(const ParamEntry& entry, int valueIndex);
// The text a query shows for a field value; nullopt when the value is outside the mapping.
std::optional<std::string_view> queryTextFor(const ParamEntry& entry, std::uint32_t value);

// Reads or writes the entry's field in a record of entry.size bytes; no other byte changes.
std::uint32_t readParamField(const ParamEntry& entry, std::span<const std::uint8_t> record);
void writeParamField(const ParamEntry& entry, std::span<std::uint8_t> record, std::uint32_t value);

}  // namespace tandrel
