#include "Tavo/TavoFileReader64.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "Tavo/TavoFileSystem.h"

TavoFileReader64::TavoFileReader64(const std::string& fileName) : m_FileName(fileName) {}

TavoFileReader64::~TavoFileReader64() { closeHandle(); }

bool TavoFileReader64::open() {
  closeHandle();
  int handle = -1;
  do {
    // Non-blocking only for the open itself: a FIFO without a writer must not hang it.
    handle = ::open(m_FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (handle < 0 && errno == EINTR);

  int error = handle < 0 ? errno : 0;
  if (handle >= 0) {
    // Reading a directory's descriptor fails later with EISDIR; say so at the open instead.
    struct stat info;
    if (::fstat(handle, &info) != 0) {
      error = errno;
    } else if (S_ISDIR(info.st_mode)) {
      error = EISDIR;
    } else {
      const int flags = ::fcntl(handle, F_GETFL);
      if (flags < 0 || ::fcntl(handle, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        error = errno;
      }
    }
    if (error != 0) {
      ::close(handle);
      handle = -1;
    }
  }
  if (handle < 0) {
    std::cout << TavoFileSystem::timeStampPrefix() << "Error: Failed to open file: " << m_FileName
              << " Error code:(" << error << ")" << std::endl;
    return false;
  }
  // Only a hint: a failure changes nothing about what is read.
  (void)::posix_fadvise(handle, 0, 0, POSIX_FADV_SEQUENTIAL);
  m_FileHandle = handle;
  return true;
}

void TavoFileReader64::closeHandle() {
  if (m_FileHandle < 0) {
    return;
  }
  // Linux releases the descriptor even when close reports EINTR, so it is never retried.
  if (::close(m_FileHandle) != 0) {
    std::cout << "TAVOFILEREADER_CLASS_NAME:: Error Closing File " << m_FileName << std::endl;
  }
  m_FileHandle = -1;
}
