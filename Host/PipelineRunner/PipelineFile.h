#pragma once

#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string>

namespace pipelinerunner {

// The settings of one pipeline file, UTF-8 INI text. Qt reads and writes them as a private copy
// in a scratch folder while this class moves the bytes between that copy and the user's path, so
// that a path stays the bytes it was given (Qt would decode it) and a saved file appears whole,
// through a temporary file beside it and a rename.
class PipelineSettings {
 public:
  // An empty store to save into; false with the reason when there is no scratch folder.
  bool create(std::string* problem);
  // The settings of the file at path, which must be a regular file of UTF-8 text and at most
  // 1 MiB; false with the reason.
  bool read(const std::string& path, std::string* problem);
  QSettings* settings() const { return m_Settings.get(); }
  // Writes the settings to path, replacing a file there by a rename; false with the reason, and
  // the earlier file is left as it was.
  bool write(const std::string& path, std::string* problem);

 private:
  bool openScratch(std::string* problem);
  QString scratchFile() const;

  std::unique_ptr<QTemporaryDir> m_Scratch;
  std::unique_ptr<QSettings> m_Settings;
};

// Filter number -> group name.
using PipelineGroups = std::map<qulonglong, QString>;

// The groups of a pipeline file: at least one, each named by a number 1, 2, ... and holding a
// Filter_Name. False with the problem when the settings are no pipeline.
bool pipelineGroups(QSettings* settings, PipelineGroups* groups, std::string* problem);

// Whether a pipeline of one filter may be saved to path: a name where nothing is, or a pipeline
// file of one filter, which it replaces. Anything else is refused, with the reason, and kept.
bool maySavePipelineOver(const std::string& path, std::string* problem);

}  // namespace pipelinerunner
