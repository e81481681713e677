#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>
#include <string>

#include "FileCases.h"
#include "Tavo/TavoFileReader64.h"
#include "TestSupport.h"

using testsupport::TemporaryDirectory;

TEST(TavoFileReader64, OpensForReadingThroughItsHandle) {
  TemporaryDirectory dir;
  const std::string path = dir.file("bytes.bin");
  // The explicit length 5 is needed because the text holds a zero byte, where a plain C string
  // would stop after three bytes.
  testsupport::writeFile(path, std::string("\x01\x02\x03\x00\xff", 5));

  // Lives outside the block so that the number can still be probed after the reader is gone.
  int handle = -1;
  {
    TavoFileReader64 reader(path);
    EXPECT_EQ(reader.fileHandle(), -1);
    ASSERT_TRUE(reader.open());
    handle = reader.fileHandle();
    ASSERT_GE(handle, 0);
    EXPECT_TRUE((::fcntl(handle, F_GETFD) & FD_CLOEXEC) != 0);
    EXPECT_EQ(::fcntl(handle, F_GETFL) & O_ACCMODE, O_RDONLY);
    char bytes[8] = {};
    // Eight bytes are asked for, so an answer of exactly 5 also shows that nothing follows the
    // content.
    EXPECT_EQ(::read(handle, bytes, sizeof bytes), 5);
    EXPECT_EQ(std::string(bytes, 5), std::string("\x01\x02\x03\x00\xff", 5));
    // Capture starts inside the block to cover the destructor that runs at its end.
    testing::internal::CaptureStdout();
  }
  // Destruction closes the handle without a word.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // fcntl fails with EBADF on a number that is no longer open, which proves the close.
  EXPECT_EQ(::fcntl(handle, F_GETFD), -1);
  EXPECT_EQ(errno, EBADF);
}

struct OpenFailureCase {
  const char* name;
  const char* entry;  // below the temporary directory; "" is the directory itself
  int error;
};

// Names the case in test listings and failure reports instead of dumping its bytes.
void PrintTo(const OpenFailureCase& c, std::ostream* out) {
  *out << c.name << " (errno " << c.error << ")";
}

class TavoFileReader64OpenFailure : public ::testing::TestWithParam<OpenFailureCase> {};

TEST_P(TavoFileReader64OpenFailure, PrintsTheTimeStampedLineWithTheErrorNumber) {
  TemporaryDirectory dir;
  const std::string path = GetParam().entry[0] == '\0' ? dir.path() : dir.file(GetParam().entry);
  testing::internal::CaptureStdout();
  {
    TavoFileReader64 reader(path);
    EXPECT_FALSE(reader.open());
    EXPECT_EQ(reader.fileHandle(), -1);
  }
  const std::string output = testing::internal::GetCapturedStdout();
  const std::string expected = "Error: Failed to open file: " + path + " Error code:(" +
                               std::to_string(GetParam().error) + ")\n";
  // "[YYYY:MM:DD hh:mm:ss] " comes first.
  ASSERT_GT(output.size(), 22u) << output;
  // A '9' stands for any digit, and other characters must match exactly.
  const std::string shape = "[9999:99:99 99:99:99] ";
  for (size_t i = 0; i < shape.size(); ++i) {
    const bool digit = output[i] >= '0' && output[i] <= '9';
    EXPECT_TRUE(shape[i] == '9' ? digit : output[i] == shape[i]) << output;
  }
  EXPECT_EQ(output.substr(22), expected);
}

// POSIX open() accepts a directory for reading, so the EISDIR case needs more from the reader than
// a plain open.
INSTANTIATE_TEST_SUITE_P(Cases, TavoFileReader64OpenFailure,
                         ::testing::Values(OpenFailureCase{"MissingFile", "absent", ENOENT},
                                           OpenFailureCase{"MissingFolder", "no/such", ENOENT},
                                           OpenFailureCase{"Directory", "", EISDIR}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TavoFileReader64, SecondOpenReplacesTheFirstHandle) {
  TemporaryDirectory dir;
  const std::string path = dir.file("f");
  testsupport::writeFile(path, "abc");
  TavoFileReader64 reader(path);
  ASSERT_TRUE(reader.open());
  const int first = reader.fileHandle();
  ASSERT_TRUE(reader.open());
  char byte = 0;
  EXPECT_EQ(::read(reader.fileHandle(), &byte, 1), 1);
  EXPECT_EQ(byte, 'a');
  // The system hands out the lowest free number, so a handle closed before the second open may
  // come back with the same value. Only when the numbers differ must the first one be closed.
  if (reader.fileHandle() != first) {
    EXPECT_EQ(::fcntl(first, F_GETFD), -1);
  }
}

TEST(TavoFileReader64, PipeWithoutWriterOpensWithoutWaitingAndReadsBlocking) {
  TemporaryDirectory dir;
  const std::string path = dir.file("pipe");
  ASSERT_TRUE(testsupport::makeNotAFile(testsupport::NotAFile::Fifo, path));
  TavoFileReader64 reader(path);
  ASSERT_TRUE(reader.open());
  EXPECT_EQ(::fcntl(reader.fileHandle(), F_GETFL) & O_NONBLOCK, 0);
}
