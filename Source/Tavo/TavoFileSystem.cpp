#include "Tavo/TavoFileSystem.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <vector>

namespace {

std::string replaceAll(std::string text, char from, char to) {
  std::replace(text.begin(), text.end(), from, to);
  return text;
}

// The working directory without a fixed limit on its length; empty when it cannot be read.
std::string readWorkingDirectory() {
  std::vector<char> buffer(256);
  while (true) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
      return std::string(buffer.data());
    }
    if (errno != ERANGE || buffer.size() > (size_t{1} << 24)) {
      return std::string();
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

std::string TavoFileSystem::toBackslashes(const std::string& path) {
  return replaceAll(path, '/', '\\');
}

std::string TavoFileSystem::toForwardSlashes(const std::string& path) {
  return replaceAll(path, '\\', '/');
}

bool TavoFileSystem::pathIsDirectory(const std::string& path, bool* exists) {
  struct stat info;
  const bool found = !path.empty() && ::stat(path.c_str(), &info) == 0;
  if (exists != nullptr) {
    *exists = found;
  }
  return found && S_ISDIR(info.st_mode);
}

bool TavoFileSystem::pathExists(const std::string& path) {
  if (path.empty()) {
    return false;
  }
  std::string p = path;
  // "dir/" names the same entry as "dir"; the root keeps its only character.
  if (p.size() > 1 && p.back() == '/') {
    p.pop_back();
  }
  struct stat info;
  return ::stat(p.c_str(), &info) == 0;
}

bool TavoFileSystem::pathIsAbsolute(const std::string& path) {
  return !path.empty() && path[0] == '/';
}

std::string TavoFileSystem::tidyPath(const std::string& path) {
  if (path.empty()) {
    return path;
  }
  const bool absolute = path[0] == '/';
  std::string v = path;
  if (v.size() > 1 && v.back() == '/') {
    v.pop_back();
  }

  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    const size_t end = v.find('/', start);
    const bool last = end == std::string::npos;
    std::string piece = v.substr(start, last ? std::string::npos : end - start);
    if (piece.empty()) {
      // two separators in a row, or the leading one of an absolute path
    } else if (last) {
      pieces.push_back(piece);  // the final component stays as written, even "." or ".."
    } else if (piece == ".") {
    } else if (piece == "..") {
      if (!pieces.empty() && pieces.back() != "..") {
        pieces.pop_back();
      } else if (!absolute) {
        // Nothing to fold into: dropping it would change which folder a relative path names.
        pieces.push_back(piece);
      }
    } else {
      pieces.push_back(piece);
    }
    if (last) {
      break;
    }
    start = end + 1;
  }

  std::string result = absolute ? "/" : "";
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) {
      result += '/';
    }
    result += pieces[i];
  }
  if (result.empty()) {
    result = ".";
  }
  return result;
}

std::string TavoFileSystem::currentPath() {
  std::string path;
  struct stat info;
  if (::stat(".", &info) != 0) {
    std::cout << timeStampPrefix()
              << "Error: TAVO_FILESYSTEM_BASE_CLASS::currentPath stat function failed."
              << std::endl;
  } else {
    path = readWorkingDirectory();
    if (path.empty()) {
      std::cout << timeStampPrefix()
                << "Error: TAVO_FILESYSTEM_BASE_CLASS::currentPath result was NULL." << std::endl;
    }
  }
  return tidyPath(path);
}

std::string TavoFileSystem::toAbsolutePath(const std::string& path) {
  if (pathIsAbsolute(path)) {
    return path;
  }
  std::string base = currentPath();
  if (base.empty()) {
    // Without a readable working directory the relative path is the best answer there is.
    return path;
  }
  if (base.back() != '/') {
    base += '/';
  }
  return tidyPath(base + path);
}

std::string TavoFileSystem::parentFolder(const std::string& path) {
  std::string s = toAbsolutePath(path);
  // A trailing separator names the folder itself; its parent is the folder above.
  while (s.size() > 1 && s.back() == '/') {
    s.pop_back();
  }
  const size_t p = s.rfind('/');
  if (p == std::string::npos) {
    return ".";
  }
  if (p == 0) {
    return "/";
  }
  return s.substr(0, p);
}

bool TavoFileSystem::createDirectoryPath(const std::string& path, bool createParents) {
  if (!createParents) {
    return !path.empty() && ::mkdir(path.c_str(), 0777) == 0;
  }
  const std::string p = tidyPath(path);
  if (p.empty()) {
    return false;
  }
  // Each level is made in turn; the root prefix of an absolute path is never made.
  for (size_t pos = p.find('/', 1);; pos = p.find('/', pos + 1)) {
    const std::string prefix = p.substr(0, pos);
    bool exists = false;
    if (!pathIsDirectory(prefix, &exists) && !exists) {
      // Another process may make the same level meanwhile; that is no failure.
      if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
        return false;
      }
    }
    if (pos == std::string::npos) {
      break;
    }
  }
  return pathIsDirectory(p);
}

bool TavoFileSystem::removeFile(const std::string& path) {
  return !path.empty() && ::unlink(path.c_str()) == 0;
}

std::string TavoFileSystem::timeStampPrefix() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (::localtime_r(&now, &local) == nullptr) {
    return "[0000:00:00 00:00:00] ";
  }
  char text[64];
  std::snprintf(text, sizeof text, "[%04d:%02d:%02d %02d:%02d:%02d] ", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}
