#include "BaseLib/VQDebugCapture.h"
#include "BaseLib/VQFile.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

using namespace VQBaseLib;
using mobrel_test::readFile;
using mobrel_test::TempDir;
using mobrel_test::writeFile;

namespace {

constexpr int kSlots = 8;

class FileHandles : public ::testing::Test {
protected:
    void TearDown() override {
        for (int handle = 1; handle <= kSlots; ++handle)
            VQ_API_FILE_CLOSE(handle);
    }
    TempDir dir;
};

} // namespace

// Written through one handle, read back through another; the length leaves the position at the
// start, so a read after it begins at the first byte again.
TEST_F(FileHandles, WriteThenReadBack) {
    std::string path = dir.file("data.bin");
    int out = VQ_API_FILE_OPEN(path.c_str(), "wb");
    ASSERT_NE(0, out);
    EXPECT_EQ(3, VQ_API_FILE_WRITE("abcdef", 2, 3, out));
    EXPECT_EQ(0, VQ_API_FILE_CLOSE(out));

    int in = VQ_API_FILE_OPEN(path.c_str(), "rb");
    ASSERT_NE(0, in);
    char buffer[8] = {};
    EXPECT_EQ(2, VQ_API_FILE_READ(buffer, 1, 2, in));
    EXPECT_EQ(6, VQ_API_FILE_GET_LENGTH(in));
    EXPECT_EQ(6, VQ_API_FILE_READ(buffer, 1, sizeof buffer, in));
    EXPECT_STREQ("abcdef", buffer);
}

// Handles are slots 1-8, taken first-free; a ninth open fails with 0 until a slot is freed.
TEST_F(FileHandles, EightSlotsThenNone) {
    std::string path = dir.file("shared.txt");
    writeFile(path, "x");
    for (int expected = 1; expected <= kSlots; ++expected)
        ASSERT_EQ(expected, VQ_API_FILE_OPEN(path.c_str(), "r"));
    EXPECT_EQ(0, VQ_API_FILE_OPEN(path.c_str(), "r"));
    EXPECT_EQ(0, VQ_API_FILE_CLOSE(3));
    EXPECT_EQ(3, VQ_API_FILE_OPEN(path.c_str(), "r"));
}

// A file that cannot be opened gives 0 and takes no slot; handles that name no open file are
// refused by every operation.
TEST_F(FileHandles, BadPathsAndHandlesAreRefused) {
    EXPECT_EQ(0, VQ_API_FILE_OPEN(dir.file("missing").c_str(), "r"));
    EXPECT_EQ(0, VQ_API_FILE_OPEN(nullptr, "r"));
    char buffer[4];
    for (int handle : {0, 1, kSlots + 1, -1}) {
        EXPECT_EQ(-1, VQ_API_FILE_CLOSE(handle)) << handle;
        EXPECT_EQ(0, VQ_API_FILE_READ(buffer, 1, 4, handle)) << handle;
        EXPECT_EQ(0, VQ_API_FILE_WRITE(buffer, 1, 4, handle)) << handle;
        EXPECT_EQ(-1, VQ_API_FILE_GET_LENGTH(handle)) << handle;
    }
    std::string path = dir.file("real.txt");
    writeFile(path, "x");
    EXPECT_EQ(1, VQ_API_FILE_OPEN(path.c_str(), "r"));
}

namespace {

struct Capture {
    const char* file;
    void (*open)();
    void (*save)(const char*, int);
    void (*close)();
};

const Capture kCaptures[] = {
    {"log_send.txt", XP_DEBUG_OPEN_SENDDATA_LOG, XP_DEBUG_SAVE_SENDDATA_LOG,
     XP_DEBUG_CLOSE_SENDDATA_LOG},
    {"log_recv.txt", XP_DEBUG_OPEN_RECVDATA_LOG, XP_DEBUG_SAVE_RECVDATA_LOG,
     XP_DEBUG_CLOSE_RECVDATA_LOG},
};

// Runs the test inside a fresh working directory, since the captures are written there.
class DebugCapture : public ::testing::Test {
protected:
    void SetUp() override {
        char* cwd = getcwd(nullptr, 0);
        m_previous = cwd;
        free(cwd);
        ASSERT_EQ(0, chdir(dir.path().c_str()));
    }
    void TearDown() override { ASSERT_EQ(0, chdir(m_previous.c_str())); }
    TempDir dir;

private:
    std::string m_previous;
};

} // namespace

// Raw bytes, zeros included, are appended while the capture is open; reopening truncates.
TEST_F(DebugCapture, AppendsRawBytesAndReopeningTruncates) {
    for (const Capture& capture : kCaptures) {
        capture.open();
        capture.save("ab\0c", 4);
        capture.save("de", 2);
        capture.save("ignored", -1);
        capture.close();
        EXPECT_EQ(std::string("ab\0cde", 6), readFile(dir.file(capture.file))) << capture.file;

        capture.open();
        capture.save("new", 3);
        capture.close();
        capture.save("after close", 11);
        EXPECT_EQ("new", readFile(dir.file(capture.file))) << capture.file;
    }
}

// Saving to a capture that was never opened writes no file.
TEST_F(DebugCapture, ClosedCaptureWritesNothing) {
    for (const Capture& capture : kCaptures) {
        capture.save("lost", 4);
        capture.close();
        EXPECT_NE(0, access(dir.file(capture.file).c_str(), F_OK)) << capture.file;
    }
}
