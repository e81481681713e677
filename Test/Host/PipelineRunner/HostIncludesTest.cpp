#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

// The host defines the plug-in contract and the plug-ins implement it: nothing under Host/
// may reach into Plugins/, by an include line or by a path in its build files.
TEST(HostIncludesTest, NoFileOfTheHostNamesThePlugins) {
  const std::filesystem::path host = HOST_SOURCE_DIR;
  const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]*)[>"])");
  const std::regex pluginPath(R"((^|[/"<\s}])Plugins/)");
  size_t includes = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(host)) {
    if (!entry.is_regular_file()) {
      continue;
    }
    const bool buildFile = entry.path().filename() == "CMakeLists.txt";
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch match;
      if (std::regex_search(line, match, include)) {
        ++includes;
        EXPECT_FALSE(std::regex_search(match[1].str(), pluginPath))
            << entry.path().string() << ":" << number << ": " << line;
      } else if (buildFile) {
        EXPECT_FALSE(std::regex_search(line, pluginPath))
            << entry.path().string() << ":" << number << ": " << line;
      }
    }
  }
  // The walk saw the host's sources.
  EXPECT_GT(includes, 20u);
}

}  // namespace
