#pragma once

// The file cases that tests give as paths: a second name of one file, and things at a path that
// are no regular file (each kind has a name for parameterised test names and prints as it); and
// a program run whose output folder is a small file system that fills up.
#include <ostream>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace testsupport {

// How a second path names an existing file.
enum class Alias { SamePath, DotDot, HardLink, SymbolicLink };

const std::vector<Alias>& allAliases();
const char* aliasName(Alias alias);  // "SamePath", "DotDot", "HardLink", "SymbolicLink"
void PrintTo(Alias alias, std::ostream* out);

// Another name of file: the path itself, the path through the sub-folder "sub" of its folder and
// "..", or a hard or symbolic link made at `at` (default: file + ".hard" or ".link"), a symbolic
// one holding the path from its folder to file. Empty when it cannot be made.
std::string makeAlias(Alias alias, const std::string& file, const std::string& at = "");

// What stands at a path that is no regular file.
enum class NotAFile { Fifo, Socket, Directory };

const std::vector<NotAFile>& allNotAFiles();
const char* notAFileName(NotAFile kind);  // "FIFO", "Socket", "Directory"
const char* notAFileText(NotAFile kind);  // the checks' words: "a FIFO", "a socket", "a directory"
void PrintTo(NotAFile kind, std::ostream* out);

// Makes it at path, a socket bound and closed (its name stays); false when it cannot (a socket
// path longer than the address holds).
bool makeNotAFile(NotAFile kind, const std::string& path);

// A run whose output folder is a small file system of its own: a tmpfs mounted in a mount
// namespace of the run (unshare), which the test must be allowed to make.
struct SmallDiskRun {
  bool mounted = false;  // false: no such file system here, and nothing ran
  ProgramResult result;
  std::vector<std::string> entries;  // of the folder after the run
  std::string bytes;                 // of the file `name` after the run
};

// The small disk's folder, below the test's work folder; arguments name files in it.
std::string smallDiskFolder(const std::string& work);

// Mounts a tmpfs of `size` (mount's size text, "64k") on smallDiskFolder(work), puts the file
// `name` holding `earlier` there, runs the program and reads what the folder holds after it.
SmallDiskRun runOnSmallDisk(const std::string& work, const std::string& size,
                            const std::string& name, const std::string& earlier,
                            const std::string& program, const std::vector<std::string>& arguments);

}  // namespace testsupport
