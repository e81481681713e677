#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "TiffUtilities/TiffMemoryFile.h"

namespace {

using testsupport::TemporaryDirectory;

// The same operations on a real file and on the memory file; every answer must agree, and the
// memory file written out must equal the real one.
class FileTwins {
 public:
  FileTwins(const std::string& path, const std::vector<uint8_t>& pixels)
      : m_Path(path), m_Memory(pixels.data(), pixels.size()) {
    m_Real = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  }
  ~FileTwins() {
    if (m_Real >= 0) {
      ::close(m_Real);
    }
  }
  bool opened() const { return m_Real >= 0; }

  void write(const uint8_t* bytes, size_t count) {
    const ssize_t real = ::write(m_Real, bytes, count);
    ASSERT_EQ(m_Memory.write(bytes, static_cast<tmsize_t>(count)), real);
  }
  void seek(int64_t offset, int whence) {
    const off_t real = ::lseek(m_Real, offset, whence);
    const toff_t memory = m_Memory.seek(static_cast<toff_t>(offset), whence);
    ASSERT_EQ(memory, real < 0 ? static_cast<toff_t>(-1) : static_cast<toff_t>(real));
  }
  void read(size_t count) {
    std::vector<uint8_t> real(count), memory(count);
    const ssize_t got = ::read(m_Real, real.data(), count);
    ASSERT_EQ(m_Memory.read(memory.data(), static_cast<tmsize_t>(count)), got);
    real.resize(static_cast<size_t>(got));
    memory.resize(static_cast<size_t>(got));
    ASSERT_EQ(memory, real);
  }
  void expectSameContent() {
    const off_t size = ::lseek(m_Real, 0, SEEK_END);
    EXPECT_EQ(m_Memory.size(), static_cast<uint64_t>(size));
    const std::string copy = m_Path + ".copy";
    const int out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(out, 0);
    EXPECT_TRUE(m_Memory.writeTo(out));
    ::close(out);
    EXPECT_TRUE(testsupport::readFile(copy) == testsupport::readFile(m_Path));
  }

 private:
  std::string m_Path;
  int m_Real = -1;
  TiffMemoryFile m_Memory;
};

std::vector<uint8_t> numbered(size_t count, uint8_t seed) {
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i) {
    bytes[i] = static_cast<uint8_t>(i * 31 + seed);
  }
  return bytes;
}

}  // namespace

// What libtiff does for a single strip: header, strip appended from the pixels, texts past the
// end, the directory in the gap, the header patched.
TEST(TiffMemoryFile, BorrowedStripBetweenHeaderAndDirectory) {
  TemporaryDirectory dir;
  const std::vector<uint8_t> pixels = numbered(5000, 3);
  const std::vector<uint8_t> other = numbered(300, 200);
  FileTwins twins(dir.file("strip"), pixels);
  ASSERT_TRUE(twins.opened());
  twins.write(other.data(), 8);
  twins.seek(0, SEEK_END);
  twins.write(pixels.data(), pixels.size());
  twins.seek(5100, SEEK_SET);
  twins.write(other.data() + 8, 40);
  twins.seek(5008, SEEK_SET);
  twins.write(other.data() + 50, 92);
  twins.seek(4, SEEK_SET);
  twins.write(other.data() + 150, 4);
  twins.expectSameContent();
}

// A write or a read that reaches into the borrowed pixels turns them into owned bytes first.
TEST(TiffMemoryFile, TouchingTheBorrowedPiece) {
  TemporaryDirectory dir;
  const std::vector<uint8_t> pixels = numbered(4096, 9);
  const std::vector<uint8_t> other = numbered(100, 77);
  for (const int64_t at : {0, 10, 2000, 4100, 4104}) {
    FileTwins twins(dir.file("touch" + std::to_string(at)), pixels);
    ASSERT_TRUE(twins.opened());
    twins.write(other.data(), 8);
    twins.write(pixels.data() + 16, 4000);
    twins.seek(at, SEEK_SET);
    twins.write(other.data() + 8, 50);
    twins.seek(at / 2, SEEK_SET);
    twins.read(3000);
    twins.expectSameContent();
  }
}

// Writing nothing past the end, before and after the borrowed pixels, leaves the length as it is.
TEST(TiffMemoryFile, EmptyWritePastTheEnd) {
  TemporaryDirectory dir;
  const std::vector<uint8_t> pixels = numbered(64, 5);
  FileTwins twins(dir.file("empty"), pixels);
  ASSERT_TRUE(twins.opened());
  twins.write(pixels.data(), 4);
  twins.seek(100, SEEK_SET);
  twins.write(pixels.data(), 0);
  twins.seek(0, SEEK_END);
  twins.write(pixels.data() + 4, 60);
  twins.seek(500, SEEK_SET);
  twins.write(pixels.data(), 0);
  twins.expectSameContent();
}

// Random writes (from the pixels or elsewhere), seeks from all three origins, and reads.
TEST(TiffMemoryFile, RandomOperationsMatchARealFile) {
  TemporaryDirectory dir;
  const std::vector<uint8_t> pixels = numbered(20000, 1);
  const std::vector<uint8_t> other = numbered(20000, 101);
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    FileTwins twins(dir.file("random" + std::to_string(round)), pixels);
    ASSERT_TRUE(twins.opened());
    for (int step = 0; step < 40; ++step) {
      const size_t count = random() % 3000;
      const size_t from = random() % (pixels.size() - count);
      switch (random() % 6) {
        case 0:
          twins.write(pixels.data() + from, count);
          break;
        case 1:
          twins.write(other.data() + from, count);
          break;
        case 2:
          twins.seek(static_cast<int64_t>(random() % 30000), SEEK_SET);
          break;
        case 3:
          twins.seek(static_cast<int64_t>(random() % 8000) - 4000, SEEK_CUR);
          break;
        case 4:
          twins.seek(static_cast<int64_t>(random() % 8000) - 6000, SEEK_END);
          break;
        default:
          twins.read(count);
          break;
      }
      if (HasFatalFailure()) {
        return;
      }
    }
    twins.expectSameContent();
  }
}
