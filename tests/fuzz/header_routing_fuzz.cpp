/*
 * Decodes a header from the first bytes of the input and requires that encoding it gives those
 * same bytes back. It then routes the header's command pair to a reply slot, with the next byte
 * marking which slots are waiting. The rest becomes a message payload that is read into a fixed
 * record and through the 32-bit accessor.
 */
#include <cstring>

#include "fuzz_input.h"
#include "protocol/message.h"
#include "protocol/packet_header.h"
#include "protocol/param_types.h"
#include "protocol/slot_routing.h"

// A message header off the network: decoding, routing to a reply slot, and the payload
// accessors a request uses on what it took.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tandrel;
    if (size < kHeaderSize) return 0;
    const PacketHeader header = PacketHeader::decode(data);
    fuzz::require(header.encode() == [&] {
        std::array<std::uint8_t, kHeaderSize> bytes{};
        std::memcpy(bytes.data(), data, kHeaderSize);
        return bytes;
    }());

    fuzz::Input input(data + kHeaderSize, size - kHeaderSize);
    const std::uint8_t waitingBits = input.byte();
    // Slot s counts as waiting when bit s % 8 of that byte is set, so with 0x05 every slot whose
    // number leaves 0 or 2 modulo 8 is waiting.
    const int slot = routeToSlot(header.cmd, header.subCmd,
                                 [&](int s) { return ((waitingBits >> (s % 8)) & 1) != 0; });
    fuzz::require(slot == kNoSlot || (slot >= 0 && slot < 128));
    if (const auto param = findParamType(header.subCmd))
        fuzz::require(param->slot >= 0 && param->slot < 128);

    Message message;
    message.header = header;
    const auto payload = input.rest();
    message.payload.assign(payload.begin(), payload.end());
    std::uint8_t record[448];
    message.copyPayload(record, sizeof record);
    message.payloadU32(header.dataLen % 1024);
    return 0;
}
