#include <zlib.h>

#include <algorithm>

#include "protocol/netlib_udp.h"

namespace tandrel {

// The text is cut into 4096-byte pieces; each piece starts its register from the previous
// piece's final (inverted) value. zlib's crc32() inverts its argument on entry, so passing
// the complement of the previous result reproduces that chaining. The first register is
// 0xFFFFFFFF, i.e. an argument of 0; an empty text is one empty piece and gives 0.
std::uint32_t jsonChecksum(std::string_view text) {
    constexpr std::size_t kPiece = 4096;
    std::uint32_t value = 0xFFFFFFFFu;
    std::size_t offset = 0;
    do {
        const std::size_t length = std::min(kPiece, text.size() - offset);
        const auto* data = reinterpret_cast<const Bytef*>(text.data() + offset);
        value = static_cast<std::uint32_t>(
            ::crc32(static_cast<uLong>(~value), data, static_cast<uInt>(length)));
        offset += length;
    } while (offset < text.size());
    return value;
}

}  // namespace tandrel
