#pragma once

// For the programs' tests: a run whose output folder is on a file system that fills up.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "TestSupport.h"

namespace filecases {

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
