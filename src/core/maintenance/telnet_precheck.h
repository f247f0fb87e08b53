#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/local_binding.h"

// The telnet pre-check run before a "959C39_" firmware file is sent: log into the device's
// console and look for "6M(upgrade)" in its kernel command line.
namespace tandrel {

inline constexpr int kTelnetUpgradeFlagFound = 0;
inline constexpr int kTelnetNoUpgradeFlag = 101;  // logged in, flag missing
inline constexpr int kTelnetNoConnection = 102;   // port 23 not reachable
inline constexpr int kTelnetNoBanner = 103;       // no shell banner after the login
inline constexpr int kTelnetSilent = 104;         // the console stopped answering mid-dialogue

struct TelnetLimits {
    std::uint16_t port = 23;
    // Bound for connecting and for one whole exchange (send, then wait for a prompt).
    std::chrono::milliseconds connectLimit{3000};
    std::chrono::milliseconds exchangeLimit{5000};
    // Answer bytes kept per exchange; a longer answer is cut, which is harmless because only
    // the presence of a few short texts is looked for.
    std::size_t answerCap = 30720;
};

struct TelnetAnswer {
    std::string text;
    bool timedOut = false;  // the exchange limit expired before a prompt character arrived
};

// Sends `text` on the open console connection and collects the answer until a received piece
// holds ':' or '#'. A closed connection or an error gives an empty answer; so do an empty text
// and an invalid descriptor (nothing is sent then).
TelnetAnswer TelnetExchange(int fd, std::string_view text, const TelnetLimits& limits = {});

// Returns one of the codes above.
// `local` ties the connection to the adapter that heard the device.
int TelnetPrecheck(const std::string& ip, const TelnetLimits& limits = {},
                   const LocalBinding& local = {});
// The login and command-line dialogue on an open console connection; one of the codes above
// except kTelnetNoConnection.
int TelnetDialogue(int fd, const TelnetLimits& limits = {});

}  // namespace tandrel
