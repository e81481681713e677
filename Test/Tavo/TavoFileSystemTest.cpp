/*
 * Pins down the static path helpers in two groups. Separator conversion, tidying and the
 * absolute-path test are checked as plain text, while existence, creation, removal and
 * current-path checks work inside a fresh temporary directory. Tests of relative paths move the
 * whole process there through WorkingDirectory, which must be declared after the temporary
 * directory so that the process leaves it before it is deleted.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "Tavo/TavoFileSystem.h"
#include "TestSupport.h"

using testsupport::TemporaryDirectory;

namespace {

// Runs a block with the working directory moved, restoring it afterwards.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& path) {
    // With a null buffer getcwd allocates the text itself, so it has to be freed after the copy.
    char* old = ::getcwd(nullptr, 0);
    // A string cannot be built from a null pointer, so a failed lookup falls back to the root.
    m_Old = old != nullptr ? old : "/";
    ::free(old);
    // A failed move does not throw; callers check changed() first, since their relative paths
    // would otherwise act on the old directory.
    m_Changed = ::chdir(path.c_str()) == 0;
  }
  ~WorkingDirectory() {
    if (::chdir(m_Old.c_str()) != 0) {
      // Reports a test failure instead of throwing from a destructor; later tests would run in the
      // wrong directory.
      ADD_FAILURE() << "cannot return to " << m_Old;
    }
  }
  bool changed() const { return m_Changed; }

 private:
  std::string m_Old;
  bool m_Changed = false;
};

}  // namespace

TEST(TavoFileSystem, SeparatorConversionsArePureText) {
  // Separators of both kinds may be mixed in the input, and one at the end is kept.
  EXPECT_EQ(TavoFileSystem::toBackslashes("/a/b\\c/"), "\\a\\b\\c\\");
  EXPECT_EQ(TavoFileSystem::toForwardSlashes("\\a\\b/c\\"), "/a/b/c/");
  EXPECT_EQ(TavoFileSystem::toBackslashes(""), "");
}

struct TidyCase {
  const char* input;
  const char* expected;
};

void PrintTo(const TidyCase& c, std::ostream* out) { *out << '\'' << c.input << '\''; }

class TidyPathTest : public ::testing::TestWithParam<TidyCase> {};

TEST_P(TidyPathTest, Normalises) {
  EXPECT_EQ(TavoFileSystem::tidyPath(GetParam().input), GetParam().expected)
      << "input: '" << GetParam().input << "'";
}

// In "/a/./b//c/../d/" the "." and the empty part vanish, "c/.." cancels out and the last slash
// goes, leaving "/a/b/d". In "a/../../b" the first ".." uses up "a" and the second has nothing
// left to cancel, so "../b" remains; directly below the root it is dropped instead. A final "." or
// ".." stays as written, and a backslash is an ordinary character.
INSTANTIATE_TEST_SUITE_P(
    Cases, TidyPathTest,
    ::testing::Values(TidyCase{"", ""}, TidyCase{"/", "/"}, TidyCase{"//", "/"},
                      TidyCase{"/a/./b//c/../d/", "/a/b/d"}, TidyCase{"a/../b", "b"},
                      TidyCase{"a/b/..", "a/b/.."}, TidyCase{"a/./b/.", "a/b/."},
                      TidyCase{"/x", "/x"}, TidyCase{"x", "x"}, TidyCase{"x/", "x"},
                      TidyCase{"./a", "a"}, TidyCase{"../a", "../a"},
                      TidyCase{"../../a/b/../c", "../../a/c"}, TidyCase{"a/../../b", "../b"},
                      TidyCase{"/../a", "/a"}, TidyCase{"/a/../b", "/b"},
                      TidyCase{"a\\b/c", "a\\b/c"}));

TEST(TavoFileSystem, PathIsAbsolute) {
  EXPECT_TRUE(TavoFileSystem::pathIsAbsolute("/"));
  EXPECT_TRUE(TavoFileSystem::pathIsAbsolute("/tmp/x"));
  EXPECT_FALSE(TavoFileSystem::pathIsAbsolute(""));
  EXPECT_FALSE(TavoFileSystem::pathIsAbsolute("tmp/x"));
  // Only a leading slash counts: drive letters and network shares in Windows style are relative
  // here.
  EXPECT_FALSE(TavoFileSystem::pathIsAbsolute("C:\\x"));
  EXPECT_FALSE(TavoFileSystem::pathIsAbsolute("\\\\host\\share"));
}

TEST(TavoFileSystem, ExistenceAndDirectoryTests) {
  TemporaryDirectory dir;
  const std::string file = dir.file("f.txt");
  testsupport::writeFile(file, "x");

  EXPECT_TRUE(TavoFileSystem::pathExists(dir.path()));
  EXPECT_TRUE(TavoFileSystem::pathExists(dir.path() + "/"));
  EXPECT_TRUE(TavoFileSystem::pathExists(file));
  EXPECT_TRUE(TavoFileSystem::pathExists("/"));
  EXPECT_FALSE(TavoFileSystem::pathExists(dir.file("missing")));
  EXPECT_FALSE(TavoFileSystem::pathExists(""));

  // The optional second argument tells "not a directory" from "not there": a file answers false
  // but sets exists to true.
  bool exists = false;
  EXPECT_TRUE(TavoFileSystem::pathIsDirectory(dir.path(), &exists));
  EXPECT_TRUE(exists);
  EXPECT_FALSE(TavoFileSystem::pathIsDirectory(file, &exists));
  EXPECT_TRUE(exists);
  // exists is still true from the call before, so the call itself has to write the false.
  EXPECT_FALSE(TavoFileSystem::pathIsDirectory(dir.file("missing"), &exists));
  EXPECT_FALSE(exists);
  EXPECT_FALSE(TavoFileSystem::pathIsDirectory(""));
  EXPECT_TRUE(TavoFileSystem::pathIsDirectory(dir.path()));
}

TEST(TavoFileSystem, CurrentAndAbsolutePaths) {
  TemporaryDirectory dir;
  // The extra level gives "../c" below a parent that the test owns.
  ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0777), 0);
  WorkingDirectory cwd(dir.file("sub"));
  ASSERT_TRUE(cwd.changed());

  // The temporary folder may itself lie below a symbolic link; compare with what getcwd says.
  char* raw = ::getcwd(nullptr, 0);
  ASSERT_NE(raw, nullptr);
  const std::string here = raw;
  ::free(raw);

  EXPECT_EQ(TavoFileSystem::currentPath(), here);
  // A relative path is joined to the working directory and tidied, so "a/./b.txt" loses its "./".
  EXPECT_EQ(TavoFileSystem::toAbsolutePath("a/./b.txt"), here + "/a/b.txt");
  EXPECT_EQ(TavoFileSystem::toAbsolutePath("../c"), TavoFileSystem::parentFolder(here) + "/c");
  // An absolute path comes back untouched, even with its double slash.
  EXPECT_EQ(TavoFileSystem::toAbsolutePath("/abs//x"), "/abs//x");
  // A bare file name has the working directory as its parent.
  EXPECT_EQ(TavoFileSystem::parentFolder("f.txt"), here);
}

TEST(TavoFileSystem, ParentFolder) {
  EXPECT_EQ(TavoFileSystem::parentFolder("/a/b/c.txt"), "/a/b");
  EXPECT_EQ(TavoFileSystem::parentFolder("/a"), "/");
  // The slash at the end does not count as a level, so the parent is "/a" and not "/a/b".
  EXPECT_EQ(TavoFileSystem::parentFolder("/a/b/"), "/a");
  // The root is its own parent, so a loop that climbs upwards must stop when the path no longer
  // changes.
  EXPECT_EQ(TavoFileSystem::parentFolder("/"), "/");
}

TEST(TavoFileSystem, CreateDirectoryPathWithParents) {
  TemporaryDirectory dir;
  const std::string deep = dir.file("out/a/b");
  // Without parents the missing "out" is a failure, and the next check makes sure no partial path
  // is left behind.
  EXPECT_FALSE(TavoFileSystem::createDirectoryPath(deep, false));
  EXPECT_FALSE(TavoFileSystem::pathExists(dir.file("out")));

  EXPECT_TRUE(TavoFileSystem::createDirectoryPath(deep, true));
  EXPECT_TRUE(TavoFileSystem::pathIsDirectory(dir.file("out")));
  EXPECT_TRUE(TavoFileSystem::pathIsDirectory(deep));
  // Existing levels are no failure with parents; without them the directory must be new.
  EXPECT_TRUE(TavoFileSystem::createDirectoryPath(deep + "/", true));
  EXPECT_FALSE(TavoFileSystem::createDirectoryPath(deep, false));
  // Works without parents because just the last level is new.
  EXPECT_TRUE(TavoFileSystem::createDirectoryPath(deep + "/c", false));
}

TEST(TavoFileSystem, CreateDirectoryPathRelative) {
  TemporaryDirectory dir;
  WorkingDirectory cwd(dir.path());
  ASSERT_TRUE(cwd.changed());
  EXPECT_TRUE(TavoFileSystem::createDirectoryPath("r1/./r2//r3", true));
  EXPECT_TRUE(TavoFileSystem::pathIsDirectory(dir.file("r1/r2/r3")));
  // The ".." must not end up as part of a name: "q" has to appear beside r1, not inside it.
  EXPECT_TRUE(TavoFileSystem::createDirectoryPath("r1/../q", true));
  EXPECT_TRUE(TavoFileSystem::pathIsDirectory(dir.file("q")));
}

TEST(TavoFileSystem, CreateDirectoryPathFailsOverFiles) {
  TemporaryDirectory dir;
  testsupport::writeFile(dir.file("file"), "x");
  // A file in the way of a middle level, and a file where the directory should be.
  EXPECT_FALSE(TavoFileSystem::createDirectoryPath(dir.file("file/sub"), true));
  EXPECT_FALSE(TavoFileSystem::createDirectoryPath(dir.file("file"), true));
  // An empty path fails in both modes rather than standing for the working directory.
  EXPECT_FALSE(TavoFileSystem::createDirectoryPath("", true));
  EXPECT_FALSE(TavoFileSystem::createDirectoryPath("", false));
}

TEST(TavoFileSystem, RemoveFile) {
  TemporaryDirectory dir;
  testsupport::writeFile(dir.file("f"), "x");
  EXPECT_TRUE(TavoFileSystem::removeFile(dir.file("f")));
  EXPECT_FALSE(TavoFileSystem::pathExists(dir.file("f")));
  // Removing a file that is already gone is reported as a failure.
  EXPECT_FALSE(TavoFileSystem::removeFile(dir.file("f")));
}

TEST(TavoFileSystem, TimeStampPrefixForm) {
  const std::string stamp = TavoFileSystem::timeStampPrefix();
  const std::string form = "[dddd:dd:dd dd:dd:dd] ";
  // Stops the test on a wrong length, because the loop and the substr calls index by fixed
  // positions.
  ASSERT_EQ(stamp.size(), form.size()) << stamp;
  for (size_t i = 0; i < form.size(); ++i) {
    if (form[i] == 'd') {
      EXPECT_TRUE(stamp[i] >= '0' && stamp[i] <= '9') << stamp;
    } else {
      EXPECT_EQ(stamp[i], form[i]) << stamp;
    }
  }
  // The bracket, four year digits and a colon fill positions 0 to 5, so the month starts at 6 and
  // the hour at 12.
  const int month = std::stoi(stamp.substr(6, 2));
  EXPECT_TRUE(month >= 1 && month <= 12) << stamp;
  EXPECT_LE(std::stoi(stamp.substr(12, 2)), 23) << stamp;
}

TEST(TavoFileSystem, MacroNamesTheClass) {
  EXPECT_TRUE(TAVO_FILESYSTEM_BASE_CLASS::pathIsAbsolute("/"));
}

TEST(TavoFileSystem, CurrentPathOfRemovedDirectory) {
  TemporaryDirectory dir;
  const std::string gone = dir.file("gone");
  ASSERT_EQ(::mkdir(gone.c_str(), 0777), 0);
  WorkingDirectory cwd(gone);
  ASSERT_TRUE(cwd.changed());
  // The process now stands in a directory without a name, which makes getcwd fail.
  ASSERT_EQ(::rmdir(gone.c_str()), 0);

  testing::internal::CaptureStdout();
  const std::string path = TavoFileSystem::currentPath();
  const std::string absolute = TavoFileSystem::toAbsolutePath("x/y");
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_EQ(path, "");
  // With no working directory to join, the relative path is returned as it was given.
  EXPECT_EQ(absolute, "x/y");
  // One line per failed lookup: the time stamp, then the message.
  const std::string line = "Error: TAVO_FILESYSTEM_BASE_CLASS::currentPath result was NULL.\n";
  const size_t stamp = std::string("[YYYY:MM:DD hh:mm:ss] ").size();
  // Two lines are expected, one from currentPath and one from the lookup inside toAbsolutePath.
  ASSERT_EQ(output.size(), 2 * (stamp + line.size())) << output;
  EXPECT_EQ(output.substr(stamp, line.size()), line) << output;
  // The second message starts after two stamps and one line; taking the rest of the text also
  // shows that nothing follows it.
  EXPECT_EQ(output.substr(2 * stamp + line.size()), line) << output;
  EXPECT_EQ(output[0], '[');
}
