#pragma once

#include <string>
#include <vector>

namespace testsupport {

// A fresh directory below $TMPDIR (or /tmp), removed with everything in it on destruction.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::string& path() const { return m_Path; }
  std::string file(const std::string& name) const { return m_Path + "/" + name; }

 private:
  std::string m_Path;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);

// Runs a program without a shell; standard output and error are captured together.
struct ProgramResult {
  int exitStatus = -1;  // -1 when the program did not exit normally
  std::string output;
};
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments);

// Folder of the shared sample scans, or an empty text when it is not there.
std::string samplesDirectory();

}  // namespace testsupport
