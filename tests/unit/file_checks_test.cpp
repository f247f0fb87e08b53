/*
 * Tests the checks run on files the user picks: defaults JSON for import or verify, configuration
 * images and upgrade files. Each check returns no value when the file passes, or a UiText refusal
 * whose id is compared with the expected source text. The FileChecks fixture gives each test its
 * own folder under the temporary directory, named by process id. It writes each case's file there
 * and removes the folder afterwards. A second test checks that FIFOs, proc files and folders are
 * refused without the check blocking on a read.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "core/file_checks.h"
#include "core/maintenance/config_block.h"
#include "core/params/default_params_file.h"
#include "non_regular_files.h"

using namespace tandrel;

namespace {

// A configuration image as a device writes it: 16184 bytes, its size at offset 16180.
std::string markedImage(std::size_t size = kConfigBlockSize) {
    std::string bytes(size, 'c');
    if (size >= kConfigBlockSize) {
        // Writes the block size little-endian as four bytes at the marker offset. Shorter images
        // keep the filler there and carry no marker.
        bytes[kConfigMarkerOffset] = static_cast<char>(kConfigBlockSize & 0xFF);
        bytes[kConfigMarkerOffset + 1] = static_cast<char>(kConfigBlockSize >> 8);
        bytes[kConfigMarkerOffset + 2] = 0;
        bytes[kConfigMarkerOffset + 3] = 0;
    }
    return bytes;
}

using Check = std::function<std::optional<UiText>(const std::string&)>;

struct FileCase {
    const char* name;
    Check check;
    std::optional<std::string> contents;  // nullopt: the path names no file
    std::string fileName;
    const char* refusal;  // the refusal's source text, or nullptr when the file passes
};

class FileChecks : public ::testing::Test {
  protected:
    void SetUp() override { std::filesystem::create_directories(m_dir); }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string pathFor(const FileCase& c) {
        const auto path = m_dir / c.fileName;
        // A case with no contents writes nothing, so the path names no file and the check must
        // report that it cannot open it.
        if (c.contents) std::ofstream(path, std::ios::binary) << *c.contents;
        return path.string();
    }

    std::filesystem::path m_dir =
        std::filesystem::temp_directory_path() / ("file_checks_" + std::to_string(::getpid()));
};

// Wraps the defaults check so that all four checks share one signature and fit one table.
const Check kDefaultsImport = [](const std::string& p) {
    return defaultsFileRefusal(p, DefaultsUse::Import);
};
const Check kDefaultsVerify = [](const std::string& p) {
    return defaultsFileRefusal(p, DefaultsUse::Verify);
};
const Check kConfig = configImageRefusal;
const Check kUpgrade = upgradeFileRefusal;

TEST_F(FileChecks, EachKindOfFileIsRefusedWithItsReason) {
    std::string unmarked = markedImage();
    // Zeroing the low byte of the size marker leaves the image at the right length but with a
    // wrong trailer.
    unmarked[kConfigMarkerOffset] = 0;
    // JSON longer than kMaxImportText must still pass the import check.
    const std::string oversized = R"({"blob":")" + std::string(kMaxImportText, 'q') + R"("})";
    const FileCase cases[] = {
        {"defaults json", kDefaultsImport, R"({"a":1})", "d.json", nullptr},
        {"defaults broken", kDefaultsImport, "{\"a\": 1,,}", "d.json",
         "失败，原因：文件不是有效的JSON（%1）"},
        {"defaults verify broken", kDefaultsVerify, "not json", "d.json",
         "失败，原因：文件不是有效的JSON（%1）"},
        {"defaults absent", kDefaultsVerify, std::nullopt, "absent.json",
         "失败，原因：无法打开文件"},
        // Too long for one datagram: the import run reports that on every row.
        {"defaults import too long", kDefaultsImport, oversized, "d.json", nullptr},
        {"config image", kConfig, markedImage(), "c.cfg", nullptr},
        {"config junk", kConfig, std::string(100, 'j'), "c.cfg",
         "失败，原因：配置文件应为16184字节，此文件为%1字节"},
        {"config one byte long", kConfig, markedImage(kConfigBlockSize + 1), "c.cfg",
         "失败，原因：配置文件应为16184字节，此文件为%1字节"},
        {"config empty", kConfig, "", "c.cfg", "失败，原因：配置文件应为16184字节，此文件为%1字节"},
        {"config no trailer", kConfig, unmarked, "c.cfg",
         "失败，原因：配置文件的结尾标记不对，不是设备的配置文件"},
        {"config absent", kConfig, std::nullopt, "absent.cfg", "失败，原因：无法打开文件"},
        {"upgrade", kUpgrade, "firmware", "f.img", nullptr},
        {"upgrade empty", kUpgrade, "", "f.img", "失败，原因：文件为空"},
        {"upgrade absent", kUpgrade, std::nullopt, "absent.img", "失败，原因：无法打开文件"},
        {"upgrade backup too large", kUpgrade, std::string(20001, 'b'), "backup.cfg",
         "失败，原因：配置文件超过20000字节"},
    };
    for (const FileCase& c : cases) {
        const auto refusal = c.check(pathFor(c));
        if (c.refusal == nullptr) {
            EXPECT_EQ(refusal, std::nullopt) << c.name;
        } else {
            ASSERT_TRUE(refusal) << c.name;
            // The expected texts still hold their %1 placeholder, so id() must return the template
            // before any argument is filled in.
            EXPECT_EQ(refusal->id(), std::string(c.refusal)) << c.name;
        }
    }
}

TEST_F(FileChecks, ProcFilesFifosAndFoldersAreRefusedWithoutBeingRead) {
    // /proc/version reads as text yet reports size 0; a FIFO would block its reader.
    EXPECT_EQ(upgradeFileRefusal("/proc/version")->id(), std::string(kStatusFileEmpty));
    test::Fifo fifo("checks");
    for (const Check& check : {kDefaultsImport, kDefaultsVerify, kConfig, kUpgrade}) {
        std::optional<UiText> refusal;
        // Each of the four checks must return while the FIFO has no writer, and must refuse it.
        EXPECT_TRUE(fifo.runWithoutBlocking([&] { refusal = check(fifo.path()); }));
        EXPECT_TRUE(refusal);
    }
    // A path that names a folder must be refused by these three checks.
    for (const Check& check : {kDefaultsVerify, kConfig, kUpgrade})
        EXPECT_TRUE(check(m_dir.string()));  // a folder
}

}  // namespace
