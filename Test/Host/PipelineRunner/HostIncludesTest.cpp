#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The path of an include line ("#include <a/b.h>" or "# include \"a/b.h\""), or an empty text.
std::string includedPath(const std::string& line) {
  const size_t hash = line.find_first_not_of(" \t");
  if (hash == std::string::npos || line[hash] != '#') {
    return std::string();
  }
  const size_t word = line.find_first_not_of(" \t", hash + 1);
  if (word == std::string::npos || line.compare(word, 7, "include") != 0) {
    return std::string();
  }
  const size_t open = line.find_first_of("<\"", word + 7);
  const size_t close = open == std::string::npos ? open : line.find_first_of(">\"", open + 1);
  return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

// True when text names the Plugins/ folder: "Plugins/" at its start or after a '/', a blank,
// a quote or the '}' of a CMake variable.
bool namesPlugins(const std::string& text) {
  for (size_t at = text.find("Plugins/"); at != std::string::npos;
       at = text.find("Plugins/", at + 1)) {
    if (at == 0 || std::string("/ \t\"<}").find(text[at - 1]) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// The host defines the plug-in contract and the plug-ins implement it: nothing under Host/
// may reach into Plugins/, by an include line or by a path in its build files.
TEST(HostIncludesTest, NoFileOfTheHostNamesThePlugins) {
  size_t includes = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(HOST_SOURCE_DIR)) {
    if (!entry.is_regular_file()) {
      continue;
    }
    const bool buildFile = entry.path().filename() == "CMakeLists.txt";
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const std::string included = includedPath(line);
      includes += included.empty() ? 0 : 1;
      EXPECT_FALSE(namesPlugins(buildFile ? line : included))
          << entry.path().string() << ":" << number << ": " << line;
    }
  }
  // The walk saw the host's sources.
  EXPECT_GT(includes, 20u);
}

}  // namespace
