#pragma once

#include <hdf5.h>

#include <string>

#include "TestSupport.h"

// A new HDF5 file in a temporary directory, open read-write for the test's lifetime.
class H5TestFile {
 public:
  H5TestFile();
  ~H5TestFile();
  H5TestFile(const H5TestFile&) = delete;
  H5TestFile& operator=(const H5TestFile&) = delete;

  hid_t id() const { return m_Id; }
  const std::string& path() const { return m_Path; }
  const testsupport::TemporaryDirectory& directory() const { return m_Directory; }
  // Closes the file (flushing it for an outside reader); id() is -1 afterwards.
  void close();

 private:
  testsupport::TemporaryDirectory m_Directory;
  std::string m_Path;
  hid_t m_Id = -1;
};

// Standard output of a block, with the HDF5 error stack (written to standard error) kept apart.
class OutputCapture {
 public:
  OutputCapture();
  ~OutputCapture();
  // Ends the capture and returns standard output and standard error of the block.
  std::string stdoutText();
  std::string stderrText() const { return m_Err; }

 private:
  bool m_Active = true;
  std::string m_Out;
  std::string m_Err;
};
