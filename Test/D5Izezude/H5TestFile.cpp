/*
 * Implements the test fixtures: an HDF5 file created in a temporary directory, and a capture of
 * both output streams that ends at the first stdoutText() call or on destruction.
 */
#include "H5TestFile.h"

#include <gtest/gtest.h>

H5TestFile::H5TestFile() : m_Path(m_Directory.file("test.h5")) {
  m_Id = H5Fcreate(m_Path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
  EXPECT_GE(m_Id, 0) << "cannot create " << m_Path;
}

H5TestFile::~H5TestFile() { close(); }

void H5TestFile::close() {
  if (m_Id >= 0) {
    EXPECT_GE(H5Fclose(m_Id), 0);
    // Makes a second close harmless, such as the destructor's after an explicit one.
    m_Id = -1;
  }
}

OutputCapture::OutputCapture() {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
}

OutputCapture::~OutputCapture() { stdoutText(); }

std::string OutputCapture::stdoutText() {
  // The streams can be collected only once; later calls return the saved text.
  if (m_Active) {
    // HDF5 writes its stack through C stdio; flush it into the captured descriptor.
    fflush(stdout);
    fflush(stderr);
    m_Out = testing::internal::GetCapturedStdout();
    m_Err = testing::internal::GetCapturedStderr();
    m_Active = false;
  }
  return m_Out;
}
