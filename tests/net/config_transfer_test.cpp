/*
 * Runs configuration import and verify against a simulated fleet, and checks each row's counts,
 * preview, status text and kind through MemoryRows. The fixture writes a byte image to a temp file
 * named per process, reads a camera's stored image from its parameter 4115, and builds one row per
 * camera from that camera's record. TearDown removes the file. The cases cover a device failure
 * that does not stop later devices, refusal of a bad image before any login, a missing file or an
 * overlong path, and verify naming the first part that differs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/maintenance/config_block.h"
#include "core/maintenance/config_transfer.h"
#include "core/status_texts.h"
#include "memory_rows.h"
#include "sim_fixture.h"
#include "tcp_camera.h"

using namespace tandrel;
using namespace tandrel::test;

namespace {

class ConfigTransfer : public FleetTest {
  protected:
    void SetUp() override {
        FleetTest::SetUp();
        // The file is only named here and not created, so a test that never calls writeFile leaves
        // m_path absent, which MissingFileOrOverlongPathTouchesNoDevice relies on.
        m_path = (std::filesystem::temp_directory_path() /
                  ("config_test_" + std::to_string(::getpid()) + ".cfg"))
                     .string();
    }
    void TearDown() override {
        FleetTest::TearDown();
        // remove returns false rather than throwing when no file was ever written.
        std::filesystem::remove(m_path);
    }

    // at() throws when the camera holds no such parameter, so the test fails instead of comparing
    // against an empty image.
    std::vector<std::uint8_t> deviceBlock(int index) { return camera(index).params.at(4115); }
    void writeFile(const std::vector<std::uint8_t>& bytes) {
        std::ofstream(m_path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // Rows follow camera order 0..count-1, so row i is camera i.
    MemoryRows rowsFor(int count) {
        std::vector<std::optional<DeviceInfo>> devices;
        for (int i = 0; i < count; ++i) devices.push_back(camera(i).record);
        return MemoryRows(std::move(devices));
    }

    std::string m_path;
};

TEST_F(ConfigTransfer, ImportWritesTheImageAndCarriesOnPastAnUnreachableDevice) {
    addCameras(3);
    m_fleet.withCamera(1, [](sim::Camera& c) { c.tcpFaults.noControlPort = true; });
    startFleet();
    std::vector<std::uint8_t> image = deviceBlock(0);
    ASSERT_EQ(image.size(), kConfigBlockSize);
    // Flipping one byte makes the image differ from what the cameras already hold, so equal blocks
    // after the import show that it really wrote.
    image[300] ^= 0xFF;
    writeFile(image);
    MemoryRows rows = rowsFor(3);
    // Camera 1 refuses its control port, yet camera 2 is still imported: 2 succeeded, 1 failed.
    EXPECT_EQ(runConfigImport(rows, m_path), (RowCounts{.succeeded = 2, .failed = 1}));
    EXPECT_EQ(rows.previews(), (std::vector<std::string>(3, "导入配置文件")));
    EXPECT_EQ(rows.statuses(),
              (std::vector<std::string>{"导入成功", "失败，原因：无法连接设备", "导入成功"}));
    EXPECT_EQ(rows.kinds(), (std::vector<StatusKind>{StatusKind::Succeeded, StatusKind::Failed,
                                                     StatusKind::Succeeded}));
    EXPECT_EQ(deviceBlock(0), image);
    EXPECT_EQ(deviceBlock(2), image);
}

// An image without the device's trailer, or of another size, is refused with its reason
// before any device is logged into.
TEST_F(ConfigTransfer, WrongMarkerOrSizeFailsImportAndVerifyBeforeAnyLogin) {
    addCameras(1);
    startFleet();
    std::vector<std::uint8_t> unmarked = deviceBlock(0);
    // The test expects this byte change to break the trailer check and give the marker refusal
    // below.
    unmarked[16180] = 16183 & 0xFF;
    std::vector<std::uint8_t> shorter = deviceBlock(0);
    // 100 bytes against kConfigBlockSize, which the refusal text gives as 16184.
    shorter.resize(100);
    const struct {
        std::vector<std::uint8_t> bytes;
        std::string refusal;
    } cases[] = {
        {unmarked, "失败，原因：配置文件的结尾标记不对，不是设备的配置文件"},
        {shorter, "失败，原因：配置文件应为16184字节，此文件为100字节"},
    };
    for (const auto& c : cases) {
        writeFile(c.bytes);
        MemoryRows rows = rowsFor(1);
        EXPECT_EQ(runConfigImport(rows, m_path), RowCounts{.failed = 1});
        EXPECT_EQ(sourceText(rows.status(0).text), c.refusal);
        EXPECT_EQ(runConfigVerify(rows, m_path), RowCounts{.failed = 1});
        EXPECT_EQ(sourceText(rows.status(0).text), c.refusal);
    }
    EXPECT_TRUE(m_fleet.tcp(0)->log().paramWrites.empty());
    EXPECT_EQ(m_fleet.tcp(0)->log().logins, 0);
}

TEST_F(ConfigTransfer, VerifyNamesTheFirstDifferingPart) {
    addCameras(3);
    startFleet();
    const std::vector<std::uint8_t> image = deviceBlock(0);
    writeFile(image);
    m_fleet.withCamera(1, [](sim::Camera& c) { c.params[4115][320] ^= 1; });
    // Camera 1 differs in the part the status names, while camera 2's change is not compared, so
    // it still reads as matching.
    m_fleet.withCamera(2, [](sim::Camera& c) { c.params[4115][240] ^= 1; });  // cleared range
    MemoryRows rows = rowsFor(3);
    EXPECT_EQ(runConfigVerify(rows, m_path), (RowCounts{.succeeded = 2, .failed = 1}));
    EXPECT_EQ(rows.previews(), (std::vector<std::string>(3, "校验参数")));
    EXPECT_EQ(rows.statuses(), (std::vector<std::string>{"一致", "不匹配(NETWORK)", "一致"}));
    EXPECT_EQ(rows.kinds(), (std::vector<StatusKind>{StatusKind::Succeeded, StatusKind::Failed,
                                                     StatusKind::Succeeded}));
}

TEST_F(ConfigTransfer, MissingFileOrOverlongPathTouchesNoDevice) {
    addCameras(1);
    startFleet();
    MemoryRows rows = rowsFor(1);
    // m_path was never written in this test, so the file is missing.
    EXPECT_EQ(runConfigVerify(rows, m_path), RowCounts{.failed = 1});
    EXPECT_EQ(rows.status(0), RowStatus::failed(kStatusCannotOpenFile));
    // The path is 5 + 260 + 4 = 269 characters, past the 259 the refusal names.
    EXPECT_EQ(runConfigImport(rows, "/tmp/" + std::string(260, 'a') + ".cfg"),
              RowCounts{.failed = 1});
    EXPECT_EQ(sourceText(rows.status(0).text), "失败，原因：文件路径超过259个字符");
    EXPECT_EQ(m_fleet.tcp(0)->log().logins, 0);
}

}  // namespace
