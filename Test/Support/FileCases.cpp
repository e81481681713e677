#include "FileCases.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace testsupport {

const std::vector<Alias>& allAliases() {
  static const std::vector<Alias> aliases = {Alias::SamePath, Alias::DotDot, Alias::HardLink,
                                             Alias::SymbolicLink};
  return aliases;
}

const char* aliasName(Alias alias) {
  static const char* const kNames[] = {"SamePath", "DotDot", "HardLink", "SymbolicLink"};
  return kNames[static_cast<int>(alias)];
}

void PrintTo(Alias alias, std::ostream* out) { *out << aliasName(alias); }

std::string makeAlias(Alias alias, const std::string& file, const std::string& at) {
  const size_t slash = file.rfind('/');
  const std::string folder = file.substr(0, slash);
  const std::string name = file.substr(slash + 1);
  switch (alias) {
    case Alias::SamePath:
      return file;
    case Alias::DotDot: {
      const std::string sub = folder + "/sub";
      return ::mkdir(sub.c_str(), 0700) == 0 || errno == EEXIST ? sub + "/../" + name
                                                                : std::string();
    }
    case Alias::HardLink: {
      const std::string link = at.empty() ? file + ".hard" : at;
      return ::link(file.c_str(), link.c_str()) == 0 ? link : std::string();
    }
    case Alias::SymbolicLink: {
      const std::string link = at.empty() ? file + ".link" : at;
      const std::filesystem::path target =
          std::filesystem::path(file).lexically_relative(std::filesystem::path(link).parent_path());
      return !target.empty() && ::symlink(target.c_str(), link.c_str()) == 0 ? link : std::string();
    }
  }
  return std::string();
}

const std::vector<NotAFile>& allNotAFiles() {
  static const std::vector<NotAFile> kinds = {NotAFile::Fifo, NotAFile::Socket,
                                              NotAFile::Directory};
  return kinds;
}

const char* notAFileName(NotAFile kind) {
  static const char* const kNames[] = {"FIFO", "Socket", "Directory"};
  return kNames[static_cast<int>(kind)];
}

const char* notAFileText(NotAFile kind) {
  static const char* const kTexts[] = {"a FIFO", "a socket", "a directory"};
  return kTexts[static_cast<int>(kind)];
}

void PrintTo(NotAFile kind, std::ostream* out) { *out << notAFileName(kind); }

bool makeNotAFile(NotAFile kind, const std::string& path) {
  switch (kind) {
    case NotAFile::Fifo:
      return ::mkfifo(path.c_str(), 0600) == 0;
    case NotAFile::Directory:
      return ::mkdir(path.c_str(), 0700) == 0;
    case NotAFile::Socket: {
      sockaddr_un address{};
      if (path.size() >= sizeof address.sun_path) {
        return false;
      }
      address.sun_family = AF_UNIX;
      std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
      const int handle = ::socket(AF_UNIX, SOCK_STREAM, 0);
      if (handle < 0) {
        return false;
      }
      const bool bound = ::bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
      ::close(handle);
      return bound;
    }
  }
  return false;
}

}  // namespace testsupport
