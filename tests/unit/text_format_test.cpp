#include <gtest/gtest.h>

#include "core/text_format.h"

using tandrel::formatText;

TEST(TextFormat, PlaceholdersTakeTheirArgumentsOnce) {
    EXPECT_EQ(formatText("子网掩码%1不是连续的1", {"255.0.255.0"}),
              "子网掩码255.0.255.0不是连续的1");
    EXPECT_EQ(formatText("%2 before %1", {"a", "b"}), "b before a");
    // An argument that itself holds a placeholder is not read again.
    EXPECT_EQ(formatText("%1 and %2", {"%2", "x"}), "%2 and x");
    EXPECT_EQ(formatText("%1%1", {"ab"}), "abab");
    // Placeholders without an argument, a lone '%' and "%0" stay.
    EXPECT_EQ(formatText("%1 %3 100% %0 %", {"a"}), "a %3 100% %0 %");
    EXPECT_EQ(formatText("", {"a"}), "");
}
