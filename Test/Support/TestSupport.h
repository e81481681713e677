#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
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
// The names in a folder but "." and "..", sorted; empty when it cannot be read.
std::vector<std::string> folderEntries(const std::string& folder);
// Everything below a folder by its path there ("sub/name"): the bytes of each regular file,
// "<directory>", "<link to TARGET>", "<other>" for anything else, and "<gone>" for what went
// between listing and looking; what a run left behind.
std::map<std::string, std::string> folderContents(const std::string& folder);
void writeFile(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);

// Runs a program without a shell; standard output and error are captured together. A program
// still running after timeLimitSeconds (0: no limit) is killed and counts as timed out.
struct ProgramResult {
  int exitStatus = -1;  // -1 when the program did not exit normally
  std::string output;
  bool timedOut = false;
};
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         int timeLimitSeconds = 0);

// A program started in the background, for tests that signal it or run several at once. It is
// killed and reaped if it still runs when the object dies.
class StartedProgram {
 public:
  StartedProgram(const std::string& program, const std::vector<std::string>& arguments);
  ~StartedProgram();
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  bool started() const { return m_Pid > 0; }
  // Whether it still runs (false once it has been waited for).
  bool running();
  void signal(int number);
  // Waits until it ends, killing it after timeLimitSeconds (0: no limit).
  ProgramResult wait(int timeLimitSeconds = 0);

 private:
  TemporaryDirectory m_Scratch;
  int m_Pid = -1;
  int m_Status = 0;
  bool m_Reaped = false;
};

// Runs body in a forked child whose exit status is what body returns: -1 when the child was
// killed for running past timeLimitSeconds or ended by a signal. For tests of calls that might
// block for ever (an open of a FIFO).
int runInChild(const std::function<int()>& body, int timeLimitSeconds);

// The system's Python; Debian's python3-vtk9 gives it VTK's readers, the independent checks of
// the files we write.
inline constexpr const char* kSystemPython = "/usr/bin/python3";
// True when that Python runs and imports vtk (the checks skip otherwise).
bool vtkPythonAvailable();

// While it lives, files of this process may not grow past a number of bytes, and a write beyond
// fails (EFBIG) instead of raising a signal.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool active() const { return m_Active; }

 private:
  struct rlimit m_Saved {};
  bool m_Read = false;
  bool m_Active = false;
  void (*m_Handler)(int) = nullptr;
};

// Expected bytes of binary files: each word's low 32 bits, most significant byte first (a
// negative int as its two's complement, a float as floatBits of it).
std::string bigEndian32(std::initializer_list<int64_t> words);
uint32_t floatBits(float value);

// Folder of the shared sample scans, or an empty text when it is not there.
std::string samplesDirectory();

}  // namespace testsupport
