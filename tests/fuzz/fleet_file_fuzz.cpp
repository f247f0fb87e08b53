#include <string>
#include <vector>

#include "fleet_file.h"
#include "fuzz_input.h"

// The simulator's fleet file: parsed into cameras or refused with a message.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tandrel;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<sim::Camera> cameras;
    std::string error;
    if (!sim::parseFleetText(text, cameras, error))
        fuzz::require(!error.empty() && cameras.empty());
    return 0;
}
