#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/device_record.h"

namespace tandrel {

// The 472-byte device record, kept as the exact bytes discovery delivered. Text fields are
// NUL-terminated GBK inside fixed slots; a slot without NUL is taken whole. The raw accessors
// return GBK bytes, the plain ones UTF-8. Setters never write past their field and keep the
// bytes after the new terminating NUL.
class DeviceInfo {
  public:
    struct Field {
        std::size_t offset;
        std::size_t width;
    };
    static constexpr Field kGateway{16, 32};
    static constexpr Field kNetmask{48, 32};
    static constexpr Field kMac{84, 24};
    static constexpr Field kIp{108, 16};
    static constexpr Field kCloudId{124, 24};
    static constexpr Field kVersion{148, 24};
    static constexpr Field kModel{172, 24};
    static constexpr Field kSerial{196, 64};
    static constexpr Field kVersionDate{260, 212};

    DeviceInfo() : m_bytes{} {}
    explicit DeviceInfo(const DeviceRecordBytes& bytes) : m_bytes(bytes) {}
    // Zero-filled record with the first min(size, 472) bytes copied in.
    static DeviceInfo fromPayload(const std::uint8_t* data, std::size_t size);

    const DeviceRecordBytes& bytes() const { return m_bytes; }
    DeviceRecordBytes& bytes() { return m_bytes; }

    std::int32_t port() const { return readInt(0); }
    std::int32_t altServicePort() const { return readInt(4); }
    std::int32_t reserved8() const { return readInt(8); }
    std::int32_t httpPort() const { return readInt(12); }
    std::int32_t dhcp() const { return readInt(80); }
    void setPort(std::int32_t v) { writeInt(0, v); }
    void setAltServicePort(std::int32_t v) { writeInt(4, v); }
    void setHttpPort(std::int32_t v) { writeInt(12, v); }
    void setDhcp(std::int32_t v) { writeInt(80, v); }
    // The port shown in the 服务端口 column: altServicePort when nonzero, else port.
    std::int32_t servicePortShown() const {
        return altServicePort() != 0 ? altServicePort() : port();
    }

    std::string gateway() const { return text(kGateway); }
    std::string netmask() const { return text(kNetmask); }
    std::string mac() const { return text(kMac); }
    std::string ip() const { return text(kIp); }
    std::string cloudId() const { return text(kCloudId); }
    std::string version() const { return text(kVersion); }
    std::string model() const { return text(kModel); }
    std::string serial() const { return text(kSerial); }
    std::string versionDate() const { return text(kVersionDate); }

    // GBK bytes of a field up to its first NUL (the whole slot when there is none).
    std::string rawText(Field field) const;
    std::string text(Field field) const;  // UTF-8

    // Writes GBK bytes plus NUL. Returns false and changes nothing when the text and its NUL
    // do not fit the field.
    bool setRawText(Field field, std::string_view gbk);
    bool setText(Field field, std::string_view utf8);  // converts to GBK first

    std::int32_t readInt(std::size_t offset) const;
    void writeInt(std::size_t offset, std::int32_t value);

    bool operator==(const DeviceInfo&) const = default;

  private:
    DeviceRecordBytes m_bytes;
};

}  // namespace tandrel
