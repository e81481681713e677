#pragma once

#include <string>

// Opens one file for sequential reading of raw bytes; the owner reads through `fileHandle` and
// the file is closed when the reader is destroyed.
class TavoFileReader64 {
 public:
  explicit TavoFileReader64(const std::string& fileName);
  virtual ~TavoFileReader64();

  TavoFileReader64(const TavoFileReader64&) = delete;
  TavoFileReader64& operator=(const TavoFileReader64&) = delete;

  // True when the file is open for reading. A failure prints one time-stamped line with the
  // system's error number to standard output. A directory is refused like a missing file.
  bool open();

  // The open file descriptor, or -1 when no file is open.
  int fileHandle() const { return m_FileHandle; }
  const std::string& fileName() const { return m_FileName; }

 private:
  void closeHandle();

  std::string m_FileName;
  int m_FileHandle = -1;
};
