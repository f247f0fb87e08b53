#include <algorithm>

#include "fuzz_input.h"
#include "protocol/netlib_udp.h"
#include "protocol/packet_header.h"

// An answer datagram of the UDP JSON exchanges, checked and cut to its text both ways (the
// write's answer with its checksum, the read's without).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tandrel;
    for (const bool verify : {true, false}) {
        const auto text = jsonReplyText(data, size, verify);
        if (!text) continue;
        fuzz::require(size >= kHeaderSize + kJsonBlockSize);
        fuzz::require(text->size() <= size - kHeaderSize - kJsonBlockSize);
        fuzz::require(std::find(text->begin(), text->end(), '\0') == text->end());
        if (verify) fuzz::require(jsonReplyText(data, size, false) == text);
    }
    return 0;
}
