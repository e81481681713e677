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

std::string smallDiskFolder(const std::string& work) { return work + "/disk"; }

SmallDiskRun runOnSmallDisk(const std::string& work, const std::string& size,
                            const std::string& name, const std::string& earlier,
                            const std::string& program, const std::vector<std::string>& arguments) {
  static const char* const kScript =
      "disk=$1 size=$2 name=$3 work=$4; shift 4\n"
      "mount -t tmpfs -o size=\"$size\" tmpfs \"$disk\" || exit 77\n"
      "cp \"$work/earlier\" \"$disk/$name\" || exit 78\n"
      "\"$@\" > \"$work/output\" 2>&1\n"
      "echo $? > \"$work/status\"\n"
      "ls -A \"$disk\" > \"$work/entries\"\n"
      "cat \"$disk/$name\" > \"$work/after\"\n";
  SmallDiskRun run;
  const std::string disk = smallDiskFolder(work);
  if (::mkdir(disk.c_str(), 0700) != 0 || !fileExists("/usr/bin/unshare")) {
    return run;
  }
  writeFile(work + "/earlier", earlier);
  std::vector<std::string> command = {"-rm", "/bin/sh", "-c", kScript, "sh",
                                      disk,  size,      name, work,    program};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const ProgramResult shell = runProgram("/usr/bin/unshare", command, 120);
  if (shell.exitStatus != 0 || !fileExists(work + "/status")) {
    return run;
  }
  run.mounted = true;
  run.result.exitStatus = std::stoi(readFile(work + "/status"));
  run.result.output = readFile(work + "/output");
  run.bytes = readFile(work + "/after");
  const std::string listing = readFile(work + "/entries");
  for (size_t start = 0; start < listing.size();) {
    const size_t end = listing.find('\n', start);
    run.entries.push_back(listing.substr(start, end - start));
    start = end == std::string::npos ? listing.size() : end + 1;
  }
  return run;
}

}  // namespace testsupport
