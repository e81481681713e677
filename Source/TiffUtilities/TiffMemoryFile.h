#pragma once

#include <tiffio.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A file that libtiff writes into memory, so that the finished file reaches the system in one
// write instead of libtiff's many small writes and seeks. Reads, writes and seeks behave as on a
// file: a write past the end leaves zeros before it, and no position lies before the start.
//
// libtiff writes an uncompressed strip straight from the caller's pixels. When that write
// appends to the file, the pixels are not copied: they stay a borrowed piece of the file between
// the bytes before and after them, until a write or a read reaches into the piece.
class TiffMemoryFile {
 public:
  // `pixels` (which may be null) must stay valid and unchanged while the file is in use.
  TiffMemoryFile(const uint8_t* pixels, size_t pixelBytes);

  TiffMemoryFile(const TiffMemoryFile&) = delete;
  TiffMemoryFile& operator=(const TiffMemoryFile&) = delete;

  // libtiff's handle on this file ("w" mode), or null; `name` is the one its messages show.
  TIFF* openForWriting(const std::string& name);

  // The file operations, as lseek, read and write answer them (-1 for a failure).
  tmsize_t read(void* data, tmsize_t count);
  tmsize_t write(const void* data, tmsize_t count);
  toff_t seek(toff_t offset, int whence);
  uint64_t size() const;

  // Writes the whole file to the open descriptor in one gathered write, resuming a short one.
  bool writeTo(int handle) const;

 private:
  // The borrowed piece and the bytes after it become ordinary bytes of m_Before.
  void ownEverything();

  const uint8_t* m_Pixels;
  size_t m_PixelBytes;
  // The whole file while nothing is borrowed; otherwise the bytes before the borrowed piece.
  std::vector<uint8_t> m_Before;
  const uint8_t* m_Borrowed = nullptr;
  size_t m_BorrowedLength = 0;
  std::vector<uint8_t> m_After;
  uint64_t m_Position = 0;
};
