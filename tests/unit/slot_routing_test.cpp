/*
 * Runs table tests for routeToSlot, which maps a message's cmd and subCmd to a numbered slot or to
 * kNoSlot. Each Route row names a cmd, a subCmd and the expected slot. The route helper supplies a
 * callback that reports which slots are waiting; by default none are. The suites cover routing by
 * subCmd alone, parameter replies under cmds 0x400A and 0x400B, routing by cmd, cmds with no slot,
 * and subCmd 8214, whose slot depends on which slots are waiting.
 */
#include <gtest/gtest.h>

#include <set>

#include "protocol/slot_routing.h"

namespace tandrel {
namespace {

struct Route {
    std::uint32_t cmd;
    std::uint32_t subCmd;
    int slot;
    // Lets gtest name a failing parameter by its cmd and subCmd in hex instead of dumping the
    // struct's raw bytes.
    friend void PrintTo(const Route& r, std::ostream* os) {
        *os << "cmd 0x" << std::hex << std::uppercase << r.cmd << " sub 0x" << r.subCmd;
    }
};

int route(std::uint32_t cmd, std::uint32_t subCmd, std::set<int> waiting = {}) {
    // The callback answers whether a slot is waiting by checking membership in the set. It
    // captures the set by reference, so it is valid only during this call.
    return routeToSlot(cmd, subCmd, [&](int slot) { return waiting.count(slot) != 0; });
}

class RoutingRow : public ::testing::TestWithParam<Route> {};

TEST_P(RoutingRow, GoesToItsSlot) {
    const Route r = GetParam();
    EXPECT_EQ(route(r.cmd, r.subCmd), r.slot)
        << std::hex << "cmd 0x" << r.cmd << " subCmd 0x" << r.subCmd;
}

// Messages routed by subCmd whatever their cmd, including cmds that have slots of their own.
INSTANTIATE_TEST_SUITE_P(BySubCmd, RoutingRow,
                         ::testing::Values(Route{0x400A, 4111, 60}, Route{0x400B, 4111, 60},
                                           Route{0x1234, 4111, 60}, Route{0x4001, 4111, 60},
                                           Route{0x400A, 4118, 105}, Route{0x0000, 4118, 105},
                                           Route{0x4001, 4147, 96}, Route{0x400B, 4147, 96},
                                           Route{0x080C, 4148, 97}, Route{0x400A, 4149, 98},
                                           Route{0x4009, 4150, 100}, Route{0x0804, 0, 100},
                                           Route{0x0804, 4096, 100}));

// Parameter codes in subCmd under cmds 0x400A and 0x400B, alternating between the two cmds. For
// example, 4110 goes to 59 and 4112 to 61, while 4111 is covered by the BySubCmd suite because it
// routes by subCmd alone.
INSTANTIATE_TEST_SUITE_P(
    ParamReplies, RoutingRow,
    ::testing::Values(Route{0x400A, 5, 94}, Route{0x400B, 8, 103}, Route{0x400A, 20, 95},
                      Route{0x400B, 21, 108}, Route{0x400A, 24, 96}, Route{0x400B, 4096, 45},
                      Route{0x400A, 4097, 46}, Route{0x400B, 4098, 47}, Route{0x400A, 4099, 48},
                      Route{0x400B, 4100, 49}, Route{0x400A, 4101, 50}, Route{0x400B, 4102, 51},
                      Route{0x400A, 4103, 52}, Route{0x400B, 4104, 53}, Route{0x400A, 4105, 54},
                      Route{0x400B, 4106, 55}, Route{0x400A, 4107, 56}, Route{0x400B, 4108, 57},
                      Route{0x400A, 4109, 58}, Route{0x400B, 4110, 59}, Route{0x400A, 4112, 61},
                      Route{0x400B, 4113, 63}, Route{0x400A, 4114, 64}, Route{0x400B, 4115, 66},
                      Route{0x400A, 4116, 67}, Route{0x400B, 4117, 68}, Route{0x400A, 4120, 109},
                      Route{0x400B, 4136, 97}, Route{0x400A, 4137, 99}, Route{0x400B, 4145, 102},
                      Route{0x400A, 4357, 110}, Route{0x400B, 4358, 111}, Route{0x400A, 4359, 112},
                      Route{0x400B, 4360, 113}, Route{0x400A, 4368, 114}, Route{0x400B, 4370, 99},
                      // Parameter codes with a type outside the table have no slot, even where the
                      // same number means something as a cmd.
                      Route{0x400A, 4119, kNoSlot}, Route{0x400B, 0, kNoSlot},
                      Route{0x400A, 0x4001, kNoSlot}, Route{0x400B, 16436, kNoSlot}));

// Messages whose cmd alone picks the slot, mostly with subCmd 0. 0x4009 is given subCmd 7 and goes
// to 40, while BySubCmd shows 0x4009 with subCmd 4150 going to 100 instead.
INSTANTIATE_TEST_SUITE_P(
    ByCmd, RoutingRow,
    ::testing::Values(
        Route{0x0806, 0, 18}, Route{0x080B, 0, 31}, Route{0x080C, 0, 35}, Route{0x080E, 0, 25},
        Route{0x080F, 0, 26}, Route{0x0810, 0, 27}, Route{0x0811, 0, 28}, Route{0x081C, 0, 120},
        Route{0x0840, 0, 36}, Route{0x0841, 0, 37}, Route{0x0842, 0, 38}, Route{0x0846, 0, 102},
        Route{0x4001, 0, 1}, Route{0x4003, 0, 3}, Route{0x4007, 0, 12}, Route{0x4008, 0, 19},
        Route{0x4009, 7, 40}, Route{0x400C, 0, 44}, Route{0x400D, 0, 30}, Route{0x400E, 0, 15},
        Route{0x400F, 0, 14}, Route{0x4010, 0, 34}, Route{0x4011, 0, 65}, Route{0x4012, 0, 21},
        Route{0x4013, 0, 22}, Route{0x4014, 0, 29}, Route{0x4015, 0, 69}, Route{0x4016, 0, 41},
        Route{0x4017, 0, 17}, Route{0x4018, 0, 43}, Route{0x4020, 0, 42}, Route{0x4021, 0, 70},
        Route{0x4025, 0, 74}, Route{0x402A, 0, 79}, Route{0x402B, 0, 81}, Route{0x402F, 0, 85},
        Route{0x4031, 0, 86}, Route{0x4034, 0, 89}, Route{0x4038, 0, 93}, Route{0x4040, 0, 95},
        Route{0x4043, 0, 96}, Route{0x4046, 0, 94}, Route{0x404A, 0, 106}));

// Cmds with no slot of their own, with subCmd 0, give kNoSlot. This includes 0x0000, even though
// 0x0000 with subCmd 4118 is routed to 105 in BySubCmd.
INSTANTIATE_TEST_SUITE_P(Unrouted, RoutingRow,
                         ::testing::Values(Route{0x4002, 0, kNoSlot}, Route{0x4004, 0, kNoSlot},
                                           Route{0x4030, 0, kNoSlot}, Route{0x4039, 0, kNoSlot},
                                           Route{0x4404, 0, kNoSlot}, Route{0x4405, 0, kNoSlot},
                                           Route{0x0805, 0, kNoSlot}, Route{0x0000, 0, kNoSlot}));

// The waiting set decides subCmd 8214: slot 98 wins whenever it is waiting, even alongside 105.
// Otherwise the answer is 105, whatever the cmd.
TEST(Routing, SubCmd8214FollowsTheWaitingSlots) {
    EXPECT_EQ(route(0x400B, 8214, {98}), 98);
    EXPECT_EQ(route(0x400B, 8214, {98, 105}), 98);
    EXPECT_EQ(route(0x1234, 8214, {105}), 105);
    // Routed to 105 with nobody waiting there either: the slot then drops it.
    EXPECT_EQ(route(0x400B, 8214, {}), 105);
}

}  // namespace
}  // namespace tandrel
