#pragma once

#include <cstdio>
#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

// One output file, written under a temporary name in the folder of its final name and renamed
// onto that name by commit(). Until then every file that existed keeps its bytes, and a
// temporary file never committed is removed when the object dies, so a failed or cancelled run
// leaves no partial output. A symbolic link given as the path stays a link: the finished file
// replaces its target. A character device (/dev/null) is written in place. The temporary file
// is made with O_EXCL, close-on-exec, and takes the mode (and, where allowed, the owner) of the
// file it will replace.
class TavoOutputFile {
 public:
  TavoOutputFile() = default;
  ~TavoOutputFile();
  TavoOutputFile(const TavoOutputFile&) = delete;
  TavoOutputFile& operator=(const TavoOutputFile&) = delete;

  // Makes and opens the temporary file (read and write) for path. False, with error() and
  // errno set, for an empty path, one that names a directory, FIFO, socket or block device, or
  // a folder where no file can be made.
  bool create(const std::string& path);

  // The path as given, and the file the bytes go to until commit.
  const std::string& path() const { return m_Path; }
  const std::string& writtenPath() const { return m_WrittenPath; }
  bool isDevice() const { return m_Device; }

  // The open descriptor; -1 once closed or handed to a stream.
  int handle() const { return m_Handle; }
  // Hands the descriptor to a stdio stream (mode "wb"); the caller closes the stream. Null when
  // nothing is open or the stream cannot be made.
  std::FILE* takeStream();
  // Closes the descriptor, if open; false when the close reports a failed write. Writers that
  // reopen writtenPath() by name close it first.
  bool closeHandle();

  // Closes the descriptor and renames the temporary file onto its final name; true at once for
  // a device. False, with error() set, when the close or the rename fails; the temporary file
  // is then removed and the earlier file stays.
  bool commit();
  // Removes the temporary file; nothing for a device or a committed file.
  void discard();

  // Why the last create or commit failed, for "...: <error>" messages.
  const std::string& error() const { return m_Error; }

 private:
  bool fail(int number, const std::string& text);

  std::string m_Path;
  std::string m_Target;  // the name the commit replaces
  std::string m_WrittenPath;
  std::string m_Error;
  int m_Handle = -1;
  bool m_Device = false;
  bool m_Pending = false;  // a temporary file exists that commit or discard must deal with
  bool m_Committed = false;
};

// Outputs that appear together: each is made with create(), and commitAll() renames them all
// once the whole run has succeeded; whatever was not committed is removed with the set, and so
// are the folders it made for them, where they are empty. Two members may not share a final
// name.
class TavoOutputSet {
 public:
  TavoOutputSet() = default;
  ~TavoOutputSet();
  TavoOutputSet(const TavoOutputSet&) = delete;
  TavoOutputSet& operator=(const TavoOutputSet&) = delete;

  // Makes the folder with its missing parents, for members to come; true when it exists
  // afterwards.
  bool makeFolder(const std::string& path);
  // The new member, valid while the set lives; null, with error() set, when its file cannot be
  // made or another member already has its name.
  TavoOutputFile* create(const std::string& path);
  // Commits every member in the order made; stops at the first failure, with error() set.
  bool commitAll();
  // Removes every member not committed, then the empty folders the set made (deepest first).
  void discardAll();

  size_t size() const { return m_Files.size(); }
  const std::string& error() const { return m_Error; }

 private:
  std::deque<TavoOutputFile> m_Files;
  std::unordered_set<std::string> m_Targets;
  std::vector<std::string> m_Folders;
  bool m_Committed = false;
  std::string m_Error;
};
