#pragma once

// The values the NetLib_* operations return. Failures are values, never exceptions; each
// operation's comment says which of these it gives.
namespace tandrel {

// Done; for NetLib_UdpSetNetwork also: the device acknowledged.
inline constexpr int kNetLibOk = 0;
// Anything went wrong: no session, a bad argument, no socket or bind, a failed send, no
// answer in time, or an answer that refuses.
inline constexpr int kNetLibFailed = -1;

// NetLib_SendFile. On success it returns the device's last progress value, 100 or more.
inline constexpr int kSendFileNoSession = 0;     // the handle has no session; nothing was sent
inline constexpr int kSendFileRetryLater = 2;    // the device answered the file begin with 2
inline constexpr int kSendFileDeviceSilent = 6;  // no progress message for too many waits
inline constexpr int kSendFileInactive = 7;      // the session's active flag was found cleared
inline constexpr int kSendFileComplete = 100;    // a progress value this high ends the transfer

// NetLib_CheckStatus (kNetLibFailed for no session or a failed send). The handle's active
// flag is set to the same value.
inline constexpr int kCheckStatusActive = 1;    // the device answered with result 0
inline constexpr int kCheckStatusInactive = 0;  // no answer within 6 s, or another result

}  // namespace tandrel
