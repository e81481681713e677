#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "FileCases.h"
#include "Tavo/TavoOutputFile.h"
#include "Tavo/TavoPathCheck.h"
#include "TestSupport.h"

using testsupport::folderEntries;
using testsupport::makeNotAFile;
using testsupport::NotAFile;
using testsupport::readFile;
using testsupport::TemporaryDirectory;
using testsupport::writeFile;

namespace {

bool writeAll(int handle, const std::string& bytes) {
  return ::write(handle, bytes.data(), bytes.size()) == ssize_t(bytes.size());
}

}  // namespace

TEST(TavoOutputFile, TheEarlierFileStaysUntilTheCommitReplacesItWhole) {
  TemporaryDirectory dir;
  const std::string path = dir.file("out.txt");
  writeFile(path, "earlier");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  {
    TavoOutputFile out;
    ASSERT_TRUE(out.create(path)) << out.error();
    EXPECT_NE(out.writtenPath(), path);
    EXPECT_EQ(out.writtenPath().rfind(dir.path() + "/.out.txt.", 0), 0u) << out.writtenPath();
    ASSERT_TRUE(writeAll(out.handle(), "new bytes"));
    EXPECT_EQ(readFile(path), "earlier");
    ASSERT_TRUE(out.commit()) << out.error();
    EXPECT_EQ(out.writtenPath(), path);
  }
  EXPECT_EQ(readFile(path), "new bytes");
  struct stat info;
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"out.txt"});
}

TEST(TavoOutputFile, AnUncommittedFileLeavesNothingBehind) {
  TemporaryDirectory dir;
  const std::string path = dir.file("out.txt");
  writeFile(path, "earlier");
  {
    TavoOutputFile out;
    ASSERT_TRUE(out.create(path));
    std::FILE* stream = out.takeStream();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(out.handle(), -1);
    std::fputs("partial", stream);
    std::fclose(stream);
  }
  EXPECT_EQ(readFile(path), "earlier");
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"out.txt"});

  TavoOutputFile fresh;
  ASSERT_TRUE(fresh.create(dir.file("new.txt")));
  fresh.discard();
  EXPECT_FALSE(fresh.commit());
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"out.txt"});
}

TEST(TavoOutputFile, ASymbolicLinkStaysALinkAndItsTargetIsReplaced) {
  TemporaryDirectory dir;
  ASSERT_EQ(::mkdir(dir.file("real").c_str(), 0777), 0);
  writeFile(dir.file("real/target.txt"), "earlier");
  ASSERT_EQ(::symlink("real/target.txt", dir.file("link.txt").c_str()), 0);
  ASSERT_EQ(::symlink("real/made.txt", dir.file("dangling.txt").c_str()), 0);
  for (const char* name : {"link.txt", "dangling.txt"}) {
    TavoOutputFile out;
    ASSERT_TRUE(out.create(dir.file(name))) << out.error();
    EXPECT_EQ(out.writtenPath().rfind(dir.file("real/."), 0), 0u) << out.writtenPath();
    ASSERT_TRUE(writeAll(out.handle(), name));
    ASSERT_TRUE(out.commit()) << out.error();
    struct stat info;
    ASSERT_EQ(::lstat(dir.file(name).c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << name;
    EXPECT_EQ(readFile(dir.file(name)), name);
  }
  EXPECT_EQ(readFile(dir.file("real/target.txt")), "link.txt");
  EXPECT_EQ(readFile(dir.file("real/made.txt")), "dangling.txt");
}

TEST(TavoOutputFile, ACharacterDeviceIsWrittenInPlace) {
  TavoOutputFile out;
  ASSERT_TRUE(out.create("/dev/null")) << out.error();
  EXPECT_TRUE(out.isDevice());
  EXPECT_EQ(out.writtenPath(), "/dev/null");
  EXPECT_TRUE(writeAll(out.handle(), "gone"));
  EXPECT_TRUE(out.commit());

  TavoOutputFile full;
  ASSERT_TRUE(full.create("/dev/full"));
  EXPECT_FALSE(writeAll(full.handle(), "x"));
  EXPECT_EQ(errno, ENOSPC);
}

TEST(TavoOutputFile, WhatIsNoFileIsRefusedAndLeftAsItWas) {
  TemporaryDirectory dir;
  ASSERT_TRUE(makeNotAFile(NotAFile::Directory, dir.file("folder")));
  ASSERT_TRUE(makeNotAFile(NotAFile::Fifo, dir.file("fifo")));
  ASSERT_TRUE(makeNotAFile(NotAFile::Socket, dir.file("socket")));
  struct Case {
    std::string path;
    std::string error;
  };
  const std::vector<Case> cases = {
      {dir.file("folder"), "it is a directory, not a file"},
      {dir.file("fifo"), "it is a FIFO, not a file"},
      {dir.file("socket"), "it is a socket, not a file"},
      {dir.file("missing/out.txt"), std::strerror(ENOENT)},
      {"", "no file name given"},
  };
  for (const Case& c : cases) {
    TavoOutputFile out;
    EXPECT_FALSE(out.create(c.path)) << c.path;
    EXPECT_EQ(out.error(), c.error) << c.path;
    EXPECT_EQ(out.handle(), -1);
  }
  EXPECT_EQ(folderEntries(dir.path()).size(), 3u);
}

TEST(TavoOutputFile, ALongNameStillGetsATemporaryName) {
  TemporaryDirectory dir;
  const std::string path = dir.file(std::string(250, 'n'));
  TavoOutputFile out;
  ASSERT_TRUE(out.create(path)) << out.error();
  ASSERT_TRUE(out.commit()) << out.error();
  EXPECT_TRUE(testsupport::fileExists(path));
}

TEST(TavoOutputSet, TheWholeSetAppearsOnlyWhenCommitted) {
  TemporaryDirectory dir;
  writeFile(dir.file("a.stl"), "earlier a");
  {
    TavoOutputSet set;
    for (const char* name : {"a.stl", "b.stl", "c.stl"}) {
      TavoOutputFile* file = set.create(dir.file(name));
      ASSERT_NE(file, nullptr) << set.error();
      // Writers that reopen by name close the descriptor at once.
      EXPECT_TRUE(file->closeHandle());
      writeFile(file->writtenPath(), name);
    }
    EXPECT_EQ(set.size(), 3u);
    EXPECT_EQ(set.create(dir.file("sub/../b.stl")), nullptr);
    EXPECT_EQ(set.error(), "another output of this run has that name");
    EXPECT_EQ(set.size(), 3u);
  }
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"a.stl"});
  EXPECT_EQ(readFile(dir.file("a.stl")), "earlier a");

  TavoOutputSet set;
  for (const char* name : {"a.stl", "b.stl"}) {
    TavoOutputFile* file = set.create(dir.file(name));
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(writeAll(file->handle(), name));
  }
  ASSERT_TRUE(set.commitAll()) << set.error();
  EXPECT_EQ(readFile(dir.file("a.stl")), "a.stl");
  EXPECT_EQ(readFile(dir.file("b.stl")), "b.stl");
  EXPECT_EQ(folderEntries(dir.path()).size(), 2u);
}

TEST(TavoOutputSet, FoldersItMadeGoWithAFailedRunAndStayWithACommittedOne) {
  TemporaryDirectory dir;
  ASSERT_EQ(::mkdir(dir.file("kept").c_str(), 0777), 0);
  {
    TavoOutputSet set;
    ASSERT_TRUE(set.makeFolder(dir.file("new/deeper/deepest")));
    ASSERT_TRUE(set.makeFolder(dir.file("kept/inner")));
    ASSERT_TRUE(set.makeFolder(dir.file("shared")));
    ASSERT_NE(set.create(dir.file("new/deeper/deepest/a.txt")), nullptr);
    // Someone else's file in a folder the run made keeps that folder.
    writeFile(dir.file("shared/theirs.txt"), "theirs");
  }
  EXPECT_EQ(folderEntries(dir.path()), (std::vector<std::string>{"kept", "shared"}));
  EXPECT_TRUE(folderEntries(dir.file("kept")).empty());
  EXPECT_EQ(readFile(dir.file("shared/theirs.txt")), "theirs");
  {
    TavoOutputSet set;
    ASSERT_TRUE(set.makeFolder(dir.file("new/deeper")));
    ASSERT_NE(set.create(dir.file("new/deeper/a.txt")), nullptr);
    ASSERT_TRUE(set.commitAll());
  }
  EXPECT_TRUE(testsupport::fileExists(dir.file("new/deeper/a.txt")));
  writeFile(dir.file("plain"), "");
  TavoOutputSet set;
  EXPECT_FALSE(set.makeFolder(dir.file("plain")));
  EXPECT_FALSE(set.makeFolder(dir.file("plain/below")));
}

TEST(TavoOpenRegularInput, RefusesWhatIsNoRegularFileWithoutBlocking) {
  TemporaryDirectory dir;
  ASSERT_TRUE(makeNotAFile(NotAFile::Fifo, dir.file("fifo")));
  writeFile(dir.file("file"), "bytes");
  // A plain open of a FIFO for reading waits for a writer; the time bound ends it.
  const std::string fifo = dir.file("fifo");
  EXPECT_EQ(
      testsupport::runInChild([&fifo] { return ::open(fifo.c_str(), O_RDONLY) < 0 ? 1 : 0; }, 1),
      -1);
  std::string problem;
  EXPECT_EQ(
      testsupport::runInChild(
          [&fifo, &problem] { return tavoOpenRegularInput(fifo, &problem) == -1 ? 7 : 0; }, 5),
      7);
  EXPECT_EQ(tavoOpenRegularInput(fifo, &problem), -1);
  EXPECT_EQ(problem, "it is a FIFO, not a regular file");
  EXPECT_EQ(tavoOpenRegularInput(dir.path(), &problem), -1);
  EXPECT_EQ(problem, "it is a directory, not a regular file");
  EXPECT_EQ(tavoOpenRegularInput("/dev/null", &problem), -1);
  EXPECT_EQ(problem, "it is a character device, not a regular file");
  ASSERT_TRUE(makeNotAFile(NotAFile::Socket, dir.file("socket")));
  EXPECT_EQ(tavoOpenRegularInput(dir.file("socket"), &problem), -1);
  EXPECT_EQ(problem, "it is a socket, not a regular file");
  EXPECT_EQ(tavoOpenRegularInput(dir.file("missing"), &problem), -1);
  EXPECT_EQ(problem, std::strerror(ENOENT));
  const int handle = tavoOpenRegularInput(dir.file("file"), &problem);
  ASSERT_GE(handle, 0);
  char bytes[8];
  EXPECT_EQ(::read(handle, bytes, sizeof bytes), 5);
  ::close(handle);
}

TEST(TavoPathCheck, OneFileByAnyOfItsNamesIsFound) {
  TemporaryDirectory dir;
  ASSERT_EQ(::mkdir(dir.file("d").c_str(), 0777), 0);
  writeFile(dir.file("d/in.txt"), "input");
  ASSERT_EQ(::link(dir.file("d/in.txt").c_str(), dir.file("hard.txt").c_str()), 0);
  ASSERT_EQ(::symlink("d/in.txt", dir.file("soft.txt").c_str()), 0);
  ASSERT_EQ(::symlink("d", dir.file("folder-link").c_str()), 0);
  const std::string in = dir.file("d/in.txt");
  const std::vector<std::string> sameAsInput = {in,
                                                dir.file("d/../d/in.txt"),
                                                dir.file("./d//in.txt"),
                                                dir.file("hard.txt"),
                                                dir.file("soft.txt"),
                                                dir.file("folder-link/in.txt")};
  for (const std::string& output : sameAsInput) {
    TavoPathCheck check;
    check.addInput("NodesFile", in);
    check.addOutput("OutputVtkFile", output);
    EXPECT_EQ(check.problem(), "OutputVtkFile '" + output + "' is the same file as NodesFile '" +
                                   in + "'; an output may not replace an input");
  }
  // Two outputs not made yet, by two spellings of one name.
  TavoPathCheck outputs;
  outputs.addInput("NodesFile", in);
  outputs.addOutput("OutputNodesFile", dir.file("d/new.txt"));
  outputs.addOutput("OutputEdgesFile", dir.file("folder-link/../d/new.txt"));
  EXPECT_EQ(outputs.problem(), "OutputEdgesFile '" + dir.file("folder-link/../d/new.txt") +
                                   "' is the same file as OutputNodesFile '" +
                                   dir.file("d/new.txt") +
                                   "'; each output needs a file of its own");

  // Files checked one by one during a run, against the parameters' files.
  TavoPathCheck during;
  during.addInput("NodesFile", in);
  during.addOutput("OutputNodesFile", dir.file("d/new.txt"));
  for (const std::string& output : sameAsInput) {
    EXPECT_EQ(during.outputProblem("the grain file", output),
              "the grain file '" + output + "' is the same file as NodesFile '" + in +
                  "'; an output may not replace an input");
  }
  EXPECT_EQ(during.outputProblem("the grain file", dir.file("folder-link/new.txt")),
            "the grain file '" + dir.file("folder-link/new.txt") +
                "' is the same file as OutputNodesFile '" + dir.file("d/new.txt") +
                "'; each output needs a file of its own");
  EXPECT_EQ(during.outputProblem("the grain file", dir.file("d/other.txt")), "");
  EXPECT_EQ(during.outputProblem("the grain file", dir.path()),
            "the grain file '" + dir.path() + "' is a directory; an output must be a file");

  TavoPathCheck distinct;
  distinct.addInput("NodesFile", in);
  distinct.addInput("TrianglesFile", dir.file("missing.txt"));
  distinct.addOutput("OutputNodesFile", dir.file("d/other.txt"));
  distinct.addOutput("OutputEdgesFile", "");
  distinct.addOutput("First", "/dev/null");
  distinct.addOutput("Second", "/dev/null");
  EXPECT_EQ(distinct.problem(), "");
}

TEST(TavoPathCheck, WhatStandsAtEachPathMustFitItsRole) {
  TemporaryDirectory dir;
  ASSERT_TRUE(makeNotAFile(NotAFile::Fifo, dir.file("fifo")));
  ASSERT_TRUE(makeNotAFile(NotAFile::Socket, dir.file("socket")));
  struct Case {
    bool input;
    std::string path;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {true, dir.file("fifo"), "P '" + dir.file("fifo") + "' is a FIFO, not a regular file"},
      {true, dir.path(), "P '" + dir.path() + "' is a directory, not a regular file"},
      {true, "/dev/null", "P '/dev/null' is a character device, not a regular file"},
      {false, dir.file("fifo"), "P '" + dir.file("fifo") + "' is a FIFO; an output must be a file"},
      {false, dir.file("socket"),
       "P '" + dir.file("socket") + "' is a socket; an output must be a file"},
      {false, dir.path(), "P '" + dir.path() + "' is a directory; an output must be a file"},
      {false, "/dev/null", ""},
  };
  writeFile(dir.file("file"), "");
  for (const auto& [path, problem] : std::vector<std::pair<std::string, std::string>>{
           {dir.file("fifo"), "F '" + dir.file("fifo") + "' is a FIFO, not a directory"},
           {dir.file("file"), "F '" + dir.file("file") + "' is a file, not a directory"},
           {dir.path(), ""},
           {dir.file("missing"), ""}}) {
    TavoPathCheck check;
    check.addOutputFolder("F", path);
    EXPECT_EQ(check.problem(), problem) << path;
  }
  for (const Case& c : cases) {
    TavoPathCheck check;
    if (c.input) {
      check.addInput("P", c.path);
    } else {
      check.addOutput("P", c.path);
    }
    EXPECT_EQ(check.problem(), c.problem) << c.path;
  }
}
