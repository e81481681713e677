/*
 * Keeps a TIFF file in memory while libtiff writes it, then sends it to a descriptor. The free
 * functions are the callbacks libtiff calls; each that needs the file casts its handle back to the
 * TiffMemoryFile and forwards to it. Reads, writes and seeks share one position, and write decides
 * whether a block is copied or borrowed from the pixels. writeTo gathers the pieces in file order,
 * so it belongs after libtiff has flushed or closed its handle.
 */
#include "TiffUtilities/TiffMemoryFile.h"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>

namespace {

// Keeps every written position within the signed types in which sizes and seek targets are
// computed.
constexpr uint64_t kLargestFile = static_cast<uint64_t>(std::numeric_limits<tmsize_t>::max());

// Stores `length` bytes at `offset` of a file held in `bytes`; false when memory runs out.
// libtiff is C, so no exception may pass through it.
bool storeAt(std::vector<uint8_t>& bytes, uint64_t offset, const uint8_t* data, size_t length) {
  try {
    // With 8 bytes held and an offset of 12, this adds four zeros so that the data starts at 12.
    if (offset > bytes.size()) {
      bytes.resize(static_cast<size_t>(offset));
    }
    const size_t at = static_cast<size_t>(offset);
    // Splits the block into a part over existing bytes and a part that is appended: 5 bytes at
    // offset 8 of a 10-byte file overwrite 2 and append 3.
    const size_t overwritten = std::min(length, bytes.size() - at);
    if (overwritten > 0) {
      std::memcpy(bytes.data() + at, data, overwritten);
    }
    bytes.insert(bytes.end(), data + overwritten, data + length);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

TiffMemoryFile& fileOf(thandle_t handle) { return *static_cast<TiffMemoryFile*>(handle); }

tmsize_t readProc(thandle_t handle, void* data, tmsize_t count) {
  return fileOf(handle).read(data, count);
}

tmsize_t writeProc(thandle_t handle, void* data, tmsize_t count) {
  return fileOf(handle).write(data, count);
}

toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
  return fileOf(handle).seek(offset, whence);
}

// The object belongs to the caller and must keep its bytes past TIFFClose, because writeTo may run
// afterwards.
int closeProc(thandle_t) { return 0; }

toff_t sizeProc(thandle_t handle) { return fileOf(handle).size(); }

// Nothing to map: libtiff then reads through readProc.
int mapProc(thandle_t, void**, toff_t*) { return 0; }

void unmapProc(thandle_t, void*, toff_t) {}

}  // namespace

TiffMemoryFile::TiffMemoryFile(const uint8_t* pixels, size_t pixelBytes)
    : m_Pixels(pixels), m_PixelBytes(pixels != nullptr ? pixelBytes : 0) {}

TIFF* TiffMemoryFile::openForWriting(const std::string& name) {
  // `this` becomes the handle of every callback, so the object must outlive the returned TIFF.
  return TIFFClientOpen(name.c_str(), "w", this, &readProc, &writeProc, &seekProc, &closeProc,
                        &sizeProc, &mapProc, &unmapProc);
}

uint64_t TiffMemoryFile::size() const {
  return m_Before.size() + m_BorrowedLength + m_After.size();
}

void TiffMemoryFile::ownEverything() {
  // Joining the pieces in file order leaves every offset as it was, so m_Position stays valid.
  m_Before.insert(m_Before.end(), m_Borrowed, m_Borrowed + m_BorrowedLength);
  m_Before.insert(m_Before.end(), m_After.begin(), m_After.end());
  m_Borrowed = nullptr;
  m_BorrowedLength = 0;
  m_After.clear();
}

tmsize_t TiffMemoryFile::read(void* data, tmsize_t count) {
  if (count < 0) {
    return -1;
  }
  if (m_Borrowed != nullptr) {
    try {
      ownEverything();
    } catch (const std::exception&) {
      return -1;
    }
  }
  if (m_Position >= m_Before.size()) {
    return 0;
  }
  const size_t at = static_cast<size_t>(m_Position);
  const size_t copied = std::min(static_cast<size_t>(count), m_Before.size() - at);
  std::memcpy(data, m_Before.data() + at, copied);
  m_Position += copied;
  return static_cast<tmsize_t>(copied);
}

tmsize_t TiffMemoryFile::write(const void* data, tmsize_t count) {
  // Subtracting from the limit avoids the overflow that position plus count could cause; the sign
  // test comes first because a negative count would wrap in the cast.
  if (count < 0 || m_Position > kLargestFile - static_cast<uint64_t>(count)) {
    return -1;
  }
  if (count == 0) {
    return 0;  // as on a file: writing nothing past the end does not lengthen it
  }
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  const size_t length = static_cast<size_t>(count);
  const uint64_t end = m_Position + length;
  if (m_Borrowed == nullptr) {
    // std::less orders pointers into unrelated arrays, for which the plain operator gives no
    // dependable answer.
    const std::less<const uint8_t*> before;
    const bool fromPixels = m_Pixels != nullptr && !before(bytes, m_Pixels) &&
                            !before(m_Pixels + m_PixelBytes, bytes + length);
    // Only an exact append can be borrowed. After 8 own bytes, 300 pixel bytes written at position
    // 8 become the piece from 8 up to 308.
    if (fromPixels && m_Position == m_Before.size()) {
      m_Borrowed = bytes;
      m_BorrowedLength = length;
    } else if (!storeAt(m_Before, m_Position, bytes, length)) {
      return -1;
    }
  } else {
    const uint64_t pieceStart = m_Before.size();
    const uint64_t pieceEnd = pieceStart + m_BorrowedLength;
    bool stored = false;
    // A block ending at or before the piece cannot lengthen m_Before, so the piece keeps its
    // offset.
    if (end <= pieceStart) {
      stored = storeAt(m_Before, m_Position, bytes, length);
    } else if (m_Position >= pieceEnd) {
      // Offsets in m_After count from the end of the piece: with that end at 308, position 310 is
      // offset 2 and two zeros precede it.
      stored = storeAt(m_After, m_Position - pieceEnd, bytes, length);
    } else {
      try {
        ownEverything();
        stored = storeAt(m_Before, m_Position, bytes, length);
      } catch (const std::exception&) {
        stored = false;
      }
    }
    if (!stored) {
      return -1;
    }
  }
  // Reached only after a successful store, so a failed write leaves the position alone.
  m_Position = end;
  return count;
}

toff_t TiffMemoryFile::seek(toff_t offset, int whence) {
  int64_t base = 0;
  if (whence == SEEK_CUR) {
    base = static_cast<int64_t>(m_Position);
  } else if (whence == SEEK_END) {
    base = static_cast<int64_t>(size());
  } else if (whence != SEEK_SET) {
    return static_cast<toff_t>(-1);
  }
  // libtiff passes a step back from the position or the end as a wrapped unsigned value.
  int64_t target = 0;
  // A step of -4 arrives as 2^64 - 4 and the cast restores it: from position 10 the target is 6,
  // from 2 it is refused. A target past the end is accepted.
  if (__builtin_add_overflow(base, static_cast<int64_t>(offset), &target) || target < 0) {
    return static_cast<toff_t>(-1);
  }
  m_Position = static_cast<uint64_t>(target);
  return static_cast<toff_t>(target);
}

bool TiffMemoryFile::writeTo(int handle) const {
  iovec parts[3];
  int count = 0;
  const auto add = [&](const uint8_t* bytes, size_t length) {
    if (length > 0) {
      parts[count].iov_base = const_cast<uint8_t*>(bytes);
      parts[count].iov_len = length;
      ++count;
    }
  };
  add(m_Before.data(), m_Before.size());
  add(m_Borrowed, m_BorrowedLength);
  add(m_After.data(), m_After.size());
  iovec* next = parts;
  while (count > 0) {
    const ssize_t done = ::writev(handle, next, count);
    if (done < 0 && errno == EINTR) {
      continue;
    }
    // Zero counts as a failure too, otherwise the loop could repeat without progress.
    if (done <= 0) {
      return false;
    }
    size_t left = static_cast<size_t>(done);
    // With pieces of 8, 300 and 20 bytes and 108 written, the first is dropped and the second
    // resumes at its byte 100 with 200 left.
    while (count > 0 && left >= next->iov_len) {
      left -= next->iov_len;
      ++next;
      --count;
    }
    if (count > 0) {
      next->iov_base = static_cast<uint8_t*>(next->iov_base) + left;
      next->iov_len -= left;
    }
  }
  return true;
}
