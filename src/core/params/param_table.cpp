/*
 * Builds the parameter table once and converts between what a user picks or types and what sits in
 * a device record. A name, key, value text or decimal index becomes a table or value index.
 * setValueFor turns a value index into the number a set writes, and the field helpers move that
 * number in and out of the record's little-endian bytes. queryTextFor turns a number read back
 * into the text a query shows.
 */
#include "core/params/param_table.h"

#include "core/translatable.h"

#include <charconv>

namespace tandrel {

const std::array<std::string_view, 33> ResolutionNames = {
    "unknown",          "QQVGA(160*120)",   "QVGA(320*240)",    "VGA(640*480)",
    "QCIF(176*144)",    "CIF(352*288)",     "D1(720*576)",      "720P(1280*720)",
    "1080P(1920*1080)", "960P(1280*960)",   "1024P(1280*1024)", "WUXGA(1920*1200)",
    "3M(2048*1536)",    "5M(2592*1944)",    "DOOR(800*1536)",   "WXGA(1400*900)",
    "960H(960*576)",    "XGA(1024*768)",    "SXGA(1400*1050)",  "UXGA(1600*1200)",
    "WVGA(854*480)",    "WSXGA(1680*1050)", "WQXGA(2560*1600)", "SVGA(800*600)",
    "4M(2592*1520)",    "1080*1080)",       "1536*1536)",       "640*640)",
    "3M(2304*1296)",    "D1(704*576)",      "D1(720*480)",      "4M(2560*1440)",
    "8M(3840*2160)",
};

// Combo index i writes code i of this array: index 0 writes 8, which resolutionQuery shows as
// ResolutionNames[8], "1080P(1920*1080)"; index 2 writes 7, shown as "720P(1280*720)".
const std::array<std::uint16_t, 6> StreamResolutionCodes = {8, 9, 7, 29, 3, 5};

const std::array<std::string_view, 3> CodecNames = {"H264", "H265", "MJPEG"};

namespace {

// These arrays are namespace-scope so the QueryMapping spans built from them stay valid after
// buildParamTable returns; spans over local arrays would dangle.
constexpr std::array<std::string_view, 1> kDisabledName = {TANDREL_TEXT("tandrel", "禁用")};
constexpr std::array<std::string_view, 2> kTvSystemNames = {"NTSC", "PAL"};
constexpr std::array<std::string_view, 1> kFastBandwidthName = {"100M"};

// The entries' ASCII keys in page order.
constexpr std::array<std::string_view, 10> kParamKeys = {
    "main_stream_resolution",
    "main_stream_codec",
    "sub_stream_resolution",
    "sub_stream_codec",
    "mirror",
    "flip",
    "osd_text_enabled",
    "osd_time_enabled",
    "tv_system",
    "network_bandwidth",
};

std::vector<std::string_view> streamResolutionTexts() {
    std::vector<std::string_view> texts;
    for (const std::uint16_t code : StreamResolutionCodes) texts.push_back(ResolutionNames[code]);
    return texts;
}

std::vector<ParamEntry> buildParamTable() {
    const std::vector<std::string_view> resolutions = streamResolutionTexts();
    const std::vector<std::string_view> codecs(CodecNames.begin(), CodecNames.end());
    const std::vector<std::string_view> switches = {TANDREL_TEXT("tandrel", "禁用"),
                                                    TANDREL_TEXT("tandrel", "启用")};
    const SetMapping byResolutionCode{StreamResolutionCodes};
    const SetMapping byIndex{};
    // Codes 1..32 show their names; 0, or anything above 32, falls through to an empty otherText,
    // so queryTextFor returns nullopt.
    const QueryMapping resolutionQuery{ResolutionNames, 1, 32, {}};
    const QueryMapping codecQuery{CodecNames, 0, 2, {}};
    // A field value of 0 shows the disabled text; every other value shows the enabled text.
    const QueryMapping switchQuery{kDisabledName, 0, 0, TANDREL_TEXT("tandrel", "启用")};

    // Entries that share a record type, such as 4102 for both main-stream fields, use the same
    // record size and differ only in their field offset.
    std::vector<ParamEntry> table{
        {TANDREL_TEXT("tandrel", "主码流分辨率"),
         resolutions,
         4102,
         16,
         {4, 2},
         byResolutionCode,
         resolutionQuery},
        {TANDREL_TEXT("tandrel", "主码流编码模式"), codecs, 4102, 16, {0, 2}, byIndex, codecQuery},
        {TANDREL_TEXT("tandrel", "子码流分辨率"),
         resolutions,
         4103,
         18,
         {6, 2},
         byResolutionCode,
         resolutionQuery},
        {TANDREL_TEXT("tandrel", "子码流编码模式"), codecs, 4103, 18, {2, 2}, byIndex, codecQuery},
        {TANDREL_TEXT("tandrel", "镜像"), switches, 4101, 24, {18, 2}, byIndex, switchQuery},
        {TANDREL_TEXT("tandrel", "翻转"), switches, 4101, 24, {20, 2}, byIndex, switchQuery},
        {TANDREL_TEXT("tandrel", "OSD文本显示使能"),
         switches,
         4105,
         210,
         {0, 2},
         byIndex,
         switchQuery},
        {TANDREL_TEXT("tandrel", "OSD时间显示使能"),
         switches,
         4105,
         210,
         {136, 2},
         byIndex,
         switchQuery},
        {TANDREL_TEXT("tandrel", "电视制式"),
         {"NTSC", "PAL"},
         4096,
         144,
         {9, 1},
         byIndex,
         QueryMapping{kTvSystemNames, 1, 1, "NTSC"},
         true,
         false},
        {TANDREL_TEXT("tandrel", "网络带宽"),
         {"100M", "10M"},
         4098,
         202,
         {200, 1},
         byIndex,
         QueryMapping{kFastBandwidthName, 0, 0, "10M"},
         true,
         true},
    };
    // Keys are attached by position, so kParamKeys must list them in the same order as the entries
    // above; bounding by both sizes keeps a length mismatch from indexing past either.
    for (std::size_t i = 0; i < table.size() && i < kParamKeys.size(); ++i) {
        table[i].key = kParamKeys[i];
    }
    return table;
}

// Accepts only a whole non-negative decimal below count: "3" with count 10 gives 3, while "3a",
// "-1", " 3" or "" give nullopt.
std::optional<int> parseIndex(std::string_view text, std::size_t count) {
    int index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return {};
    if (index < 0 || static_cast<std::size_t>(index) >= count) return {};
    return index;
}

// For example, the OSD time field at offset 136 with width 2 fits a 210-byte record, since 138 <=
// 210.
bool fieldFits(const ParamEntry& entry, std::size_t recordSize) {
    return entry.field.offset + entry.field.widthBytes <= recordSize;
}

}  // namespace

const std::vector<ParamEntry>& ParamTable() {
    // A function-local static, built on the first call; C++ makes that initialization thread-safe.
    static const std::vector<ParamEntry> table = buildParamTable();
    return table;
}

std::optional<int> findParamEntry(std::string_view nameOrIndex) {
    // An exact name or key takes precedence over reading the text as an index.
    if (const auto byName = findParamByName(nameOrIndex)) return byName;
    return parseIndex(nameOrIndex, ParamTable().size());
}

std::optional<int> findParamByName(std::string_view keyOrName) {
    const auto& table = ParamTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].name == keyOrName || table[i].key == keyOrName) return static_cast<int>(i);
    }
    return {};
}

std::optional<int> findParamValue(const ParamEntry& entry, std::string_view textOrIndex) {
    for (std::size_t i = 0; i < entry.values.size(); ++i) {
        if (entry.values[i] == textOrIndex) return static_cast<int>(i);
    }
    return parseIndex(textOrIndex, entry.values.size());
}

std::optional<std::uint32_t> setValueFor(const ParamEntry& entry, int valueIndex) {
    if (valueIndex < 0 || static_cast<std::size_t>(valueIndex) >= entry.values.size()) return {};
    const auto index = static_cast<std::size_t>(valueIndex);
    // Empty codes mean the combo index itself is the field value, as for the codecs and switches.
    if (entry.set.codes.empty()) return static_cast<std::uint32_t>(index);
    if (index >= entry.set.codes.size()) return {};
    return entry.set.codes[index];
}

std::optional<std::string_view> queryTextFor(const ParamEntry& entry, std::uint32_t value) {
    const QueryMapping& query = entry.query;
    // The names.size() bound keeps a last beyond the names array from indexing past its end.
    if (value >= query.first && value <= query.last && value < query.names.size()) {
        return query.names[value];
    }
    if (!query.otherText.empty()) return query.otherText;
    return {};
}

std::uint32_t readParamField(const ParamEntry& entry, std::span<const std::uint8_t> record) {
    // A field that does not fit the record reads as 0.
    if (!fieldFits(entry, record.size())) return 0;
    std::uint32_t value = 0;
    // Walks from the highest byte down, so the bytes {0x34, 0x12} at the offset give 0x1234.
    for (std::size_t i = entry.field.widthBytes; i-- > 0;) {
        value = (value << 8) | record[entry.field.offset + i];
    }
    return value;
}

void writeParamField(const ParamEntry& entry, std::span<std::uint8_t> record, std::uint32_t value) {
    // A field that does not fit the record leaves every byte untouched.
    if (!fieldFits(entry, record.size())) return;
    for (std::size_t i = 0; i < entry.field.widthBytes; ++i) {
        // Writes the lowest byte first; bits above the field width are dropped, so 0x1234 in a
        // one-byte field writes 0x34.
        record[entry.field.offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

}  // namespace tandrel
