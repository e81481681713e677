#pragma once

// The cases the programs' tests give as file arguments: a second name of one file, and paths
// that are no file at all.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace filecases {

// How a second argument names the file of the first.
enum class Alias { SamePath, DotDot, HardLink, SymbolicLink };

inline const std::vector<Alias>& allAliases() {
  static const std::vector<Alias> aliases = {Alias::SamePath, Alias::DotDot, Alias::HardLink,
                                             Alias::SymbolicLink};
  return aliases;
}

inline const char* aliasName(Alias alias) {
  static const char* const kNames[] = {"SamePath", "DotDot", "HardLink", "SymbolicLink"};
  return kNames[static_cast<int>(alias)];
}

inline void PrintTo(Alias alias, std::ostream* out) { *out << aliasName(alias); }

// Another name of the existing file, made in its folder: the path itself, the path through a
// sub-folder and "..", a hard link or a symbolic link. Empty when it cannot be made.
inline std::string makeAlias(Alias alias, const std::string& file) {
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
      const std::string link = file + ".hard";
      return ::link(file.c_str(), link.c_str()) == 0 ? link : std::string();
    }
    case Alias::SymbolicLink: {
      const std::string link = file + ".link";
      return ::symlink(name.c_str(), link.c_str()) == 0 ? link : std::string();
    }
  }
  return std::string();
}

// What stands at a path that is no regular file.
enum class NotAFile { Directory, Fifo, Socket };

// The words the checks use for it.
inline const char* notAFileText(NotAFile kind) {
  static const char* const kTexts[] = {"a directory", "a FIFO", "a socket"};
  return kTexts[static_cast<int>(kind)];
}

// Makes it at path; false when it cannot (a socket path longer than the address holds).
inline bool makeNotAFile(NotAFile kind, const std::string& path) {
  switch (kind) {
    case NotAFile::Directory:
      return ::mkdir(path.c_str(), 0700) == 0;
    case NotAFile::Fifo:
      return ::mkfifo(path.c_str(), 0600) == 0;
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
      // The socket's name stays in the folder once the socket is closed.
      const bool bound = ::bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
      ::close(handle);
      return bound;
    }
  }
  return false;
}

// A run whose output folder is a small file system of its own: a tmpfs mounted in a mount
// namespace of the run (unshare), which the test must be allowed to make.
struct SmallDiskRun {
  bool mounted = false;  // false: no such file system here, and nothing ran
  testsupport::ProgramResult result;
  std::vector<std::string> entries;  // of the folder after the run
  std::string bytes;                 // of the file `name` after the run
};

// The small disk's folder, below the test's work folder; arguments name files in it.
inline std::string smallDiskFolder(const std::string& work) { return work + "/disk"; }

// Mounts a tmpfs of `size` (mount's size text, "64k") on smallDiskFolder(work), puts the file
// `name` holding `earlier` there, runs the program and reads what the folder holds after it.
inline SmallDiskRun runOnSmallDisk(const std::string& work, const std::string& size,
                                   const std::string& name, const std::string& earlier,
                                   const std::string& program,
                                   const std::vector<std::string>& arguments) {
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
  if (::mkdir(disk.c_str(), 0700) != 0 || !testsupport::fileExists("/usr/bin/unshare")) {
    return run;
  }
  testsupport::writeFile(work + "/earlier", earlier);
  std::vector<std::string> command = {"-rm", "/bin/sh", "-c", kScript, "sh",
                                      disk,  size,      name, work,    program};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const testsupport::ProgramResult shell = testsupport::runProgram("/usr/bin/unshare", command, 60);
  if (shell.exitStatus != 0 || !testsupport::fileExists(work + "/status")) {
    return run;
  }
  run.mounted = true;
  run.result.exitStatus = std::stoi(testsupport::readFile(work + "/status"));
  run.result.output = testsupport::readFile(work + "/output");
  run.bytes = testsupport::readFile(work + "/after");
  const std::string listing = testsupport::readFile(work + "/entries");
  for (size_t start = 0; start < listing.size();) {
    const size_t end = listing.find('\n', start);
    run.entries.push_back(listing.substr(start, end - start));
    start = end == std::string::npos ? listing.size() : end + 1;
  }
  return run;
}

}  // namespace filecases
