#include "core/params/default_params_compare.h"
#include "fuzz_input.h"

// A default-parameter file and a device's JSON answer, split at the first NUL: parsed and
// compared. A text always holds its own values.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tandrel;
    fuzz::Input input(data, size);
    const std::string_view fileText = input.until('\0');
    const std::string_view deviceText = input.rest();
    std::string message;
    const bool same = CompareDefaults(fileText, deviceText, message);
    if (same) fuzz::require(message.empty());
    std::string selfMessage;
    if (CompareDefaults(fileText, fileText, selfMessage)) fuzz::require(selfMessage.empty());
    return 0;
}
