#pragma once

#include <string>

// The name under which the messages of these operations refer to their class.
#define TAVO_FILESYSTEM_BASE_CLASS TavoFileSystem

// Stateless path and file-system operations on POSIX text paths ('/' separator, absolute when
// the path starts with '/'). Every operation reports through its result and never throws.
class TavoFileSystem {
 public:
  TavoFileSystem() = delete;

  // Pure text conversions; neither touches the file system.
  static std::string toBackslashes(const std::string& path);
  static std::string toForwardSlashes(const std::string& path);

  // True when the path names an existing directory; *exists (when given) tells whether the path
  // names anything at all.
  static bool pathIsDirectory(const std::string& path, bool* exists = nullptr);
  // True when the path names an existing file or directory; false for an empty path.
  static bool pathExists(const std::string& path);
  static bool pathIsAbsolute(const std::string& path);

  // Lexical normalisation: drops "." and empty components and folds "name/.."; the last
  // component is kept as written. A relative path stays relative.
  static std::string tidyPath(const std::string& path);
  // The working directory, tidied; empty (after a message on standard output) on failure.
  static std::string currentPath();
  static std::string toAbsolutePath(const std::string& path);
  // The folder that holds the path ("/" for a top-level entry).
  static std::string parentFolder(const std::string& path);
  // Without parents: true when this call made the directory. With parents: makes each missing
  // level and is true when the directory exists afterwards.
  static bool createDirectoryPath(const std::string& path, bool createParents);
  // True when the file was deleted.
  static bool removeFile(const std::string& path);
  // "[YYYY:MM:DD hh:mm:ss] " of the local time, the prefix of error lines.
  static std::string timeStampPrefix();
};
