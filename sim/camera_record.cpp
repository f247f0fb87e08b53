/*
 * Reads and writes the fixed-layout camera record in place. Integer fields are little-endian
 * 32-bit values at the offsets of IntField. Text fields are NUL-terminated GBK bytes in fixed
 * slots, converted to and from UTF-8 only by text() and setText().
 */
#include "camera_record.h"

#include <algorithm>
#include <cstring>

#include "protocol/text_codec.h"

namespace tandrel::sim {
namespace {

// Little-endian by hand, so the camera's side shares no byte-order helper with the tool.
std::int32_t readInt32(const std::uint8_t* in) {
    const std::uint32_t value = std::uint32_t{in[0]} | std::uint32_t{in[1]} << 8 |
                                std::uint32_t{in[2]} << 16 | std::uint32_t{in[3]} << 24;
    return static_cast<std::int32_t>(value);
}

void writeInt32(std::uint8_t* out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

}  // namespace

CameraRecord CameraRecord::fromPayload(const std::uint8_t* data, std::size_t size) {
    CameraRecord record;
    // A short payload leaves the rest of the record zero; a longer one is cut at kDeviceInfoSize.
    std::memcpy(record.m_bytes.data(), data, std::min(size, kDeviceInfoSize));
    return record;
}

std::int32_t CameraRecord::intField(IntField field) const {
    return readInt32(m_bytes.data() + static_cast<std::size_t>(field));
}

void CameraRecord::setIntField(IntField field, std::int32_t value) {
    writeInt32(m_bytes.data() + static_cast<std::size_t>(field), value);
}

std::string CameraRecord::rawText(TextSlot slot) const {
    const char* begin = reinterpret_cast<const char*>(m_bytes.data() + slot.offset);
    // The search for the NUL stops at the slot's width, so a slot with no NUL comes back whole.
    return std::string(begin, std::find(begin, begin + slot.width, '\0'));
}

std::string CameraRecord::text(TextSlot slot) const {
    return gbkToUtf8(rawText(slot));
}

bool CameraRecord::setRawText(TextSlot slot, std::string_view gbk) {
    // One byte is kept for the NUL, so kIp, 16 wide, takes at most 15 bytes.
    if (gbk.size() >= slot.width) return false;
    std::uint8_t* begin = m_bytes.data() + slot.offset;
    std::memcpy(begin, gbk.data(), gbk.size());
    begin[gbk.size()] = 0;
    return true;
}

bool CameraRecord::setText(TextSlot slot, std::string_view utf8) {
    return setRawText(slot, utf8ToGbk(utf8));
}

std::array<std::int32_t, 6> CameraRecord::clockFields() const {
    std::array<std::int32_t, 6> fields{};
    // The six values fill the version slot exactly, at offsets 148, 152 and so on up to 168,
    // ending at 172 where kModel begins.
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i] = readInt32(m_bytes.data() + kVersion.offset + 4 * i);
    return fields;
}

}  // namespace tandrel::sim
