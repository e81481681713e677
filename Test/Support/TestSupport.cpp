/*
 * Gives the tests their scratch directories, whole-file reads and writes, expected big-endian
 * bytes, a file size limit and a way to run other programs. The two classes undo their effect in
 * the destructor, so a test that leaves early still cleans up. runProgram builds on the rest: it
 * sends the child's output to a file in its own scratch directory and reads that back once the
 * child has ended.
 */
#include "TestSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace testsupport {

TemporaryDirectory::TemporaryDirectory() {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset; otherwise the directory would be created directly below the
  // root.
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/velmora-test-XXXXXX";
  // mkdtemp overwrites the six X in place, so it needs a writable copy that ends in a zero byte.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) {
    throw std::runtime_error("mkdtemp failed for " + pattern);
  }
  m_Path = buffer.data();
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(m_Path, ignored);
}

// A file that cannot be opened gives an empty text, the same answer as an empty file.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    throw std::runtime_error("cannot write " + path);
  }
}

bool fileExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

std::string bigEndian32(std::initializer_list<int64_t> words) {
  std::string bytes;
  for (const int64_t word : words) {
    // The conversion wraps modulo 2^32, so -2 becomes FF FF FF FE.
    const uint32_t v = uint32_t(word);
    bytes += {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  }
  return bytes;
}

uint32_t floatBits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

bool vtkPythonAvailable() {
  return fileExists(kSystemPython) &&
         runProgram(kSystemPython, {"-c", "import vtk"}).exitStatus == 0;
}

// SIGXFSZ is ignored before the limit drops, so no write can meet the limit while the signal still
// has its old effect.
FileSizeLimit::FileSizeLimit(rlim_t bytes) : m_Handler(std::signal(SIGXFSZ, SIG_IGN)) {
  m_Read = ::getrlimit(RLIMIT_FSIZE, &m_Saved) == 0;
  struct rlimit lowered = m_Saved;
  // Only the soft limit changes. The hard limit stays, which lets the destructor raise the soft
  // one again without privileges.
  lowered.rlim_cur = bytes;
  m_Active = m_Read && ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
}

FileSizeLimit::~FileSizeLimit() {
  if (m_Read) {
    ::setrlimit(RLIMIT_FSIZE, &m_Saved);
  }
  std::signal(SIGXFSZ, m_Handler);
}

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments) {
  ProgramResult result;
  TemporaryDirectory scratch;
  const std::string capture = scratch.file("output.txt");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, capture.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Must follow the opening of standard output: the duplicate shares its file offset, so the two
  // streams append instead of overwriting each other.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  // A program that reads its input sees the end at once instead of waiting on the terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);

  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    result.output = "cannot start " + program;
    return result;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  // A child ended by a signal skips this and keeps exitStatus at -1, but its output is still
  // returned.
  if (WIFEXITED(status)) {
    result.exitStatus = WEXITSTATUS(status);
  }
  result.output = readFile(capture);
  return result;
}

std::string samplesDirectory() {
  std::error_code ignored;
  return std::filesystem::is_directory(VELMORA_SAMPLES_DIR, ignored) ? VELMORA_SAMPLES_DIR : "";
}

}  // namespace testsupport
