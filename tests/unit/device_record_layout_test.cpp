#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "camera_record.h"
#include "protocol/device_info.h"

// Pins every field of the 472-byte device record on both sides of the wire: the tool's
// DeviceInfo and the simulator's CameraRecord. Offsets and widths below are written out by
// hand from the record layout; neither side's own table is consulted, so a wrong offset on
// either side fails here instead of being made the same way twice.
using namespace tandrel;
using sim::CameraRecord;

namespace {

enum class Text { Gateway, Netmask, Mac, Ip, CloudId, Version, Model, Serial, VersionDate };
enum class Int { Port, AltServicePort, Reserved, HttpPort, Dhcp };

struct TextSlotCase {
    const char* name;
    Text field;
    std::size_t offset;
    std::size_t width;
    friend void PrintTo(const TextSlotCase& c, std::ostream* os) { *os << c.name; }
};

struct IntCase {
    const char* name;
    Int field;
    std::size_t offset;
    // Each byte of the golden value is its own offset in the record plus one, so a read from a
    // shifted place or in the wrong byte order gives another number.
    std::int32_t golden;
    friend void PrintTo(const IntCase& c, std::ostream* os) { *os << c.name; }
};

constexpr IntCase kIntFields[] = {
    {"port", Int::Port, 0, 0x04030201},
    {"altServicePort", Int::AltServicePort, 4, 0x08070605},
    {"reserved8", Int::Reserved, 8, 0x0C0B0A09},
    {"httpPort", Int::HttpPort, 12, 0x100F0E0D},
    {"dhcp", Int::Dhcp, 80, 0x54535251},
};
// The fields the tool writes into a record it sends; reserved8 is only ever carried back.
constexpr IntCase kWrittenIntFields[] = {kIntFields[0], kIntFields[1], kIntFields[3],
                                         kIntFields[4]};

constexpr TextSlotCase kTextSlots[] = {
    {"gateway", Text::Gateway, 16, 32},
    {"netmask", Text::Netmask, 48, 32},
    {"mac", Text::Mac, 84, 24},
    {"ip", Text::Ip, 108, 16},
    {"cloudId", Text::CloudId, 124, 24},
    {"version", Text::Version, 148, 24},
    {"model", Text::Model, 172, 24},
    {"serial", Text::Serial, 196, 64},
    {"versionDate", Text::VersionDate, 260, 212},
};

// `length` characters that differ from slot to slot and along the slot, so a text read from a
// shifted offset never matches.
std::string slotText(const TextSlotCase& slot, std::size_t length) {
    static constexpr std::string_view kAlphabet =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
        text += kAlphabet[(slot.offset + 7 * i) % kAlphabet.size()];
    return text;
}

// The golden record, byte by byte: every integer field with its numbered bytes, every text
// slot filled to its longest text (width - 1 characters) and its NUL.
DeviceRecordBytes goldenRecord() {
    DeviceRecordBytes bytes{};
    for (const IntCase& field : kIntFields)
        for (std::size_t i = 0; i < 4; ++i)
            bytes[field.offset + i] = static_cast<std::uint8_t>(field.offset + i + 1);
    for (const TextSlotCase& slot : kTextSlots) {
        const std::string text = slotText(slot, slot.width - 1);
        std::copy(text.begin(), text.end(), bytes.begin() + static_cast<long>(slot.offset));
        bytes[slot.offset + slot.width - 1] = 0;
    }
    return bytes;
}

// The same record with no NUL in any slot: each text is then its whole slot.
DeviceRecordBytes fullSlotRecord() {
    DeviceRecordBytes bytes = goldenRecord();
    for (const TextSlotCase& slot : kTextSlots) {
        const std::string text = slotText(slot, slot.width);
        std::copy(text.begin(), text.end(), bytes.begin() + static_cast<long>(slot.offset));
    }
    return bytes;
}

// One side of the wire: how it reads and writes each field of a record held as bytes.
struct Side {
    const char* name;
    std::string (*readText)(const DeviceRecordBytes&, Text);
    bool (*writeText)(DeviceRecordBytes&, Text, std::string_view);
    std::int32_t (*readInt)(const DeviceRecordBytes&, Int);
    void (*writeInt)(DeviceRecordBytes&, Int, std::int32_t);
    friend void PrintTo(const Side& side, std::ostream* os) { *os << side.name; }
};

DeviceInfo::Field toolSlot(Text field) {
    switch (field) {
        case Text::Gateway:
            return DeviceInfo::kGateway;
        case Text::Netmask:
            return DeviceInfo::kNetmask;
        case Text::Mac:
            return DeviceInfo::kMac;
        case Text::Ip:
            return DeviceInfo::kIp;
        case Text::CloudId:
            return DeviceInfo::kCloudId;
        case Text::Version:
            return DeviceInfo::kVersion;
        case Text::Model:
            return DeviceInfo::kModel;
        case Text::Serial:
            return DeviceInfo::kSerial;
        case Text::VersionDate:
            return DeviceInfo::kVersionDate;
    }
    return {};
}

// The tool reads through its named accessors, as the columns and the sessions do.
std::string toolReadText(const DeviceRecordBytes& bytes, Text field) {
    const DeviceInfo info(bytes);
    switch (field) {
        case Text::Gateway:
            return info.gateway();
        case Text::Netmask:
            return info.netmask();
        case Text::Mac:
            return info.mac();
        case Text::Ip:
            return info.ip();
        case Text::CloudId:
            return info.cloudId();
        case Text::Version:
            return info.version();
        case Text::Model:
            return info.model();
        case Text::Serial:
            return info.serial();
        case Text::VersionDate:
            return info.versionDate();
    }
    return {};
}

bool toolWriteText(DeviceRecordBytes& bytes, Text field, std::string_view text) {
    DeviceInfo info(bytes);
    const bool written = info.setRawText(toolSlot(field), text);
    bytes = info.bytes();
    return written;
}

std::int32_t toolReadInt(const DeviceRecordBytes& bytes, Int field) {
    const DeviceInfo info(bytes);
    switch (field) {
        case Int::Port:
            return info.port();
        case Int::AltServicePort:
            return info.altServicePort();
        case Int::Reserved:
            return info.reserved8();
        case Int::HttpPort:
            return info.httpPort();
        case Int::Dhcp:
            return info.dhcp();
    }
    return 0;
}

void toolWriteInt(DeviceRecordBytes& bytes, Int field, std::int32_t value) {
    DeviceInfo info(bytes);
    switch (field) {
        case Int::Port:
            info.setPort(value);
            break;
        case Int::AltServicePort:
            info.setAltServicePort(value);
            break;
        case Int::HttpPort:
            info.setHttpPort(value);
            break;
        case Int::Dhcp:
            info.setDhcp(value);
            break;
        case Int::Reserved:
            ADD_FAILURE() << "the tool never writes reserved8";
            return;
    }
    bytes = info.bytes();
}

CameraRecord::TextSlot simSlot(Text field) {
    switch (field) {
        case Text::Gateway:
            return CameraRecord::kGateway;
        case Text::Netmask:
            return CameraRecord::kNetmask;
        case Text::Mac:
            return CameraRecord::kMac;
        case Text::Ip:
            return CameraRecord::kIp;
        case Text::CloudId:
            return CameraRecord::kCloudId;
        case Text::Version:
            return CameraRecord::kVersion;
        case Text::Model:
            return CameraRecord::kModel;
        case Text::Serial:
            return CameraRecord::kSerial;
        case Text::VersionDate:
            return CameraRecord::kVersionDate;
    }
    return {};
}

CameraRecord::IntField simInt(Int field) {
    switch (field) {
        case Int::Port:
            return CameraRecord::IntField::Port;
        case Int::AltServicePort:
            return CameraRecord::IntField::AltServicePort;
        case Int::Reserved:
            return CameraRecord::IntField::Reserved;
        case Int::HttpPort:
            return CameraRecord::IntField::HttpPort;
        case Int::Dhcp:
            return CameraRecord::IntField::Dhcp;
    }
    return {};
}

std::string simReadText(const DeviceRecordBytes& bytes, Text field) {
    return CameraRecord(bytes).rawText(simSlot(field));
}

bool simWriteText(DeviceRecordBytes& bytes, Text field, std::string_view text) {
    CameraRecord record(bytes);
    const bool written = record.setRawText(simSlot(field), text);
    bytes = record.bytes();
    return written;
}

std::int32_t simReadInt(const DeviceRecordBytes& bytes, Int field) {
    return CameraRecord(bytes).intField(simInt(field));
}

void simWriteInt(DeviceRecordBytes& bytes, Int field, std::int32_t value) {
    CameraRecord record(bytes);
    record.setIntField(simInt(field), value);
    bytes = record.bytes();
}

const Side kTool{"tool", toolReadText, toolWriteText, toolReadInt, toolWriteInt};
const Side kSimulator{"simulator", simReadText, simWriteText, simReadInt, simWriteInt};

// Every byte outside [offset, offset + width) equals the golden record's.
void expectOnlySlotChanged(const DeviceRecordBytes& bytes, std::size_t offset, std::size_t width) {
    const DeviceRecordBytes golden = goldenRecord();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i < offset || i >= offset + width) {
            ASSERT_EQ(bytes[i], golden[i]) << "byte " << i;
        }
    }
}

class TextSlotLayout : public ::testing::TestWithParam<std::tuple<Side, TextSlotCase>> {
  protected:
    const Side& side() const { return std::get<0>(GetParam()); }
    const TextSlotCase& slot() const { return std::get<1>(GetParam()); }
};

class IntFieldLayout : public ::testing::TestWithParam<std::tuple<Side, IntCase>> {
  protected:
    const Side& side() const { return std::get<0>(GetParam()); }
    const IntCase& field() const { return std::get<1>(GetParam()); }
};

class WrittenIntFieldLayout : public IntFieldLayout {};

}  // namespace

// The hand-written table itself: the fields tile the 472 bytes without gap or overlap.
TEST(DeviceRecordLayout, FieldsTileTheWholeRecord) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (const IntCase& field : kIntFields) spans.emplace_back(field.offset, 4);
    for (const TextSlotCase& slot : kTextSlots) spans.emplace_back(slot.offset, slot.width);
    std::sort(spans.begin(), spans.end());
    std::size_t next = 0;
    for (const auto& [offset, width] : spans) {
        EXPECT_EQ(offset, next);
        next = offset + width;
    }
    EXPECT_EQ(next, kDeviceInfoSize);
}

TEST_P(TextSlotLayout, ReadsTheTextOfItsSlot) {
    EXPECT_EQ(side().readText(goldenRecord(), slot().field), slotText(slot(), slot().width - 1));
    // Without a NUL the text is the whole slot, not a byte of the next field more.
    EXPECT_EQ(side().readText(fullSlotRecord(), slot().field), slotText(slot(), slot().width));
}

TEST_P(TextSlotLayout, WritesInsideItsSlotOnly) {
    DeviceRecordBytes bytes = goldenRecord();
    ASSERT_TRUE(side().writeText(bytes, slot().field, "x"));
    EXPECT_EQ(bytes[slot().offset], 'x');
    EXPECT_EQ(bytes[slot().offset + 1], 0);
    // The bytes after the new NUL keep what the record held.
    EXPECT_EQ(bytes[slot().offset + 2], goldenRecord()[slot().offset + 2]);
    expectOnlySlotChanged(bytes, slot().offset, 2);

    const std::string longest(slot().width - 1, 'Z');
    bytes = goldenRecord();
    ASSERT_TRUE(side().writeText(bytes, slot().field, longest));
    for (std::size_t i = 0; i + 1 < slot().width; ++i)
        ASSERT_EQ(bytes[slot().offset + i], 'Z') << i;
    EXPECT_EQ(bytes[slot().offset + slot().width - 1], 0);
    expectOnlySlotChanged(bytes, slot().offset, slot().width);

    bytes = goldenRecord();
    EXPECT_FALSE(side().writeText(bytes, slot().field, std::string(slot().width, 'Z')));
    EXPECT_EQ(bytes, goldenRecord());
}

TEST_P(IntFieldLayout, ReadsLittleEndianAtItsOffset) {
    EXPECT_EQ(side().readInt(goldenRecord(), field().field), field().golden);
}

TEST_P(WrittenIntFieldLayout, WritesItsFourBytesOnly) {
    DeviceRecordBytes bytes = goldenRecord();
    side().writeInt(bytes, field().field, 0x7A6B5C4D);
    const std::uint8_t expected[] = {0x4D, 0x5C, 0x6B, 0x7A};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(bytes[field().offset + i], expected[i]) << i;
    expectOnlySlotChanged(bytes, field().offset, 4);
}

// The simulator builds its records with its own setters; from the golden field values they
// must give the golden bytes, which the tool then reads back field by field.
TEST(DeviceRecordLayout, SimulatorWriterProducesTheGoldenRecord) {
    CameraRecord record;
    for (const IntCase& field : kIntFields) record.setIntField(simInt(field.field), field.golden);
    for (const TextSlotCase& slot : kTextSlots)
        ASSERT_TRUE(record.setRawText(simSlot(slot.field), slotText(slot, slot.width - 1)));
    EXPECT_EQ(record.bytes(), goldenRecord());

    const DeviceInfo tool = record;
    for (const IntCase& field : kIntFields)
        EXPECT_EQ(toolReadInt(tool.bytes(), field.field), field.golden) << field.name;
    for (const TextSlotCase& slot : kTextSlots)
        EXPECT_EQ(toolReadText(tool.bytes(), slot.field), slotText(slot, slot.width - 1))
            << slot.name;
}

// The time-sync command puts six integers where the version text lives.
TEST(DeviceRecordLayout, ClockFieldsSitInTheVersionSlot) {
    DeviceRecordBytes bytes{};
    const std::int32_t clock[] = {2024, 6, 11, 23, 59, -1};
    for (std::size_t i = 0; i < 6; ++i) {
        const auto value = static_cast<std::uint32_t>(clock[i]);
        for (std::size_t b = 0; b < 4; ++b)
            bytes[148 + 4 * i + b] = static_cast<std::uint8_t>(value >> (8 * b));
    }
    const auto fields = CameraRecord(bytes).clockFields();
    EXPECT_EQ(std::vector<std::int32_t>(fields.begin(), fields.end()),
              std::vector<std::int32_t>(std::begin(clock), std::end(clock)));
}

INSTANTIATE_TEST_SUITE_P(BothSides, TextSlotLayout,
                         ::testing::Combine(::testing::Values(kTool, kSimulator),
                                            ::testing::ValuesIn(kTextSlots)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(BothSides, IntFieldLayout,
                         ::testing::Combine(::testing::Values(kTool, kSimulator),
                                            ::testing::ValuesIn(kIntFields)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(BothSides, WrittenIntFieldLayout,
                         ::testing::Combine(::testing::Values(kTool, kSimulator),
                                            ::testing::ValuesIn(kWrittenIntFields)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });
