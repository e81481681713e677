#include "TestSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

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

StartedProgram::StartedProgram(const std::string& program,
                               const std::vector<std::string>& arguments) {
  const std::string capture = m_Scratch.file("output.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, capture.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);

  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    m_Pid = pid;
  }
  posix_spawn_file_actions_destroy(&actions);
}

StartedProgram::~StartedProgram() {
  if (running()) {
    signal(SIGKILL);
  }
  wait();
}

bool StartedProgram::running() {
  if (m_Pid <= 0 || m_Reaped) {
    return false;
  }
  const pid_t done = waitpid(m_Pid, &m_Status, WNOHANG);
  m_Reaped = done == m_Pid;
  return done == 0;
}

void StartedProgram::signal(int number) {
  if (m_Pid > 0 && !m_Reaped) {
    ::kill(m_Pid, number);
  }
}

ProgramResult StartedProgram::wait(int timeLimitSeconds) {
  ProgramResult result;
  if (m_Pid <= 0) {
    result.output = "the program could not be started";
    return result;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeLimitSeconds);
  while (running()) {
    if (timeLimitSeconds > 0 && std::chrono::steady_clock::now() > deadline) {
      signal(SIGKILL);
      result.timedOut = true;
      waitpid(m_Pid, &m_Status, 0);
      m_Reaped = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (m_Reaped && WIFEXITED(m_Status)) {
    result.exitStatus = WEXITSTATUS(m_Status);
  }
  result.output = readFile(m_Scratch.file("output.txt"));
  return result;
}

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         int timeLimitSeconds) {
  StartedProgram started(program, arguments);
  if (!started.started()) {
    ProgramResult result;
    result.output = "cannot start " + program;
    return result;
  }
  return started.wait(timeLimitSeconds);
}

int runInChild(const std::function<int()>& body, int timeLimitSeconds) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    return -1;
  }
  if (pid == 0) {
    alarm(unsigned(timeLimitSeconds));
    const int status = body();
    std::fflush(nullptr);
    _exit(status);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> folderEntries(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

void addContents(const std::string& folder, const std::string& below,
                 std::map<std::string, std::string>& contents) {
  for (const std::string& name : folderEntries(folder + "/" + below)) {
    const std::string relative = below + name;
    const std::string path = folder + "/" + relative;
    std::string& entry = contents[relative];
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) {
      entry = "<gone>";
    } else if (S_ISREG(info.st_mode)) {
      entry = readFile(path);
    } else if (S_ISLNK(info.st_mode)) {
      char target[4096];
      const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
      entry = "<link to " + std::string(target, size_t(length > 0 ? length : 0)) + ">";
    } else if (S_ISDIR(info.st_mode)) {
      entry = "<directory>";
      addContents(folder, relative + "/", contents);
    } else {
      entry = "<other>";
    }
  }
}

}  // namespace

std::map<std::string, std::string> folderContents(const std::string& folder) {
  std::map<std::string, std::string> contents;
  addContents(folder, "", contents);
  return contents;
}

std::string samplesDirectory() {
  std::error_code ignored;
  return std::filesystem::is_directory(VELMORA_SAMPLES_DIR, ignored) ? VELMORA_SAMPLES_DIR : "";
}

}  // namespace testsupport
