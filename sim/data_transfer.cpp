/*
 * Serves one camera's data connection, which carries a file upload. The client first presents a
 * key from a control login. It then sends file-begin, whose first four payload bytes give the
 * total length. The camera reads length-prefixed chunks up to that total and logs the file, and
 * only when the file arrived whole does it send progress messages. The faults, copied once when
 * file-begin arrives, can bend each of these steps.
 */
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "camera.h"
#include "protocol/codes.h"
#include "protocol/net/socket.h"
#include "sim_io.h"
#include "tcp_camera.h"

namespace tandrel::sim {
namespace {

// Each chunk starts with a 24-byte prefix that holds its length at offset 8 and its index at
// offset 16.
constexpr std::size_t kPrefix = 24;
constexpr std::uint32_t kMaxChunk = 9000;
constexpr std::uint32_t kTrailerSize = 64;
// File bytes are kept in the log only up to 1 MiB (1048576 bytes); past that, only the size, the
// chunk list and the checksum remain.
constexpr std::uint64_t kKeepDataUpTo = 1 << 20;

TcpFaults faultsOf(TcpCameraServer& server) {
    TcpFaults faults;
    server.withCamera([&](Camera& camera) { faults = camera.tcpFaults; });
    return faults;
}

bool checkKey(TcpCameraServer& server, int fd) {
    const auto request = readMessage(fd);
    if (!request) return false;
    // Answers 0 for a known key and 1 otherwise; on failure the connection ends.
    const bool ok = request->header.cmd == tcp::kDataKey && request->payload.size() >= 4 &&
                    server.keyIssued(readLe32(request->payload.data()));
    sendMessage(fd, tcp::kDataKey, 0, ok ? 0 : 1);
    return ok;
}

// The last 64 bytes of a transfer are the trailer when they complete the announced total
// after exactly the file bytes, repeat the last chunk index, and look like a trailer record.
bool isTrailer(const ReceivedFile& file, std::uint32_t length, std::uint32_t index,
               const std::uint8_t* bytes) {
    // Example: two data chunks with indexes 0 and 1 total 18000 bytes against an announced total
    // of 18064. They are followed by a 64-byte chunk with index 1, a NUL-terminated tag in bytes 0
    // to 15, 18000 at offset 16 and zeros after it. That last chunk is a trailer.
    if (length != kTrailerSize || file.size + kTrailerSize != file.announcedTotal) return false;
    const std::uint32_t lastIndex = file.chunks.empty() ? 0 : file.chunks.back().index;
    if (index != lastIndex) return false;
    if (readLe32(bytes + 16) != file.size) return false;
    if (std::find(bytes, bytes + 16, 0) == bytes + 16) return false;
    return std::all_of(bytes + 20, bytes + kTrailerSize, [](std::uint8_t b) { return b == 0; });
}

// Reads chunks until the announced total arrived; false when the camera gave up.
bool receiveChunks(int fd, ReceivedFile& file, const TcpFaults& faults, bool digest) {
    BufferedReader reader(fd);
    std::uint64_t received = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    while (received < file.announcedTotal) {
        const std::uint8_t* prefix = reader.take(kPrefix);
        if (prefix == nullptr) {
            file.error = "connection ended after " + std::to_string(received) + " bytes";
            return false;
        }
        const std::uint32_t length = readLe32(prefix + 8);
        const std::uint32_t index = readLe32(prefix + 16);
        // A chunk running past the announced total is refused here, so received never exceeds the
        // total and the loop ends exactly at it.
        if (length == 0 || length > kMaxChunk || received + length > file.announcedTotal) {
            file.error = "bad chunk length " + std::to_string(length);
            return false;
        }
        const std::uint8_t* data = reader.take(length);
        if (data == nullptr) {
            file.error = "chunk " + std::to_string(index) + " cut short";
            return false;
        }
        received += length;
        // The trailer test comes before the index check, because a trailer repeats the previous
        // index and would fail that check.
        if (received == file.announcedTotal && isTrailer(file, length, index, data)) {
            file.hasTrailer = true;
            file.trailerTag = fieldText(std::vector<std::uint8_t>(data, data + 16), 0, 16);
            file.trailerSize = readLe32(data + 16);
            file.trailerIndex = index;
            break;
        }
        const std::uint32_t expected = static_cast<std::uint32_t>(file.chunks.size());
        if (index != expected) {
            file.error =
                "chunk index " + std::to_string(index) + ", expected " + std::to_string(expected);
            return false;
        }
        file.chunks.push_back({length, index});
        if (digest) crc = crc32(crc, data, length);
        // The keep test uses the size after this chunk, so data stops growing once the file would
        // pass the limit. The clear after the loop then empties data for larger files, so a
        // complete file's data is either all of it or empty.
        if (file.size + length <= kKeepDataUpTo)
            file.data.insert(file.data.end(), data, data + length);
        file.size += length;
        // A threshold of 0 closes after the first chunk; a negative threshold turns the fault off.
        if (faults.closeDataAfterBytes >= 0 &&
            received >= static_cast<std::uint64_t>(faults.closeDataAfterBytes)) {
            file.error = "closed by fault after " + std::to_string(received) + " bytes";
            return false;
        }
        if (faults.chunkDelayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(faults.chunkDelayMs));
    }
    file.crc32 = static_cast<std::uint32_t>(crc);
    file.complete = true;
    if (file.size > kKeepDataUpTo) file.data.clear();
    return true;
}

void reportProgress(TcpCameraServer& server, int fd, const TcpFaults& faults) {
    if (faults.progressSilent) {
        // Holds the connection open without a word until the client closes it or the server
        // stops; the receive time-out that drops stalled clients does not apply to silence.
        std::uint8_t ignored;
        while (!server.stopping()) {
            const auto ready = net::waitReadable(fd, std::chrono::milliseconds(100));
            // Reads and discards whatever the client sends, so a closed or failed socket ends the
            // wait.
            if (ready == net::WaitResult::Error) return;
            if (ready == net::WaitResult::Ready && !readBytes(fd, &ignored, 1)) return;
        }
        return;
    }
    const auto report = [&](std::uint32_t percent) {
        if (faults.progressIntervalMs > 0 &&
            !server.pause(std::chrono::milliseconds(faults.progressIntervalMs)))
            return false;
        std::vector<std::uint8_t> payload(4);
        writeLe32(payload.data(), percent);
        return sendMessage(fd, tcp::kProgress, 0, 0, payload);
    };
    // Each percentage of progressSequence is sent after its own interval. With progressRepeatsLast
    // the final one is then sent again until a send or a pause fails.
    for (const std::uint32_t percent : faults.progressSequence)
        if (!report(percent)) return;
    // Until the client closes the connection (the send fails) or the server stops.
    if (faults.progressRepeatsLast && !faults.progressSequence.empty())
        while (report(faults.progressSequence.back())) {
        }
}

// The answer to file-begin with its extra bytes, all at once or trickled.
void answerFileBegin(TcpCameraServer& server, int fd, const TcpFaults& faults) {
    // The extra bytes are zeros. When trickling, the header announces all of them, and each byte
    // follows its own pause.
    const std::vector<std::uint8_t> extra(faults.fileBeginExtraBytes);
    if (faults.fileBeginTrickleMs <= 0) {
        sendMessage(fd, tcp::kFileBegin, 0, 0, extra);
        return;
    }
    PacketHeader header;
    header.cmd = tcp::kFileBegin;
    header.dataLen = faults.fileBeginExtraBytes;
    const auto bytes = header.encode();
    if (!sendBytes(fd, bytes.data(), bytes.size())) return;
    for (const std::uint8_t byte : extra)
        if (!server.pause(std::chrono::milliseconds(faults.fileBeginTrickleMs)) ||
            !sendBytes(fd, &byte, 1))
            return;
}

}  // namespace

void serveData(TcpCameraServer& server, int fd) {
    if (!checkKey(server, fd)) return;
    const auto begin = readMessage(fd);
    if (!begin || begin->header.cmd != tcp::kFileBegin || begin->payload.size() < 4) return;
    server.record([](TcpCameraLog& log) { ++log.fileBeginRequests; });
    const TcpFaults faults = faultsOf(server);
    // While takeBusyAnswer stays below fileBeginBusyAnswers, file-begin gets result 2 and the
    // connection ends.
    if (server.takeBusyAnswer() < faults.fileBeginBusyAnswers) {
        sendMessage(fd, tcp::kFileBegin, 0, 2);
        return;
    }
    answerFileBegin(server, fd, faults);

    ReceivedFile file;
    file.announcedTotal = readLe32(begin->payload.data());
    const bool complete = receiveChunks(fd, file, faults, server.digestFiles());
    // The file is logged even when the transfer failed, together with its error text.
    server.record([&](TcpCameraLog& log) { log.files.push_back(file); });
    if (complete) reportProgress(server, fd, faults);
}

}  // namespace tandrel::sim
