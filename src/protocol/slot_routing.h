#pragma once

#include <cstdint>
#include <span>

namespace tandrel {

inline constexpr int kNoSlot = -1;

// How a routing row matches a message header.
enum class RouteMatch : std::uint8_t {
    SubCmd,           // subCmd equals the row's, whatever the cmd
    SubCmdIfWaiting,  // as SubCmd, but only while the row's slot has a waiting request
    Cmd,              // cmd equals the row's
    CmdRange,         // cmd in [cmd, cmdLast]; slot counts up from the row's slot
    ParamReply,       // cmd is 0x400A or 0x400B and subCmd equals the row's
};

struct RouteRow {
    RouteMatch match;
    std::uint32_t cmd;
    std::uint32_t cmdLast;
    std::uint32_t subCmd;
    int slot;
};

// The routing table, in the order its rows are tried; the first matching row decides.
std::span<const RouteRow> routingTable();

// The reply slot for a message, or kNoSlot. `isWaiting` tells whether a request waits on a
// slot; only the conditional rows ask it.
template <typename IsWaiting>
int routeToSlot(std::uint32_t cmd, std::uint32_t subCmd, IsWaiting&& isWaiting);

bool routeRowMatches(const RouteRow& row, std::uint32_t cmd, std::uint32_t subCmd);

template <typename IsWaiting>
int routeToSlot(std::uint32_t cmd, std::uint32_t subCmd, IsWaiting&& isWaiting) {
    for (const RouteRow& row : routingTable()) {
        if (!routeRowMatches(row, cmd, subCmd)) continue;
        if (row.match == RouteMatch::SubCmdIfWaiting && !isWaiting(row.slot)) continue;
        if (row.match == RouteMatch::CmdRange) return row.slot + static_cast<int>(cmd - row.cmd);
        return row.slot;
    }
    return kNoSlot;
}

}  // namespace tandrel
