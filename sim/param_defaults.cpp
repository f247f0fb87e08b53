/*
 * Builds the parameter records a new camera starts with, as a fresh map keyed by parameter type on
 * each call. Each record is a zero-filled byte block of fixed size, with a few 16- or 32-bit
 * little-endian fields or a board-id text written at set offsets.
 */
#include "param_defaults.h"

#include <cstring>

#include "protocol/codes.h"
#include "protocol/packet_header.h"

namespace tandrel::sim {
namespace {

// All bytes start at zero, so every field not written below reads as zero.
std::vector<std::uint8_t> record(std::size_t size) {
    return std::vector<std::uint8_t>(size, 0);
}

// Copies the characters without their NUL; the zero fill from record() ends the text inside its
// field.
void putText(std::vector<std::uint8_t>& bytes, std::size_t offset, const char* text) {
    std::memcpy(bytes.data() + offset, text, std::strlen(text));
}

}  // namespace

std::map<std::uint32_t, std::vector<std::uint8_t>> defaultParamRecords() {
    std::map<std::uint32_t, std::vector<std::uint8_t>> records;

    auto video = record(144);
    video[9] = 1;  // PAL
    records[param::kVideoStandard] = video;

    auto network = record(202);
    network[200] = 0;  // 100M
    records[param::kNetwork] = network;

    auto image = record(24);
    writeLe16(image.data() + 18, 0);  // mirror off
    writeLe16(image.data() + 20, 0);  // flip off
    records[param::kImage] = image;

    auto mainStream = record(16);
    writeLe16(mainStream.data(), 0);      // H264
    writeLe16(mainStream.data() + 4, 8);  // 1080P
    records[param::kMainStream] = mainStream;

    auto subStream = record(18);
    writeLe16(subStream.data() + 2, 0);   // H264
    writeLe16(subStream.data() + 6, 29);  // D1(704*576)
    records[param::kSubStream] = subStream;

    auto osd = record(210);
    writeLe16(osd.data(), 1);        // text shown
    writeLe16(osd.data() + 136, 1);  // time shown
    records[param::kOsd] = osd;

    auto config = record(kConfigImageSize);
    putText(config, kBoardIdOffsetInConfig, kDefaultBoardId);
    // The last four bytes hold the image's own size as a little-endian 32-bit value, the size
    // marker mentioned in the header.
    writeLe32(config.data() + kConfigImageSize - 4, kConfigImageSize);
    records[param::kConfigImage] = config;

    auto description = record(kDeviceDescriptionSize);
    // The same board id as the configuration image, so the two records agree.
    putText(description, kBoardIdOffsetInDescription, kDefaultBoardId);
    records[param::kDeviceDescription] = description;
    return records;
}

}  // namespace tandrel::sim
