#include <algorithm>
#include <string>

#include "core/maintenance/config_block.h"
#include "fuzz_input.h"

// Two configuration images (a file's and a device's), cut from the input and zero-padded:
// normalised and compared part by part. The verdict is always one of the known texts, and an
// image always matches itself.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tandrel;
    ConfigBlock file{};
    ConfigBlock device{};
    const std::size_t half = size / 2;
    std::copy_n(data, std::min(half, file.size()), file.begin());
    std::copy_n(data + half, std::min(size - half, device.size()), device.begin());
    hasConfigMarker(file);
    const ConfigComparison comparison = compareConfigBlocks(file, device);
    const std::string verdict = sourceText(comparison.text);
    fuzz::require(comparison.consistent == (verdict == "一致"));
    bool known = verdict == "一致" || verdict == "不匹配";
    for (const ConfigPart& part : configParts())
        if (part.label) known = known || verdict == std::string("不匹配") + part.label;
    fuzz::require(known);
    fuzz::require(compareConfigBlocks(file, file).consistent);
    return 0;
}
