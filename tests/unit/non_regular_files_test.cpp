/*
 * Checks that every reader of a user-chosen file refuses FIFOs, devices, folders and the empty
 * path without blocking. Each test runs once per reader in kReaders. A last test checks that
 * openRegularFile reports why it refused a path.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>

#include "core/maintenance/page_files.h"
#include "core/params/default_params_file.h"
#include "core/status_texts.h"
#include "non_regular_files.h"
#include "protocol/regular_file.h"

using namespace tandrel;
using tandrel::test::Fifo;

namespace {

// Every reader of a file the tool takes from the user, and whether it refused the path.
struct Reader {
    const char* name;
    std::function<bool(const std::string&)> refuses;
};

const Reader kReaders[] = {
    {"DefaultsFile",
     [](const std::string& path) {
         // Only the cannot-open refusal counts here; other errors from reading the file do not.
         const auto text = readDefaultsFile(path, kMaxVerifyText);
         return std::holds_alternative<DefaultsFileError>(text) &&
                std::get<DefaultsFileError>(text).rowText == kStatusCannotOpenFile;
     }},
    {"FileStart", [](const std::string& path) { return !readFileStart(path, 20000); }},
    {"Md5", [](const std::string& path) { return !md5OfFile(path); }},
    {"OpenRegularFile", [](const std::string& path) { return openRegularFile(path) == nullptr; }},
};

class NonRegularFile : public ::testing::TestWithParam<Reader> {};

TEST_P(NonRegularFile, AFifoWithoutWriterIsRefusedWithoutWaiting) {
    Fifo fifo;
    bool refused = false;
    // A FIFO with no writer would block an open or a read, so the call must return and refuse.
    EXPECT_TRUE(fifo.runWithoutBlocking([&] { refused = GetParam().refuses(fifo.path()); }));
    EXPECT_TRUE(refused);
}

TEST_P(NonRegularFile, DevicesAndFoldersAreRefused) {
    // /dev/zero never ends: a reader that took it would read forever.
    for (const char* path : {"/dev/zero", "/dev/null", "/tmp", ""})
        EXPECT_TRUE(GetParam().refuses(path)) << path;
}

INSTANTIATE_TEST_SUITE_P(Readers, NonRegularFile, ::testing::ValuesIn(kReaders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RegularFile, TellsAFileOfTheWrongKindFromAMissingOne) {
    Fifo fifo;
    // why is overwritten on each refusal: NotRegular for the FIFO, CannotOpen for a path that does
    // not exist.
    FileRefusal why = FileRefusal::None;
    EXPECT_EQ(openRegularFile(fifo.path(), &why), nullptr);
    EXPECT_EQ(why, FileRefusal::NotRegular);
    EXPECT_EQ(openRegularFile(fifo.path() + "-missing", &why), nullptr);
    EXPECT_EQ(why, FileRefusal::CannotOpen);
    EXPECT_FALSE(isRegularFile(fifo.path()));
}

}  // namespace
