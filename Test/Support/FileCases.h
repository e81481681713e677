#pragma once

// The file cases that tests give as paths: a second name of one file, and things at a path that
// are no regular file. Each kind has a name for parameterised test names and prints as it.
#include <ostream>
#include <string>
#include <vector>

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

}  // namespace testsupport
