/*
 * Sends files to a simulated camera over a logged-in TCP session with NetLib_SendFile and checks
 * what the camera recorded and the code returned. The camera's record gives chunks, totals, CRC
 * and trailer. SetUp logs in and shortens the progress timing so silence and stall limits run out
 * in milliseconds; a case that needs other limits sets them again before sending. Faults injected
 * into the camera cover a busy begin answer, an extra payload, progress sequences, silence, a
 * closed connection and trickled bytes. The checks tie each one to its return code or to which
 * callbacks fired.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "protocol/codes.h"
#include "protocol/netlib_tcp.h"
#include "protocol/session_state.h"
#include "special_files.h"
#include "tcp_test_support.h"

namespace tandrel {
namespace {

using namespace std::chrono_literals;
using testing::TempFile;

std::uint32_t crcOf(const std::vector<std::uint8_t>& bytes) {
    // crc32(0, Z_NULL, 0) yields zlib's initial value, so this is the plain CRC-32 of the whole
    // byte vector, compared with the CRC the camera computed over what it received.
    return static_cast<std::uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

// Pairs are length first, then index, in the order the camera received them.
std::vector<std::pair<std::uint32_t, std::uint32_t>> chunksOf(const sim::ReceivedFile& file) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> chunks;
    for (const auto& c : file.chunks) chunks.emplace_back(c.length, c.index);
    return chunks;
}

class FileTransfer : public testing::SimCameraTest {
  protected:
    void SetUp() override {
        SimCameraTest::SetUp();
        m_handle = login();
        ASSERT_NE(m_handle, nullptr);
        // The device's silence is counted in short waits here, not in 5-s ones.
        setProgressTiming(*m_handle, ProgressTiming{std::chrono::milliseconds(20), 20});
    }
    // Returns NetLib_SendFile's code; here 100 means completed, and the other codes are matched to
    // their causes by the tests below.
    int send(const std::string& path) { return NetLib_SendFile(m_handle.get(), path); }
    // When the count is not one, the EXPECT records the failure, and the default ReceivedFile
    // keeps later checks from reading an empty vector.
    sim::ReceivedFile onlyFile() {
        const auto files = cameraLog().files;
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? sim::ReceivedFile{} : files.front();
    }

    ClientHandlePtr m_handle;
};

TEST_F(FileTransfer, SendsNineThousandByteChunksWithIndexes) {
    // 18001 = 9000 + 9000 + 1, so three chunks with indexes 0, 1, 2.
    const auto bytes = testing::patternBytes(18001);
    const TempFile file(bytes);
    EXPECT_EQ(send(file.path()), 100);
    const auto received = onlyFile();
    EXPECT_TRUE(received.complete) << received.error;
    EXPECT_EQ(received.announcedTotal, 18001u);
    EXPECT_EQ(chunksOf(received),
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{9000, 0}, {9000, 1}, {1, 2}}));
    EXPECT_EQ(received.data, bytes);
    EXPECT_EQ(received.crc32, crcOf(bytes));
    EXPECT_FALSE(received.hasTrailer);
}

// Expected per size: the total the camera was told, the chunk count and the index carried by the
// trailer.
struct TaggedCase {
    std::size_t size;
    std::uint32_t announced;
    std::size_t chunks;
    std::uint32_t trailerIndex;
    friend void PrintTo(const TaggedCase& c, std::ostream* os) { *os << c.size << " bytes"; }
};

class TaggedTransfer : public FileTransfer, public ::testing::WithParamInterface<TaggedCase> {};

TEST_P(TaggedTransfer, TrailerFollowsTheChunks) {
    const TaggedCase c = GetParam();
    const auto bytes = testing::patternBytes(c.size);
    // The local file name differs from the tag, so the trailer's tag must come from setFileTag,
    // not from the path.
    const TempFile file(bytes, "tagged.cfg");
    m_handle->setFileTag("backfile.cfg");
    EXPECT_EQ(send(file.path()), 100);
    const auto received = onlyFile();
    EXPECT_TRUE(received.complete) << received.error;
    EXPECT_EQ(received.announcedTotal, c.announced);
    EXPECT_EQ(received.chunks.size(), c.chunks);
    EXPECT_EQ(received.data, bytes);
    ASSERT_TRUE(received.hasTrailer);
    EXPECT_EQ(received.trailerTag, "backfile.cfg");
    EXPECT_EQ(received.trailerSize, c.size);
    EXPECT_EQ(received.trailerIndex, c.trailerIndex);
}

// The announced total is always the size plus 64 (18001→18065, 0→64, 9000→9064). The trailer index
// is the last chunk's index, or 0 with no chunks.
INSTANTIATE_TEST_SUITE_P(Sizes, TaggedTransfer,
                         ::testing::Values(TaggedCase{18001, 18065, 3, 2}, TaggedCase{0, 64, 0, 0},
                                           TaggedCase{9000, 9064, 1, 0}));

TEST_F(FileTransfer, ProgressReachesTheCallbackInOrder) {
    faults([](sim::TcpFaults& f) { f.progressSequence = {30, 60, 100}; });
    const TempFile file(testing::patternBytes(100));
    std::vector<std::pair<int, std::string>> seen;
    m_handle->setFileTag("fw");
    m_handle->setProgressCallback(
        [&](int percent, const char* tag) { seen.emplace_back(percent, tag ? tag : "(none)"); });
    EXPECT_EQ(send(file.path()), 100);
    EXPECT_EQ(seen,
              (std::vector<std::pair<int, std::string>>{{30, "fw"}, {60, "fw"}, {100, "fw"}}));
}

TEST_F(FileTransfer, BusyAnswerReturnsTwoAndTheNextAttemptGoesThrough) {
    // Only the first begin request gets the busy answer: the first send returns 2 with no file
    // recorded, and the retry completes.
    faults([](sim::TcpFaults& f) { f.fileBeginBusyAnswers = 1; });
    const TempFile file(testing::patternBytes(5000));
    EXPECT_EQ(send(file.path()), 2);
    EXPECT_TRUE(cameraLog().files.empty());
    EXPECT_EQ(send(file.path()), 100);
    EXPECT_EQ(cameraLog().fileBeginRequests, 2);
}

TEST_F(FileTransfer, PayloadOfTheGoAheadIsSkipped) {
    // The 40 bytes after the go-ahead must be read past for the transfer still to end at 100.
    faults([](sim::TcpFaults& f) { f.fileBeginExtraBytes = 40; });
    const TempFile file(testing::patternBytes(5000));
    EXPECT_EQ(send(file.path()), 100);
}

// A device whose progress never reaches 100: the phase ends once the percentage has not
// risen for the stall limit, or once the whole phase has passed its limit.
struct EndlessProgress {
    const char* name;
    std::vector<std::uint32_t> sequence;  // then its last value again and again
    // The third field is the stall limit and the fourth the whole-phase limit, as the cases below
    // use them.
    ProgressTiming timing;
    int result;
    friend void PrintTo(const EndlessProgress& c, std::ostream* os) { *os << c.name; }
};

class ProgressLimits : public FileTransfer,
                       public ::testing::WithParamInterface<EndlessProgress> {};

// Inclusive: steps(10, 90, 10) gives the nine values 10, 20, …, 90.
std::vector<std::uint32_t> steps(std::uint32_t from, std::uint32_t to, std::uint32_t step) {
    std::vector<std::uint32_t> values;
    for (std::uint32_t v = from; v <= to; v += step) values.push_back(v);
    return values;
}

TEST_P(ProgressLimits, EndTheTransfer) {
    const EndlessProgress& c = GetParam();
    faults([&](sim::TcpFaults& f) {
        f.progressSequence = c.sequence;
        // After the sequence, the last value is sent again every 10 ms, so the device never goes
        // silent.
        f.progressRepeatsLast = true;
        f.progressIntervalMs = 10;
    });
    setProgressTiming(*m_handle, c.timing);
    const TempFile file(testing::patternBytes(5000));
    int last = -1;
    m_handle->setProgressCallback([&](int percent, const char*) { last = percent; });
    EXPECT_EQ(send(file.path()), c.result);
    // A stalled device got as far as its last value; the whole-phase limit cuts in earlier.
    if (c.result != kTransferTooLong) {
        // The callback's last percentage must equal the final value the device sent.
        EXPECT_EQ(static_cast<std::uint32_t>(last), c.sequence.back());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressLimits,
    ::testing::Values(
        EndlessProgress{"SamePercentAgainAndAgain", {40}, {20ms, 20, 300ms, 60s}, 8},
        EndlessProgress{
            "RisesThenStaysBelowAHundred", steps(10, 90, 10), {20ms, 20, 300ms, 60s}, 8},
        EndlessProgress{"KeepsRisingPastTheWholePhase", steps(1, 99, 1), {20ms, 20, 60s, 400ms}, 9},
        // The silence rule stays as it was: a device that reports now and then is no
        // silent one, and a slow but rising one finishes.
        EndlessProgress{"SlowButRisingFinishes", steps(10, 100, 10), {20ms, 20, 300ms, 60s}, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileTransfer, TrickledBytesAfterTheGoAheadEndAtTheAnswerLimit) {
    // 200 bytes one every 100 ms: each read comes well within the socket time-out, but the
    // answer as a whole does not come within its bound.
    faults([](sim::TcpFaults& f) {
        f.fileBeginExtraBytes = 200;
        // 200 bytes at 100 ms each take about 20 s, far past the 500 ms answerLimit set below.
        f.fileBeginTrickleMs = 100;
    });
    ProgressTiming timing{20ms, 20};
    timing.answerLimit = 500ms;
    setProgressTiming(*m_handle, timing);
    const TempFile file(testing::patternBytes(5000));
    EXPECT_EQ(send(file.path()), -1);
    // Waits until the camera has logged the begun file, then checks that none of its data arrived.
    ASSERT_TRUE(testing::waitFor([&] { return !cameraLog().files.empty(); }));
    EXPECT_TRUE(onlyFile().chunks.empty());
}

TEST_F(FileTransfer, SilentDeviceEndsTheTransferWithSix) {
    // With 20 waits of 20 ms and no progress at all, the send ends with 6.
    faults([](sim::TcpFaults& f) { f.progressSilent = true; });
    const TempFile file(testing::patternBytes(5000));
    EXPECT_EQ(send(file.path()), 6);
}

TEST_F(FileTransfer, ClearedActiveFlagEndsTheTransferWithSeven) {
    faults([](sim::TcpFaults& f) { f.progressSequence = {30, 60, 100}; });
    const TempFile file(testing::patternBytes(5000));
    std::vector<int> seen;
    m_handle->setProgressCallback([&](int percent, const char*) {
        seen.push_back(percent);
        // Clearing active inside the first callback ends the send with 7 before 60 is reported.
        m_handle->setActive(0);
    });
    EXPECT_EQ(send(file.path()), 7);
    EXPECT_EQ(seen, std::vector<int>{30});
}

TEST_F(FileTransfer, ConnectionClosedMidTransferFails) {
    faults([](sim::TcpFaults& f) { f.closeDataAfterBytes = 9000; });
    // 4 << 20 is 4,194,304 bytes, so the connection closes long before the end and the camera's
    // file stays incomplete.
    const TempFile file(testing::patternBytes(4 << 20));
    EXPECT_EQ(send(file.path()), -1);
    EXPECT_FALSE(onlyFile().complete);
}

TEST_F(FileTransfer, UnreadableFilesFailWithoutSendingChunks) {
    // An empty path and a missing file both fail before any chunk.
    EXPECT_EQ(send(""), -1);
    EXPECT_EQ(send("/nonexistent/fw.img"), -1);
    // A folder opens but every read fails: the transfer ends instead of sending garbage.
    const auto folder = std::filesystem::temp_directory_path();
    EXPECT_EQ(send(folder.string()), -1);
    // A FIFO without a writer is refused, not waited on.
    test::Fifo fifo;
    EXPECT_TRUE(fifo.runWithoutBlocking([&] { EXPECT_EQ(send(fifo.path()), -1); }));
    const auto log = cameraLog();
    // Any file the camera saw begun received no chunk.
    for (const auto& f : log.files) EXPECT_TRUE(f.chunks.empty());
}

TEST_F(FileTransfer, ActiveClearedByAnotherThreadEndsTheTransfer) {
    faults([](sim::TcpFaults& f) { f.progressSilent = true; });
    // 1000 waits of 20 ms allow 20 s of silence, so within the test only the cleared flag can end
    // the send.
    setProgressTiming(*m_handle, ProgressTiming{std::chrono::milliseconds(20), 1000});
    const TempFile file(testing::patternBytes(5000));
    // -100 matches none of the send's expected codes, so a thread that never assigned is caught.
    std::atomic<int> result{-100};
    std::thread sender([&] { result = send(file.path()); });
    // Waits until the transfer has begun before clearing active from this thread.
    ASSERT_TRUE(testing::waitFor([&] { return !cameraLog().files.empty(); }));
    m_handle->setActive(0);
    sender.join();
    EXPECT_EQ(result.load(), 7);
}

}  // namespace
}  // namespace tandrel
