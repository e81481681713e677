#include "Tavo/TavoOutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include "Tavo/TavoFileSystem.h"
#include "Tavo/TavoPathCheck.h"

namespace {

// Six characters of 62 give each try a name that another run picks with a chance of 1 in 5.7e10.
std::string randomSuffix() {
  static std::mt19937_64 generator{std::random_device{}()};
  static const char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string suffix(6, '0');
  for (char& c : suffix) {
    c = kAlphabet[generator() % (sizeof(kAlphabet) - 1)];
  }
  return suffix;
}

// ".<name>.XXXXXX" beside target; a long name is cut so that the whole stays within NAME_MAX.
std::string temporaryName(const std::string& target) {
  const size_t slash = target.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  constexpr size_t kLongestKept = 200;
  if (name.size() > kLongestKept) {
    name.resize(kLongestKept);
  }
  return folder + "." + name + "." + randomSuffix();
}

}  // namespace

TavoOutputFile::~TavoOutputFile() {
  closeHandle();
  discard();
}

bool TavoOutputFile::fail(int number, const std::string& text) {
  m_Error = text;
  errno = number;
  return false;
}

bool TavoOutputFile::create(const std::string& path) {
  closeHandle();
  discard();
  m_Path = path;
  m_Target.clear();
  m_WrittenPath.clear();
  m_Error.clear();
  m_Device = false;
  m_Committed = false;
  if (path.empty()) {
    return fail(ENOENT, "no file name given");
  }
  // One look at the name in the common case of a plain file or none; a link is followed.
  struct stat existing;
  bool exists = ::lstat(path.c_str(), &existing) == 0;
  m_Target = path;
  if (exists && S_ISLNK(existing.st_mode)) {
    m_Target = tavoLinkTarget(path);
    exists = ::stat(m_Target.c_str(), &existing) == 0;
  }
  if (exists) {
    const TavoPathKind kind = tavoPathKindOfMode(existing.st_mode);
    if (kind == TavoPathKind::CharacterDevice) {
      m_Handle = ::open(m_Target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
      if (m_Handle < 0) {
        return fail(errno, std::strerror(errno));
      }
      m_Device = true;
      m_WrittenPath = path;
      return true;
    }
    if (kind != TavoPathKind::Regular) {
      return fail(kind == TavoPathKind::Directory ? EISDIR : EINVAL,
                  std::string("it is ") + tavoPathKindText(kind) + ", not a file");
    }
  }
  // A name another run took meanwhile is no failure: the next try takes another.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = temporaryName(m_Target);
    m_Handle = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (m_Handle >= 0) {
      m_WrittenPath = name;
      m_Pending = true;
      break;
    }
    if (errno != EEXIST) {
      return fail(errno, std::strerror(errno));
    }
  }
  if (!m_Pending) {
    return fail(EEXIST, "no free temporary name beside it");
  }
  if (exists) {
    // The finished file keeps what the file it replaces had; an owner only root may give.
    ::fchmod(m_Handle, existing.st_mode & 07777);
    if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) {
      if (::fchown(m_Handle, existing.st_uid, existing.st_gid) != 0) {
        ::fchmod(m_Handle, existing.st_mode & 0777);
      }
    }
  }
  return true;
}

std::FILE* TavoOutputFile::takeStream() {
  if (m_Handle < 0) {
    return nullptr;
  }
  std::FILE* stream = ::fdopen(m_Handle, "wb");
  if (stream != nullptr) {
    m_Handle = -1;
  }
  return stream;
}

bool TavoOutputFile::closeHandle() {
  if (m_Handle < 0) {
    return true;
  }
  const bool closed = ::close(m_Handle) == 0;
  m_Handle = -1;
  return closed;
}

bool TavoOutputFile::commit() {
  if (!closeHandle()) {
    const int number = errno;
    discard();
    return fail(number, std::strerror(number));
  }
  if (!m_Pending) {
    return m_Device || m_Committed ? true : fail(EBADF, "no file was made");
  }
  if (::rename(m_WrittenPath.c_str(), m_Target.c_str()) != 0) {
    const int number = errno;
    discard();
    return fail(number, std::strerror(number));
  }
  m_Pending = false;
  m_Committed = true;
  m_WrittenPath = m_Path;
  return true;
}

void TavoOutputFile::discard() {
  if (!m_Pending) {
    return;
  }
  closeHandle();
  ::unlink(m_WrittenPath.c_str());
  m_Pending = false;
}

TavoOutputSet::~TavoOutputSet() {
  if (!m_Committed) {
    discardAll();
  }
}

bool TavoOutputSet::makeFolder(const std::string& path) {
  std::vector<std::string> missing;
  for (std::string level = TavoFileSystem::toAbsolutePath(path);
       level.size() > 1 && !TavoFileSystem::pathExists(level);
       level = TavoFileSystem::parentFolder(level)) {
    missing.push_back(level);
  }
  if (missing.empty()) {
    return TavoFileSystem::pathIsDirectory(path);
  }
  const bool made = TavoFileSystem::createDirectoryPath(path, true);
  m_Folders.insert(m_Folders.end(), missing.begin(), missing.end());
  return made;
}

TavoOutputFile* TavoOutputSet::create(const std::string& path) {
  const std::string target =
      TavoFileSystem::tidyPath(TavoFileSystem::toAbsolutePath(tavoLinkTarget(path)));
  if (!m_Targets.insert(target).second) {
    m_Error = "another output of this run has that name";
    errno = EEXIST;
    return nullptr;
  }
  m_Files.emplace_back();
  if (!m_Files.back().create(path)) {
    m_Error = m_Files.back().error();
    const int number = errno;
    m_Files.pop_back();
    m_Targets.erase(target);
    errno = number;
    return nullptr;
  }
  return &m_Files.back();
}

bool TavoOutputSet::commitAll() {
  for (TavoOutputFile& file : m_Files) {
    if (!file.commit()) {
      m_Error = "'" + file.path() + "': " + file.error();
      return false;
    }
  }
  m_Committed = true;
  return true;
}

void TavoOutputSet::discardAll() {
  for (TavoOutputFile& file : m_Files) {
    file.discard();
  }
  // A folder's path is longer than its parent's; one that is not empty stays.
  std::sort(m_Folders.begin(), m_Folders.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const std::string& folder : m_Folders) {
    ::rmdir(folder.c_str());
  }
  m_Folders.clear();
}
