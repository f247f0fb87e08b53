#include <gtest/gtest.h>

#include <cstdlib>

#include "core/search/adapter_list.h"

using tandrel::Adapter;
using tandrel::listAdapters;

namespace {

// Whether the listed adapter has this name and address, whatever its state.
bool named(const Adapter& listed, const Adapter& expected) {
    return listed.description == expected.description && listed.address == expected.address;
}

}  // namespace

// Each test runs in a fresh namespace that has only the loopback.
TEST(AdapterList, LoopbackAloneIsTheOnlyAdapter) {
    const auto adapters = listAdapters();
    ASSERT_EQ(adapters.size(), 1u);
    EXPECT_TRUE(named(adapters[0], {"lo", "127.0.0.1"}));
}

TEST(AdapterList, RealInterfacesComeFirstWithTheirFirstAddress) {
    ASSERT_EQ(std::system("ip link add va type veth peer name vb && "
                          "ip addr add 10.7.0.1/24 dev va && ip addr add 10.7.1.1/24 dev va && "
                          "ip addr add 10.8.0.1/24 dev vb"),
              0);
    const auto adapters = listAdapters();
    ASSERT_EQ(adapters.size(), 3u);
    EXPECT_TRUE(named(adapters[0], {"va", "10.7.0.1"}) || named(adapters[0], {"vb", "10.8.0.1"}));
    EXPECT_NE(adapters[0].description, adapters[1].description);
    EXPECT_NE(adapters[1].description, "lo");
    EXPECT_TRUE(named(adapters[2], {"lo", "127.0.0.1"}));
    for (const auto& adapter : adapters) EXPECT_NE(adapter.address, "10.7.1.1");
}
