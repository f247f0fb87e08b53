#pragma once

#include <chrono>

// The bounds of the protocol client's waits; netlib.h lists what each one bounds.
namespace tandrel::wait {

using namespace std::chrono_literals;

inline constexpr auto kWritable = 3000ms;       // a control socket accepting a request
inline constexpr auto kSendLimit = 10000ms;     // one whole request, key, file-begin or trailer
inline constexpr auto kReply = 3000ms;          // a request's reply; the login reply; the key
inline constexpr auto kStatusReply = 6000ms;    // the status check's reply
inline constexpr auto kIdlePoll = 1000ms;       // the receive thread rechecks its running flag
inline constexpr auto kReadGap = 3000ms;        // a pause within an incoming message
inline constexpr auto kMessageLimit = 10000ms;  // one incoming message once its first byte came
inline constexpr auto kChunkLimit = 10000ms;    // each file chunk on the data connection
inline constexpr auto kReceiverStop = 6000ms;   // the receive thread ending at logout
inline constexpr auto kIdleAtLogout = 10000ms;  // a request on another thread finishing

}  // namespace tandrel::wait
