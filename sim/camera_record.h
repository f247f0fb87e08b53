#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/device_info.h"
#include "protocol/device_record.h"

namespace tandrel::sim {

// The 472-byte record a simulated camera announces, and the record a UDP command carries to
// it. The field offsets are written here from the wire layout on their own, not taken from the
// tool's DeviceInfo, so a wrong offset on either side makes the two disagree in every test that
// compares what the tool decoded with what the camera holds.
class CameraRecord {
  public:
    // A NUL-terminated text in a fixed slot; a slot without NUL is taken whole.
    struct TextSlot {
        std::size_t offset;
        std::size_t width;
    };
    static constexpr TextSlot kGateway{16, 32};
    static constexpr TextSlot kNetmask{48, 32};
    static constexpr TextSlot kMac{84, 24};
    static constexpr TextSlot kIp{108, 16};
    static constexpr TextSlot kCloudId{124, 24};
    static constexpr TextSlot kVersion{148, 24};
    static constexpr TextSlot kModel{172, 24};
    static constexpr TextSlot kSerial{196, 64};
    static constexpr TextSlot kVersionDate{260, 212};

    // The little-endian 32-bit fields, by their offset.
    enum class IntField : std::size_t {
        Port = 0,
        AltServicePort = 4,
        Reserved = 8,
        HttpPort = 12,
        Dhcp = 80,
    };

    CameraRecord() : m_bytes{} {}
    explicit CameraRecord(const DeviceRecordBytes& bytes) : m_bytes(bytes) {}
    // A received payload: zero-filled, with the first min(size, 472) bytes copied in.
    static CameraRecord fromPayload(const std::uint8_t* data, std::size_t size);

    const DeviceRecordBytes& bytes() const { return m_bytes; }
    DeviceRecordBytes& bytes() { return m_bytes; }

    std::int32_t intField(IntField field) const;
    void setIntField(IntField field, std::int32_t value);

    std::int32_t port() const { return intField(IntField::Port); }
    std::int32_t altServicePort() const { return intField(IntField::AltServicePort); }
    std::int32_t httpPort() const { return intField(IntField::HttpPort); }
    std::int32_t dhcp() const { return intField(IntField::Dhcp); }
    void setPort(std::int32_t value) { setIntField(IntField::Port, value); }
    void setAltServicePort(std::int32_t value) { setIntField(IntField::AltServicePort, value); }
    void setHttpPort(std::int32_t value) { setIntField(IntField::HttpPort, value); }
    void setDhcp(std::int32_t value) { setIntField(IntField::Dhcp, value); }

    // GBK bytes of a slot up to its first NUL; the UTF-8 forms convert at the edge.
    std::string rawText(TextSlot slot) const;
    std::string text(TextSlot slot) const;
    // Writes the bytes and a NUL, keeping the slot's bytes after it. False, and nothing
    // written, when they do not fit the slot with the NUL.
    bool setRawText(TextSlot slot, std::string_view gbk);
    bool setText(TextSlot slot, std::string_view utf8);

    std::string gateway() const { return text(kGateway); }
    std::string netmask() const { return text(kNetmask); }
    std::string mac() const { return text(kMac); }
    std::string ip() const { return text(kIp); }
    std::string cloudId() const { return text(kCloudId); }
    std::string version() const { return text(kVersion); }
    std::string model() const { return text(kModel); }
    std::string serial() const { return text(kSerial); }
    std::string versionDate() const { return text(kVersionDate); }

    // The time-sync command carries year, month, day, hour, minute and second as six 32-bit
    // integers in the version slot.
    std::array<std::int32_t, 6> clockFields() const;

    // The tool's view of the same bytes, so tests compare what the tool decoded with what the
    // camera holds. The simulator itself never reads or writes a record through it.
    operator DeviceInfo() const { return DeviceInfo(m_bytes); }

    bool operator==(const CameraRecord&) const = default;

  private:
    DeviceRecordBytes m_bytes;
};

}  // namespace tandrel::sim
