/*
 * Implements the request operations of a logged-in session over its control connection. Each
 * request marks its reply slot as waiting before it sends, then sleeps on the slot and takes the
 * newest message there. Parameter types reach their slots through the type table.
 */
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "protocol/codes.h"
#include "protocol/netlib_tcp.h"
#include "protocol/param_types.h"
#include "protocol/regular_file.h"
#include "protocol/send_receive.h"
#include "protocol/session_state.h"
#include "protocol/waits.h"

namespace tandrel {
namespace {

using namespace std::chrono_literals;
using Wake = ReplySlots::Wake;

constexpr int kStatusSlot = 35;
constexpr int kRestartSlot = 34;
constexpr int kFactoryResetSlot = 95;
// Longer configuration paths are refused before any file is opened.
constexpr std::size_t kMaxConfigPath = 254;

bool awaitsNoReply(std::uint32_t cmd) {
    return cmd == tcp::kRestart || cmd == tcp::kFactoryReset;
}

}  // namespace

int NetLib_GetParam(ClientHandle* handle, std::uint32_t type, void* out, std::size_t size) {
    SessionState* session = sessionOf(handle);
    if (session == nullptr) return kNetLibFailed;
    const auto param = findParamType(type);
    // A size above kMaxPayload, or a null buffer with a non-zero size, fails before anything is
    // sent.
    if (!param || size > kMaxPayload || (size > 0 && out == nullptr)) return kNetLibFailed;
    BusyScope busy(session->idle);
    ReplySlots& slots = session->link->slots;
    // The slot is marked before the send because put drops any message for a slot that is not
    // waiting, including a reply that arrives at once.
    slots.setWaiting(param->slot, true);
    if (SendRequest(session->controlFd(), tcp::kGetParam, type, nullptr, 0) != 0)
        return kNetLibFailed;
    for (;;) {
        // Both a time-out and a closed receive side fail, and the slot stops accepting messages.
        if (slots.wait(param->slot, wait::kReply) != Wake::Signalled) {
            slots.setWaiting(param->slot, false);
            return kNetLibFailed;
        }
        const auto reply = slots.take(param->slot);
        if (!reply) continue;  // signalled for an entry that could not be stored
        // A reply that refuses fails without copying anything, so `out` keeps its earlier
        // contents.
        if (reply->header.result != 0) return kNetLibFailed;
        reply->copyPayload(out, size);
        slots.clearSignal(param->slot);  // a second reply's signal is stale now
        return kNetLibOk;
    }
}

int NetLib_SendCommand(ClientHandle* handle, std::uint32_t cmd, std::uint32_t subCmd, int slot,
                       const void* payload, std::size_t size) {
    SessionState* session = sessionOf(handle);
    if (session == nullptr || slot < 0 || slot >= ReplySlots::kCount) return kNetLibFailed;
    if (size > kMaxPayload || (size > 0 && payload == nullptr)) return kNetLibFailed;
    BusyScope busy(session->idle);
    ReplySlots& slots = session->link->slots;
    slots.setWaiting(slot, true);
    const bool sent = SendRequest(session->controlFd(), cmd, subCmd, payload, size) == 0;
    // Restart and factory reset return here without waiting on their slot.
    if (awaitsNoReply(cmd)) return kNetLibOk;
    // A request that did not go out fails at once; no reply can come for it.
    if (!sent || slots.wait(slot, wait::kReply) != Wake::Signalled) {
        slots.setWaiting(slot, false);
        return kNetLibFailed;
    }
    const auto reply = slots.take(slot);
    // A wake whose message is already gone gives an empty take, which counts as a failure.
    return reply && reply->header.result == 0 ? kNetLibOk : kNetLibFailed;
}

int NetLib_SetParam(ClientHandle* handle, std::uint32_t type, const void* record,
                    std::size_t size) {
    // The session is checked here so that a null handle fails before the table lookup; unknown and
    // read-only types fail without sending.
    if (sessionOf(handle) == nullptr) return kNetLibFailed;
    const auto param = findParamType(type);
    if (!param || !param->writable) return kNetLibFailed;
    return NetLib_SendCommand(handle, tcp::kSetParam, type, param->slot, record, size);
}

int NetLib_Restart(ClientHandle* handle) {
    return NetLib_SendCommand(handle, tcp::kRestart, 0, kRestartSlot, nullptr, 0);
}

int NetLib_FactoryReset(ClientHandle* handle) {
    return NetLib_SendCommand(handle, tcp::kFactoryReset, 0, kFactoryResetSlot, nullptr, 0);
}

int NetLib_CheckStatus(ClientHandle* handle) {
    SessionState* session = sessionOf(handle);
    if (session == nullptr) return kNetLibFailed;
    ReplySlots& slots = session->link->slots;
    slots.setWaiting(kStatusSlot, true);
    PacketHeader header;
    header.cmd = tcp::kStatus;
    const auto bytes = header.encode();
    // The status request is a bare header with only cmd set and no payload; a short send fails.
    if (SendAll(session->controlFd(), bytes.data(), bytes.size(), deadlineIn(wait::kSendLimit)) <
        static_cast<long>(kHeaderSize))
        return kNetLibFailed;
    // The flag reads active while the answer is awaited. It is set to inactive on a time-out or
    // when the receive side has closed.
    handle->setActive(kCheckStatusActive);
    if (slots.wait(kStatusSlot, wait::kStatusReply) != Wake::Signalled) {
        handle->setActive(kCheckStatusInactive);
        return kCheckStatusInactive;
    }
    const auto reply = slots.take(kStatusSlot);
    if (!reply) return kCheckStatusInactive;
    const int status = reply->header.result == 0 ? kCheckStatusActive : kCheckStatusInactive;
    handle->setActive(status);
    return status;
}

int NetLib_ImportConfig(ClientHandle* handle, const std::string& path) {
    if (handle == nullptr || path.size() > kMaxConfigPath) return kNetLibFailed;
    FilePtr file = openRegularFile(path);
    if (!file) return kNetLibFailed;
    // The buffer holds exactly one zero-filled image. A shorter file leaves zeros in the last four
    // bytes, so the size check fails; bytes past the image size are never read.
    std::vector<std::uint8_t> image(kConfigImageSize, 0);
    const std::size_t read = std::fread(image.data(), 1, image.size(), file.get());
    const bool failed = std::ferror(file.get()) != 0;
    // The file is closed before the exchange with the device.
    file.reset();
    if (failed || read < 4) return kNetLibFailed;
    // An image ends with its own size, stored as a 32-bit little-endian value.
    if (readLe32(image.data() + kConfigImageSize - 4) != kConfigImageSize) return kNetLibFailed;
    return NetLib_SetParam(handle, param::kConfigImage, image.data(), image.size());
}

int NetLib_CheckParam(ClientHandle* handle, std::uint32_t, const void*) {
    if (handle == nullptr) return kNetLibFailed;
    // The check reads the device description first; nothing in it decides, so every record
    // is accepted.
    std::array<std::uint8_t, kDeviceDescriptionSize> description{};
    NetLib_GetParam(handle, param::kDeviceDescription, description.data(), description.size());
    return kNetLibOk;
}

}  // namespace tandrel
