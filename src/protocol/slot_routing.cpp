/*
 * Holds the ordered table that maps an incoming message's cmd and subCmd to a reply slot, together
 * with the match test for a single row. routeToSlot tries the rows in order and the first match
 * wins, so the subCmd rows placed first take precedence over cmd rows. Parameter replies are told
 * apart by subCmd under the set and get parameter codes. Several rows may share one slot; for
 * example, slot 96 is reached by sub 4147, param 24 and cmd 0x4043.
 */
#include "protocol/slot_routing.h"

#include <array>

#include "protocol/codes.h"

namespace tandrel {
namespace {

using M = RouteMatch;

// These builders fill only the fields their match kind reads and leave the rest at 0.
constexpr RouteRow sub(std::uint32_t subCmd, int slot) {
    return {M::SubCmd, 0, 0, subCmd, slot};
}
constexpr RouteRow param(std::uint32_t subCmd, int slot) {
    return {M::ParamReply, 0, 0, subCmd, slot};
}
constexpr RouteRow cmd(std::uint32_t code, int slot) {
    return {M::Cmd, code, code, 0, slot};
}
// The slot equals firstSlot plus (cmd - first), inclusive at both ends. For example, range(0x4021,
// 0x402A, 70) sends 0x4024 to slot 73 and covers slots 70 to 79. Code 0x4030 lies between two
// ranges and is not routed by them.
constexpr RouteRow range(std::uint32_t first, std::uint32_t last, int firstSlot) {
    return {M::CmdRange, first, last, 0, firstSlot};
}

// Rows that look at subCmd alone come first, so they win over the cmd rows (a login reply
// carrying subCmd 4147 lands in slot 96, not slot 1).
constexpr std::array kRoutes{
    sub(4111, 60),
    sub(4118, 105),
    sub(4147, 96),
    sub(4148, 97),
    sub(4149, 98),
    sub(4150, 100),
    RouteRow{M::SubCmdIfWaiting, 0, 0, 8214, 98},
    sub(8214, 105),
    cmd(0x0804, 100),
    param(5, 94),
    param(8, 103),
    param(20, 95),
    param(21, 108),
    param(24, 96),
    param(4096, 45),
    param(4097, 46),
    param(4098, 47),
    param(4099, 48),
    param(4100, 49),
    param(4101, 50),
    param(4102, 51),
    param(4103, 52),
    param(4104, 53),
    param(4105, 54),
    param(4106, 55),
    param(4107, 56),
    param(4108, 57),
    param(4109, 58),
    param(4110, 59),
    param(4112, 61),
    param(4113, 63),
    param(4114, 64),
    param(4115, 66),
    param(4116, 67),
    param(4117, 68),
    param(4120, 109),
    param(4136, 97),
    param(4137, 99),
    param(4145, 102),
    param(4357, 110),
    param(4358, 111),
    param(4359, 112),
    param(4360, 113),
    param(4368, 114),
    param(4370, 99),
    cmd(0x0806, 18),
    cmd(0x080B, 31),
    cmd(0x080C, 35),
    cmd(0x080E, 25),
    cmd(0x080F, 26),
    cmd(0x0810, 27),
    cmd(0x0811, 28),
    cmd(0x081C, 120),
    cmd(0x0840, 36),
    cmd(0x0841, 37),
    cmd(0x0842, 38),
    cmd(0x0846, 102),
    cmd(0x4001, 1),
    cmd(0x4003, 3),
    cmd(0x4007, 12),
    cmd(0x4008, 19),
    cmd(0x4009, 40),
    cmd(0x400C, 44),
    cmd(0x400D, 30),
    cmd(0x400E, 15),
    cmd(0x400F, 14),
    cmd(0x4010, 34),
    cmd(0x4011, 65),
    cmd(0x4012, 21),
    cmd(0x4013, 22),
    cmd(0x4014, 29),
    cmd(0x4015, 69),
    cmd(0x4016, 41),
    cmd(0x4017, 17),
    cmd(0x4018, 43),
    cmd(0x4020, 42),
    range(0x4021, 0x402A, 70),
    range(0x402B, 0x402F, 81),
    range(0x4031, 0x4038, 86),
    cmd(0x4040, 95),
    cmd(0x4043, 96),
    cmd(0x4046, 94),
    cmd(0x404A, 106),
};

}  // namespace

// Returns a view of the static table, in the same order as its rows.
std::span<const RouteRow> routingTable() {
    return kRoutes;
}

bool routeRowMatches(const RouteRow& row, std::uint32_t code, std::uint32_t subCmd) {
    switch (row.match) {
        case M::SubCmd:
        case M::SubCmdIfWaiting:
            // Here SubCmdIfWaiting matches exactly like SubCmd, and the waiting test is left to
            // routeToSlot. When nothing waits on slot 98, subCmd 8214 falls through to the
            // following row and lands in slot 105.
            return subCmd == row.subCmd;
        case M::Cmd:
            return code == row.cmd;
        case M::CmdRange:
            // A CmdRange row matches when cmd lies in the inclusive range from cmd to cmdLast.
            return code >= row.cmd && code <= row.cmdLast;
        case M::ParamReply:
            // Needs both conditions: cmd must be the set or get parameter code, and subCmd must
            // equal the row's subCmd.
            return (code == tcp::kSetParam || code == tcp::kGetParam) && subCmd == row.subCmd;
    }
    // Reached only for a match value outside the enumerators.
    return false;
}

}  // namespace tandrel
