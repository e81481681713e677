#include "Tavo/TavoPathCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Tavo/TavoFileSystem.h"

TavoPathKind tavoPathKindOfMode(unsigned int mode) {
  if (S_ISDIR(mode)) {
    return TavoPathKind::Directory;
  }
  if (S_ISFIFO(mode)) {
    return TavoPathKind::Fifo;
  }
  if (S_ISSOCK(mode)) {
    return TavoPathKind::Socket;
  }
  if (S_ISCHR(mode)) {
    return TavoPathKind::CharacterDevice;
  }
  if (S_ISBLK(mode)) {
    return TavoPathKind::BlockDevice;
  }
  return TavoPathKind::Regular;
}

namespace {

// The path made absolute with its folder resolved by the system (links, "..", "."), so that two
// spellings of a file not yet made compare equal; a folder that does not exist is tidied as text.
std::string normalisedPath(const std::string& path) {
  std::string absolute = TavoFileSystem::toAbsolutePath(tavoLinkTarget(path));
  while (absolute.size() > 1 && absolute.back() == '/') {
    absolute.pop_back();
  }
  const size_t slash = absolute.rfind('/');
  const std::string folder = slash == 0 ? std::string("/") : absolute.substr(0, slash);
  const std::string name = absolute.substr(slash + 1);
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(folder.c_str(), nullptr),
                                                             &std::free);
  if (resolved == nullptr) {
    return TavoFileSystem::tidyPath(absolute);
  }
  const std::string base = resolved.get();
  return TavoFileSystem::tidyPath(base == "/" ? "/" + name : base + "/" + name);
}

std::string quoted(const std::string& role, const std::string& path) {
  return role + " '" + path + "'";
}

}  // namespace

std::string tavoLinkTarget(const std::string& path) {
  std::string current = path;
  // The system gives up on longer chains too (ELOOP).
  for (int depth = 0; depth < 40; ++depth) {
    struct stat info;
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      return current;
    }
    std::string target(size_t(info.st_size > 0 ? info.st_size : PATH_MAX) + 1, '\0');
    const ssize_t length = ::readlink(current.c_str(), &target[0], target.size());
    if (length < 0 || size_t(length) >= target.size()) {
      return current;
    }
    target.resize(size_t(length));
    if (!target.empty() && target[0] != '/') {
      const size_t slash = current.rfind('/');
      target = (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) + target;
    }
    current = target;
  }
  return path;
}

TavoPathKind tavoPathKind(const std::string& path) {
  struct stat info;
  if (path.empty() || ::stat(path.c_str(), &info) != 0) {
    return TavoPathKind::Missing;
  }
  return tavoPathKindOfMode(info.st_mode);
}

const char* tavoPathKindText(TavoPathKind kind) {
  switch (kind) {
    case TavoPathKind::Missing:
      return "nothing";
    case TavoPathKind::Regular:
      return "a file";
    case TavoPathKind::Directory:
      return "a directory";
    case TavoPathKind::Fifo:
      return "a FIFO";
    case TavoPathKind::Socket:
      return "a socket";
    case TavoPathKind::CharacterDevice:
      return "a character device";
    case TavoPathKind::BlockDevice:
      return "a block device";
  }
  return "nothing";
}

int tavoOpenRegularInput(const std::string& path, std::string* problem) {
  const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (handle < 0) {
    // A socket cannot be opened at all (ENXIO): say what it is rather than the system's words.
    const int number = errno;
    const TavoPathKind kind = tavoPathKind(path);
    *problem = kind == TavoPathKind::Missing || kind == TavoPathKind::Regular
                   ? std::strerror(number)
                   : std::string("it is ") + tavoPathKindText(kind) + ", not a regular file";
    return -1;
  }
  struct stat info;
  if (::fstat(handle, &info) != 0) {
    *problem = std::strerror(errno);
    ::close(handle);
    return -1;
  }
  const TavoPathKind kind = tavoPathKindOfMode(info.st_mode);
  if (kind != TavoPathKind::Regular) {
    *problem = std::string("it is ") + tavoPathKindText(kind) + ", not a regular file";
    ::close(handle);
    return -1;
  }
  // Reads of a regular file do not block anyway; the flag only kept the open from waiting.
  ::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) & ~O_NONBLOCK);
  return handle;
}

std::string tavoSentence(std::string problem) {
  if (!problem.empty()) {
    problem[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(problem[0])));
  }
  return problem + ".";
}

std::FILE* tavoOpenRegularInputStream(const std::string& path, std::string* problem) {
  const int handle = tavoOpenRegularInput(path, problem);
  if (handle < 0) {
    return nullptr;
  }
  std::FILE* stream = ::fdopen(handle, "rb");
  if (stream == nullptr) {
    *problem = std::strerror(errno);
    ::close(handle);
  }
  return stream;
}

TavoFileIdentity TavoFileIdentity::of(const std::string& path) {
  TavoFileIdentity identity;
  identity.path = path;
  struct stat info;
  if (!path.empty() && ::stat(path.c_str(), &info) == 0) {
    identity.exists = true;
    identity.kind = tavoPathKindOfMode(info.st_mode);
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
  }
  return identity;
}

const std::string& TavoFileIdentity::normalised() const {
  if (m_Normalised.empty() && !path.empty()) {
    m_Normalised = normalisedPath(path);
  }
  return m_Normalised;
}

bool TavoFileIdentity::sameAs(const TavoFileIdentity& other) const {
  if (exists || other.exists) {
    return exists && other.exists && device == other.device && inode == other.inode;
  }
  return !path.empty() && !other.path.empty() && normalised() == other.normalised();
}

bool tavoSameFile(const std::string& first, const std::string& second) {
  return TavoFileIdentity::of(first).sameAs(TavoFileIdentity::of(second));
}

void TavoPathCheck::addInput(const std::string& role, const std::string& path) {
  m_Inputs.push_back({role, path, {}});
  m_Known.clear();
}

void TavoPathCheck::addOutput(const std::string& role, const std::string& path) {
  m_Outputs.push_back({role, path, {}});
  m_Known.clear();
}

void TavoPathCheck::addOutputFolder(const std::string& role, const std::string& path) {
  m_Folders.push_back({role, path, {}});
}

void TavoPathCheck::identify(std::vector<Entry>& entries) const {
  entries = m_Inputs;
  entries.insert(entries.end(), m_Outputs.begin(), m_Outputs.end());
  for (Entry& entry : entries) {
    entry.identity = TavoFileIdentity::of(entry.path);
  }
}

std::string TavoPathCheck::clashOf(const std::vector<Entry>& known, const Entry& output,
                                   size_t earlier) const {
  const TavoPathKind kind = output.identity.kind;
  if (kind != TavoPathKind::Missing && kind != TavoPathKind::Regular &&
      kind != TavoPathKind::CharacterDevice) {
    return quoted(output.role, output.path) + " is " + tavoPathKindText(kind) +
           "; an output must be a file";
  }
  // Only a file that is there can be an input: one that is missing needs no keeping.
  const size_t inputs = m_Inputs.size();
  for (size_t i = 0; output.identity.exists && i < inputs; ++i) {
    if (output.identity.sameAs(known[i].identity)) {
      return quoted(output.role, output.path) + " is the same file as " +
             quoted(known[i].role, known[i].path) + "; an output may not replace an input";
    }
  }
  // Several outputs may go to one device (/dev/null), never to one file.
  if (kind == TavoPathKind::CharacterDevice) {
    return std::string();
  }
  for (size_t o = inputs; o < inputs + earlier; ++o) {
    if (output.identity.sameAs(known[o].identity)) {
      return quoted(output.role, output.path) + " is the same file as " +
             quoted(known[o].role, known[o].path) + "; each output needs a file of its own";
    }
  }
  return std::string();
}

std::string TavoPathCheck::problem() const {
  std::vector<Entry> known;
  identify(known);
  const size_t inputs = m_Inputs.size();
  for (size_t i = 0; i < inputs; ++i) {
    const TavoPathKind kind = known[i].identity.kind;
    if (kind != TavoPathKind::Missing && kind != TavoPathKind::Regular) {
      return quoted(known[i].role, known[i].path) + " is " + tavoPathKindText(kind) +
             ", not a regular file";
    }
  }
  for (const Entry& folder : m_Folders) {
    const TavoPathKind kind = tavoPathKind(folder.path);
    if (kind != TavoPathKind::Missing && kind != TavoPathKind::Directory) {
      return quoted(folder.role, folder.path) + " is " + tavoPathKindText(kind) +
             ", not a directory";
    }
  }
  for (size_t o = 0; o < m_Outputs.size(); ++o) {
    const Entry& output = known[inputs + o];
    if (output.path.empty()) {
      continue;
    }
    const std::string clash = clashOf(known, output, o);
    if (!clash.empty()) {
      return clash;
    }
  }
  return std::string();
}

std::string TavoPathCheck::outputProblem(const std::string& role, const std::string& path) const {
  if (m_Known.size() != m_Inputs.size() + m_Outputs.size()) {
    identify(m_Known);
  }
  return clashOf(m_Known, {role, path, TavoFileIdentity::of(path)}, m_Outputs.size());
}
