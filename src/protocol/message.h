#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "protocol/packet_header.h"

namespace tandrel {

// One message from the control connection: its header and exactly the payload bytes that
// arrived. Readers that want a fixed-size record get zeros past the payload.
struct Message {
    PacketHeader header;
    std::vector<std::uint8_t> payload;

    // Copies the first `size` bytes of the payload into `out`, zero-filling what the payload
    // does not cover.
    void copyPayload(void* out, std::size_t size) const;
    // Little-endian u32 at `offset` of the payload; bytes past the payload read as zero.
    std::uint32_t payloadU32(std::size_t offset) const;
};

}  // namespace tandrel
