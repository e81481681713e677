#pragma once

#include <cstdio>
#include <string>
#include <vector>

// What a path names, its symbolic links followed.
enum class TavoPathKind { Missing, Regular, Directory, Fifo, Socket, CharacterDevice, BlockDevice };

TavoPathKind tavoPathKind(const std::string& path);
// The kind of a stat mode (st_mode).
TavoPathKind tavoPathKindOfMode(unsigned int mode);
// "a directory", "a FIFO", "a socket", "a character device", "a block device"; "a file" for a
// regular file and "nothing" for a missing path.
const char* tavoPathKindText(TavoPathKind kind);

// Opens an input for reading (close-on-exec) without ever blocking on a FIFO: -1, with *problem
// set ("it is a FIFO, not a regular file", or the system's reason), when it cannot be opened or
// is not a regular file.
int tavoOpenRegularInput(const std::string& path, std::string* problem);
// The same as a stdio stream for binary reading ("rb"); null, with *problem set, as above.
std::FILE* tavoOpenRegularInputStream(const std::string& path, std::string* problem);

// The name a write to path replaces: path itself, or the end of the chain of symbolic links it
// starts (relative links read from their own folder); path as given for a loop of links.
std::string tavoLinkTarget(const std::string& path);

// True when both paths name one file: the same device and inode where both exist, else the same
// path once made absolute, its folder's "..", "." and symbolic links resolved.
bool tavoSameFile(const std::string& first, const std::string& second);

// A problem of the checks below as a sentence of its own, for a program's console: capitalised
// and ended with a full stop.
std::string tavoSentence(std::string problem);

// What a path names for the checks: the device and inode of what exists there (its links
// followed), else the path made absolute with its folder resolved (worked out only when two
// paths that name nothing are compared).
struct TavoFileIdentity {
  bool exists = false;
  TavoPathKind kind = TavoPathKind::Missing;
  unsigned long long device = 0;
  unsigned long long inode = 0;
  std::string path;  // as given

  static TavoFileIdentity of(const std::string& path);
  bool sameAs(const TavoFileIdentity& other) const;

 private:
  const std::string& normalised() const;
  mutable std::string m_Normalised;
};

// The checks a run makes of its file parameters before anything is opened for writing: every
// input must be a regular file; an output may not be a directory, FIFO, socket or block device,
// nor one of the inputs or another output; an output folder must be a directory where it
// exists. Empty paths and missing inputs are left to the caller's own messages. Each path is
// named by its role, the parameter that holds it.
class TavoPathCheck {
 public:
  void addInput(const std::string& role, const std::string& path);
  void addOutput(const std::string& role, const std::string& path);
  // A folder the run writes into (and makes when missing): anything but a directory in its place
  // is refused.
  void addOutputFolder(const std::string& role, const std::string& path);

  // The first problem as one sentence naming the parameters; empty when there is none.
  std::string problem() const;
  // The problem of one more output, met during the run, against the inputs and outputs added:
  // what stands at path, or which of them it is. Their identities are taken at the first call
  // and kept, for a run that checks each of many files it writes; problem() takes them anew.
  std::string outputProblem(const std::string& role, const std::string& path) const;

 private:
  struct Entry {
    std::string role;
    std::string path;
    TavoFileIdentity identity;
  };
  // The identities of every input and output, taken now.
  void identify(std::vector<Entry>& entries) const;
  // The problem of output against the inputs and the first `earlier` outputs of known.
  std::string clashOf(const std::vector<Entry>& known, const Entry& output, size_t earlier) const;

  std::vector<Entry> m_Inputs;
  std::vector<Entry> m_Outputs;
  std::vector<Entry> m_Folders;
  mutable std::vector<Entry> m_Known;  // inputs, then outputs, for outputProblem
};
