/*
 * Checks findParamType against a table of irregular protocol type numbers. Each accepted type must
 * map to its listed slot and writable flag, and each row with slot -1 must be rejected. One
 * parameterized test runs for each row.
 */
#include <gtest/gtest.h>

#include "protocol/param_types.h"

namespace tandrel {
namespace {

struct TypeRow {
    std::uint32_t type;
    int slot;  // -1: not accepted at all
    bool writable;
    // Lets gtest label a failing row by its type number instead of printing raw bytes.
    friend void PrintTo(const TypeRow& r, std::ostream* os) { *os << "type " << r.type; }
};

class ParamTypeRow : public ::testing::TestWithParam<TypeRow> {};

TEST_P(ParamTypeRow, SlotAndAccess) {
    const TypeRow row = GetParam();
    const auto found = findParamType(row.type);
    // Rejected rows return here, so their writable value is never compared.
    if (row.slot < 0) {
        EXPECT_FALSE(found) << row.type;
        return;
    }
    ASSERT_TRUE(found) << row.type;
    EXPECT_EQ(found->slot, row.slot) << row.type;
    EXPECT_EQ(found->writable, row.writable) << row.type;
}

// The irregular rows: the gap at slot 62, the types above 4117, the read-only ones, and
// neighbours that are not accepted.
INSTANTIATE_TEST_SUITE_P(
    Rows, ParamTypeRow,
    ::testing::Values(TypeRow{4096, 45, true}, TypeRow{4112, 61, true}, TypeRow{4113, 63, true},
                      TypeRow{4115, 66, true}, TypeRow{4116, 67, true}, TypeRow{4118, 105, true},
                      TypeRow{4119, 107, true}, TypeRow{4120, 109, true}, TypeRow{4147, 96, false},
                      TypeRow{4148, 97, false}, TypeRow{4149, 98, true}, TypeRow{4150, 100, false},
                      TypeRow{4357, 110, true}, TypeRow{4368, 114, true}, TypeRow{4370, 99, true},
                      TypeRow{16436, 89, false}, TypeRow{4095, -1, false}, TypeRow{4121, -1, false},
                      TypeRow{4136, -1, false}, TypeRow{4369, -1, false}));

}  // namespace
}  // namespace tandrel
