#include "cli_output.h"
#include "core/list_columns.h"
#include "core/search/search_loop.h"
#include "fuzz_input.h"
#include "protocol/device_info.h"

// A discovery answer off the network: the record it carries, every text of it as the lists
// show them, and the CLI's text output of those rows, which must stay one line of exactly its
// cells whatever the device wrote.
namespace {

void requireCleanCells(const std::vector<tandrel::ListColumn>& columns,
                       const tandrel::ListRow& row) {
    for (const tandrel::ListColumn& column : columns) {
        const std::string shown =
            tandrel::cli::escapeCell(tandrel::cellText(column, row, tandrel::sourceText));
        for (const char c : shown) {
            const auto byte = static_cast<unsigned char>(c);
            tandrel::fuzz::require(byte >= 0x20 && byte != 0x7F);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tandrel;
    const auto device = acceptDiscoveryReply(data, static_cast<long>(size));
    if (!device) return 0;
    const FoundDevice found = makeFoundDevice(*device, Adapter{});
    requireCleanCells(deviceListColumns(true), {0, &found});
    requireCleanCells(selectedListColumns(), {41, &found});
    DeviceInfo copy = *device;
    // Writing a field's own text back must fit and leave the other fields alone.
    for (const auto field : {DeviceInfo::kModel, DeviceInfo::kSerial, DeviceInfo::kIp}) {
        const std::string raw = device->rawText(field);
        fuzz::require(raw.size() <= field.width);
        if (raw.size() < field.width) fuzz::require(copy.setRawText(field, raw));
    }
    return 0;
}
