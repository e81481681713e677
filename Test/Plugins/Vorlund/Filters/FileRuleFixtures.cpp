#include "FileRuleFixtures.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"
#include "VelmoraLib/Common/PipelineMessage.h"

namespace filerules {

const char* fullDiskName(FullDisk kind) {
  return kind == FullDisk::FileSizeLimit ? "FileSizeLimit" : "SmallTmpfs";
}

namespace {

bool writeText(const std::string& path, const std::string& text) {
  const int handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (handle < 0) {
    return false;
  }
  const bool written = ::write(handle, text.data(), text.size()) == ssize_t(text.size());
  return ::close(handle) == 0 && written;
}

// A mount namespace of this (single-threaded, forked) process where it may mount: its own as
// root, else one of a new user namespace that maps the user to root.
bool ownMountNamespace() {
  if (::unshare(CLONE_NEWNS) != 0) {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !writeText("/proc/self/setgroups", "deny") ||
        !writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
      return false;
    }
  }
  // Nothing mounted here may reach the parent's namespace.
  return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

}  // namespace

std::string onFullDisk(FullDisk kind, const std::string& folder, size_t bytes,
                       const std::function<void()>& prepare,
                       const std::function<std::string()>& run) {
  if (kind == FullDisk::FileSizeLimit) {
    prepare();
    const testsupport::FileSizeLimit limit(bytes);
    if (!limit.active()) {
      return "skip: no file-size limit can be set";
    }
    return run();
  }
  testsupport::TemporaryDirectory scratch;
  const std::string report = scratch.file("report.txt");
  const int status = testsupport::runInChild(
      [&]() {
        const std::string options = "size=" + std::to_string(bytes);
        if (!ownMountNamespace() ||
            ::mount("velmora-test", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
          return writeText(report, "skip: no tmpfs can be mounted here") ? 0 : 1;
        }
        prepare();
        return writeText(report, run()) ? 0 : 1;
      },
      60);
  return status == 0 ? testsupport::readFile(report) : "child failed";
}

std::string reported(const Velmora::AbstractFilter& filter,
                     const std::vector<std::string>& broadcastErrors) {
  std::string text = "condition " + std::to_string(filter.errorCondition()) + "\n";
  for (const Velmora::PipelineMessage& message : filter.pipelineMessages()) {
    text += message.text() + " [" + std::to_string(message.code()) + "]\n";
  }
  for (const std::string& error : broadcastErrors) {
    text += "broadcast " + error + "\n";
  }
  return text;
}

std::string entries(const std::string& folder) {
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0) {
    return "<none>";
  }
  std::string text;
  for (const std::string& name : testsupport::folderEntries(folder)) {
    text += (text.empty() ? "" : " ") + name;
  }
  return text;
}

}  // namespace filerules
