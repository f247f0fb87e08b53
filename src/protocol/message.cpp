/*
 * Reads fixed-size values from a Message payload, treating every byte past its end as zero.
 */
#include "protocol/message.h"

#include <algorithm>
#include <cstring>

namespace tandrel {

void Message::copyPayload(void* out, std::size_t size) const {
    auto* bytes = static_cast<std::uint8_t*>(out);
    const std::size_t n = std::min(size, payload.size());
    if (n > 0) std::memcpy(bytes, payload.data(), n);
    if (size > n) std::memset(bytes + n, 0, size - n);
}

std::uint32_t Message::payloadU32(std::size_t offset) const {
    // Payload {0x01, 0x02} at offset 0 gives 0x00000201.
    std::uint8_t bytes[4] = {};
    for (std::size_t i = 0; i < 4; ++i)
        if (offset + i < payload.size()) bytes[i] = payload[offset + i];
    return readLe32(bytes);
}

}  // namespace tandrel
