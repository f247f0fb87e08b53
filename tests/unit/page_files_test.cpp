/*
 * Tests md5OfFile, which returns the upper-case hex MD5 of a whole file, or no value when the file
 * cannot be read. Also tests pagePathRefusal, which refuses paths longer than 259 bytes once
 * encoded in GBK.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/maintenance/page_files.h"

using namespace tandrel;

namespace {

TEST(PageFiles, Md5IsUpperCaseHexOfTheWholeFile) {
    const auto path =
        std::filesystem::temp_directory_path() / ("md5_test_" + std::to_string(::getpid()));
    std::ofstream(path, std::ios::binary) << "abc";
    // The expected values are the standard MD5 digests of "abc" and of empty input.
    EXPECT_EQ(md5OfFile(path.string()), "900150983CD24FB0D6963F7D28E17F72");
    std::ofstream(path, std::ios::binary | std::ios::trunc).close();
    EXPECT_EQ(md5OfFile(path.string()), "D41D8CD98F00B204E9800998ECF8427E");
    std::filesystem::remove(path);
    EXPECT_EQ(md5OfFile(path.string()), std::nullopt);
}

TEST(PageFiles, PathsLongerThan259GbkBytesAreRefused) {
    EXPECT_FALSE(pagePathRefusal(std::string(259, 'a')));
    EXPECT_TRUE(pagePathRefusal(std::string(260, 'a')));
    // Each of these characters takes two bytes in GBK: 129 of them plus one letter is 259.
    std::string wide;
    for (int i = 0; i < 129; ++i) wide += "升";
    EXPECT_FALSE(pagePathRefusal(wide + "a"));
    EXPECT_TRUE(pagePathRefusal(wide + "ab"));
}

}  // namespace
