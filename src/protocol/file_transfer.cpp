#include <netinet/tcp.h>
#include <sys/stat.h>
#include <sys/uio.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "protocol/codes.h"
#include "protocol/net/calls.h"
#include "protocol/netlib_tcp.h"
#include "protocol/packet_header.h"
#include "protocol/progress_timing.h"
#include "protocol/regular_file.h"
#include "protocol/send_receive.h"
#include "protocol/session_state.h"
#include "protocol/waits.h"

namespace tandrel {
namespace {

constexpr std::size_t kChunkPrefix = 24;
constexpr std::size_t kChunkData = 9000;
constexpr std::size_t kChunksPerSend = 28;  // about 250 KB per read and send
constexpr std::size_t kTrailerRecord = 64;
constexpr std::size_t kTagField = 16;
constexpr std::size_t kProgressMessage = 20;

// Keeps a data connection on the session's list for as long as it is open.
class DataConnection {
  public:
    DataConnection(SessionState& session, net::Socket socket)
        : m_session(session), m_socket(std::move(socket)) {
        m_session.addDataConnection(m_socket.fd());
    }
    ~DataConnection() { m_session.removeDataConnection(m_socket.fd()); }
    DataConnection(const DataConnection&) = delete;
    DataConnection& operator=(const DataConnection&) = delete;
    int fd() const { return m_socket.fd(); }

  private:
    SessionState& m_session;
    net::Socket m_socket;
};

// The data connection has no time-outs of its own on the device side; ours bound every
// connect, send and receive so a stalled device cannot hold the caller forever. The send
// time-out bounds the blocking connect.
net::Socket connectData(const SessionState& session) {
    const auto address = net::parseIpv4(session.hostAddress);
    if (!address) return {};
    net::Socket socket = net::Socket::tcp();
    if (!socket) return {};
    const timeval timeout{10, 0};
    net::setOption(socket.fd(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    net::setOption(socket.fd(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    // Writes are large already; the short ones (file-begin, trailer) must not wait for the
    // peer's delayed ACK.
    const int one = 1;
    net::setOption(socket.fd(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const auto port = static_cast<std::uint16_t>(session.port + 1);
    if (!bindLocal(socket.fd(), session.local)) return {};
    if (net::connectTo(socket.fd(), net::makeAddress(*address, port)) != 0) return {};
    return socket;
}

// The answer to a request on the data connection: its header within one bound.
std::optional<PacketHeader> receiveAnswer(int fd, Deadline deadline) {
    std::uint8_t bytes[kHeaderSize];
    if (ReceiveAll(fd, bytes, sizeof bytes, deadline) != static_cast<long>(kHeaderSize))
        return std::nullopt;
    return PacketHeader::decode(bytes);
}

bool presentKey(int fd, std::uint32_t key, std::chrono::milliseconds limit) {
    std::uint8_t payload[4];
    writeLe32(payload, key);
    if (SendRequest(fd, tcp::kDataKey, 0, payload, sizeof payload) != 0) return false;
    const auto reply = receiveAnswer(fd, deadlineIn(limit));
    return reply && reply->result == 0;
}

// Announces the total; kNetLibOk to go on, kSendFileRetryLater when the device asks to try
// later, kNetLibFailed otherwise.
int beginFile(int fd, std::uint32_t total, std::chrono::milliseconds limit) {
    std::uint8_t request[kHeaderSize + 4] = {};
    PacketHeader header;
    header.cmd = tcp::kFileBegin;
    header.dataLen = 4;
    header.encodeTo(request);
    writeLe32(request + kHeaderSize, total);
    if (SendAll(fd, request, sizeof request, deadlineIn(wait::kSendLimit)) !=
        static_cast<long>(sizeof request))
        return kNetLibFailed;
    // The answer and the bytes that may follow it arrive within one bound together.
    const Deadline deadline = deadlineIn(limit);
    const auto reply = receiveAnswer(fd, deadline);
    if (!reply) return kNetLibFailed;
    if (reply->result == kSendFileRetryLater) return kSendFileRetryLater;
    if (reply->result != 0 || reply->dataLen > kMaxPayload) return kNetLibFailed;
    if (reply->dataLen > 0) {
        std::vector<std::uint8_t> ignored(reply->dataLen);
        if (ReceiveAll(fd, ignored.data(), ignored.size(), deadline) !=
            static_cast<long>(reply->dataLen))
            return kNetLibFailed;
    }
    return kNetLibOk;
}

void writePrefix(std::uint8_t* prefix, std::uint32_t length, std::uint32_t index) {
    std::memset(prefix, 0, kChunkPrefix);
    writeLe32(prefix + 8, length);
    writeLe32(prefix + 16, index);
}

// Sends every byte the vectors describe before the deadline, resuming after partial sends.
bool sendVectors(int fd, std::vector<iovec>& vectors, Deadline deadline) {
    msghdr message{};
    message.msg_iov = vectors.data();
    message.msg_iovlen = vectors.size();
    while (message.msg_iovlen > 0) {
        const auto timeLeft = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (timeLeft.count() <= 0 || net::waitWritable(fd, timeLeft) != net::WaitResult::Ready)
            return false;
        const ssize_t sent = net::sendVectors(fd, message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (sent <= 0) return false;
        auto left = static_cast<std::size_t>(sent);
        while (message.msg_iovlen > 0 && left >= message.msg_iov->iov_len) {
            left -= message.msg_iov->iov_len;
            ++message.msg_iov;
            --message.msg_iovlen;
        }
        if (left > 0) {
            message.msg_iov->iov_base =
                static_cast<std::uint8_t*>(message.msg_iov->iov_base) + left;
            message.msg_iov->iov_len -= left;
        }
    }
    return true;
}

// Sends the file in chunks of at most 9000 bytes, then the trailer when there is a tag.
// Several chunks are read at once and go out in one gathered send, prefixes and file bytes
// side by side without copying; the chunks are the same as when each is read on its own, and
// the send has the bound of each of its chunks added up. A read error ends the transfer as a
// failure rather than sending what was not read.
bool sendChunks(int fd, std::FILE* file, const std::optional<std::string>& tag,
                std::uint32_t fileSize, const ClientHandle::SentCallback& onSent) {
    std::vector<std::uint8_t> block(kChunksPerSend * kChunkData);
    std::vector<std::uint8_t> prefixes(kChunksPerSend * kChunkPrefix);
    std::vector<iovec> vectors;
    vectors.reserve(2 * kChunksPerSend);
    std::uint32_t index = 0;
    std::uint64_t sent = 0;
    for (;;) {
        const std::size_t n = std::fread(block.data(), 1, block.size(), file);
        if (std::ferror(file)) return false;
        if (n == 0) break;
        vectors.clear();
        int chunks = 0;
        for (std::size_t offset = 0, i = 0; offset < n; offset += kChunkData, ++i, ++chunks) {
            const std::size_t length = std::min(kChunkData, n - offset);
            std::uint8_t* prefix = prefixes.data() + i * kChunkPrefix;
            writePrefix(prefix, static_cast<std::uint32_t>(length), index++);
            vectors.push_back({prefix, kChunkPrefix});
            vectors.push_back({block.data() + offset, length});
        }
        if (!sendVectors(fd, vectors, deadlineIn(chunks * wait::kChunkLimit))) return false;
        sent += n;
        if (onSent) onSent(sent, fileSize);
    }
    if (!tag) return true;
    std::array<std::uint8_t, kChunkPrefix + kTrailerRecord> trailer{};
    writePrefix(trailer.data(), kTrailerRecord, index > 0 ? index - 1 : 0);
    std::uint8_t* record = trailer.data() + kChunkPrefix;
    std::memcpy(record, tag->data(), std::min(tag->size(), kTagField - 1));
    writeLe32(record + 16, fileSize);
    return SendAll(fd, trailer.data(), trailer.size(), deadlineIn(wait::kChunkLimit)) ==
           static_cast<long>(trailer.size());
}

// The percentage of one progress message; nullopt for anything else.
std::optional<int> readProgress(int fd, std::chrono::milliseconds limit) {
    std::uint8_t message[kProgressMessage];
    if (ReceiveAll(fd, message, sizeof message, deadlineIn(limit)) !=
        static_cast<long>(sizeof message))
        return std::nullopt;
    const PacketHeader header = PacketHeader::decode(message);
    if (header.cmd != tcp::kProgress || header.result != 0) return std::nullopt;
    return static_cast<int>(std::min<std::uint32_t>(readLe32(message + 16), INT_MAX));
}

int awaitProgress(ClientHandle& handle, const SessionState& session, int fd) {
    using Clock = ProgressWatch::Clock;
    const ProgressTiming timing = session.progressTiming;
    const auto& callback = handle.progressCallback();
    const auto& tag = handle.fileTag();
    ProgressWatch watch(timing, Clock::now());
    int silentWaits = 0;
    for (;;) {
        if (handle.active() == 0) return kSendFileInactive;
        if (const int ended = watch.verdict(Clock::now())) return ended;
        const auto waitFor = watch.nextWait(Clock::now());
        const auto ready = net::waitReadable(fd, waitFor);
        // An abandoning thread clears the flag, then shuts the connection down to wake us.
        if (handle.active() == 0) return kSendFileInactive;
        if (ready == net::WaitResult::Error) return kNetLibFailed;
        if (ready == net::WaitResult::Timeout) {
            // Only a full wait counts as silence; a shorter one ended at a limit.
            if (waitFor == timing.wait && ++silentWaits > timing.maxSilentWaits)
                return kSendFileDeviceSilent;
            continue;
        }
        const auto percent = readProgress(fd, timing.answerLimit);
        if (!percent) return kNetLibFailed;
        if (callback) callback(*percent, tag ? tag->c_str() : nullptr);
        if (*percent >= kSendFileComplete) return *percent;
        watch.seen(*percent, Clock::now());
    }
}

}  // namespace

int NetLib_SendFile(ClientHandle* handle, const std::string& path) {
    SessionState* session = sessionOf(handle);
    if (session == nullptr) return kSendFileNoSession;
    BusyScope busy(session->idle);
    if (path.empty()) return kNetLibFailed;
    net::Socket socket = connectData(*session);
    if (!socket) return kNetLibFailed;
    // Listed before the first exchange, so that an abandoning thread can wake every wait on it.
    DataConnection connection(*session, std::move(socket));
    const ProgressTiming& timing = session->progressTiming;
    if (!presentKey(connection.fd(), session->dataKey, timing.answerLimit)) return kNetLibFailed;
    FilePtr file = openRegularFile(path);
    if (!file) return kNetLibFailed;

    struct stat info {};
    if (::fstat(::fileno(file.get()), &info) != 0) return kNetLibFailed;
    const auto& tag = handle->fileTag();
    const std::uint64_t total =
        static_cast<std::uint64_t>(info.st_size) + (tag ? kTrailerRecord : 0);
    if (total > UINT32_MAX) return kNetLibFailed;

    const int begun =
        beginFile(connection.fd(), static_cast<std::uint32_t>(total), timing.answerLimit);
    if (begun != kNetLibOk) return begun;
    if (!sendChunks(connection.fd(), file.get(), tag, static_cast<std::uint32_t>(info.st_size),
                    handle->sentCallback()))
        return kNetLibFailed;
    file.reset();
    return awaitProgress(*handle, *session, connection.fd());
}

}  // namespace tandrel
