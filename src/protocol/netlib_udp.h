#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/device_record.h"
#include "protocol/netlib_result.h"

// UDP side of the device protocol client. Every operation opens its own socket on port 23452
// of the adapter (udp_socket.h), broadcasts one datagram to 255.255.255.255:23451, waits for at
// most one answer and closes the socket on every path. With the adapter "all" each operation
// goes through the adapter the caller names: the one that found the target device.
namespace tandrel {

// The JSON exchanges put a 64-byte block between the header and the JSON text: marker 0x555,
// the MAC text in 24 bytes, the text length, the checksum and 28 zero bytes.
inline constexpr std::size_t kJsonBlockSize = 64;
inline constexpr std::size_t kJsonMacWidth = 24;
// localAddress is a 16-byte text on the wire side: at most 15 characters.
inline constexpr std::size_t kLocalAddressMaxLength = 15;

// Starts the client: sets localAddress to "0.0.0.0". Returns kNetLibOk.
int NetLib_Startup();

// The chosen adapter's dotted address; read by the JSON exchanges. Thread-safe.
std::string localAddress();
void setLocalAddress(std::string_view address);

// Set-network request 0x4001; kNetLibOk when the first answer within 200 ms is 0x0852 with
// result 0, else kNetLibFailed.
int NetLib_UdpSetNetwork(std::string_view adapterAddress, const DeviceRecordBytes& record);

// What became of one set-network request: the first answer within the wait was 0x0852 with
// result 0, or 0x0852 with another result; NoAnswer covers no socket, no answer in time and an
// answer that is not a well-formed 0x0852.
enum class SetNetworkAnswer { Acknowledged, Refused, NoAnswer };
SetNetworkAnswer udpSetNetworkAnswer(std::string_view adapterAddress,
                                     const DeviceRecordBytes& record);

// Fire-and-forget command carrying a device record; kNetLibOk once sent, kNetLibFailed when
// the bind fails.
int NetLib_UdpCommand(std::string_view adapterAddress, std::uint32_t cmd,
                      const DeviceRecordBytes& record);

// JSON write 0x4014 / read 0x4015 by MAC text, bound to the adapter's address (localAddress()
// without one); the device's JSON text, or nullopt on any failure (bind, send, 2.3-s timeout,
// size or checksum mismatch).
std::optional<std::string> NetLib_UdpSetJson(std::string_view adapterAddress, std::string_view json,
                                             std::string_view mac);
std::optional<std::string> NetLib_UdpGetJson(std::string_view adapterAddress, std::string_view mac);
std::optional<std::string> NetLib_UdpSetJson(std::string_view json, std::string_view mac);
std::optional<std::string> NetLib_UdpGetJson(std::string_view mac);

// The JSON text of an answer datagram of `size` bytes: from payload offset 64 up to the first
// NUL, never longer than the text-length field nor past the datagram. nullopt when the size is
// not dataLen + 16, the JSON block is missing, or (with verifyChecksum) the text runs past the
// datagram or its checksum differs.
std::optional<std::string> jsonReplyText(const std::uint8_t* datagram, std::size_t size,
                                         bool verifyChecksum);

// Chunked checksum of the JSON exchanges (4096-byte pieces chained through zlib's crc32).
std::uint32_t jsonChecksum(std::string_view text);

}  // namespace tandrel
