/*
 * Reads and writes DeviceInfo's fields directly in its fixed byte array. Text goes through
 * NUL-bounded slots with GBK conversion; integers are little-endian 32-bit words at fixed offsets.
 */
#include "protocol/device_info.h"

#include <algorithm>
#include <cstring>

#include "protocol/packet_header.h"
#include "protocol/text_codec.h"

namespace tandrel {

DeviceInfo DeviceInfo::fromPayload(const std::uint8_t* data, std::size_t size) {
    DeviceInfo info;
    // Shorter payloads leave the tail zero; longer ones are cut at 472 bytes.
    std::memcpy(info.m_bytes.data(), data, std::min(size, kDeviceInfoSize));
    return info;
}

std::string DeviceInfo::rawText(Field field) const {
    const char* begin = reinterpret_cast<const char*>(m_bytes.data() + field.offset);
    // With no NUL in the slot, the whole width is taken, for example all 16 bytes of kIp.
    const char* end = std::find(begin, begin + field.width, '\0');
    return std::string(begin, end);
}

std::string DeviceInfo::text(Field field) const {
    return gbkToUtf8(rawText(field));
}

bool DeviceInfo::setRawText(Field field, std::string_view gbk) {
    // The NUL must fit as well, so kIp, which is 16 bytes wide, holds at most 15 text bytes.
    if (gbk.size() + 1 > field.width) return false;
    std::uint8_t* slot = m_bytes.data() + field.offset;
    std::memcpy(slot, gbk.data(), gbk.size());
    // Only the new NUL is written; any older bytes after it stay as they were.
    slot[gbk.size()] = 0;
    return true;
}

bool DeviceInfo::setText(Field field, std::string_view utf8) {
    return setRawText(field, utf8ToGbk(utf8));
}

std::int32_t DeviceInfo::readInt(std::size_t offset) const {
    return static_cast<std::int32_t>(readLe32(m_bytes.data() + offset));
}

void DeviceInfo::writeInt(std::size_t offset, std::int32_t value) {
    writeLe32(m_bytes.data() + offset, static_cast<std::uint32_t>(value));
}

}  // namespace tandrel
