#include "Host/PipelineRunner/PipelineFile.h"

#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Host/PipelineRunner/ParameterText.h"
#include "Tavo/TavoOutputFile.h"
#include "Tavo/TavoPathCheck.h"

namespace pipelinerunner {

namespace {

// Far beyond any pipeline (a filter group takes a few hundred bytes), and small enough to read
// whole whatever file is named by mistake.
constexpr size_t kLargestPipelineFile = size_t(1) << 20;

const char* const FilterNameKey = "Filter_Name";

std::unique_ptr<QSettings> iniSettings(const QString& path) {
  auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
  // Qt 6 reads and writes INI files as UTF-8 and has no codec to set.
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
  settings->setIniCodec("UTF-8");
#endif
  return settings;
}

// The number of the first line of bytes that is not UTF-8 text; 0 when every line is.
size_t firstLineNotUtf8(const std::string& bytes) {
  if (isUtf8(bytes)) {
    return 0;
  }
  size_t line = 1;
  for (size_t start = 0; start < bytes.size(); ++line) {
    size_t end = bytes.find('\n', start);
    end = end == std::string::npos ? bytes.size() : end;
    if (!isUtf8(bytes.substr(start, end - start))) {
      return line;
    }
    start = end + 1;
  }
  return line;
}

bool readSmallFile(const std::string& path, std::string* bytes, std::string* problem) {
  std::FILE* stream = tavoOpenRegularInputStream(path, problem);
  if (stream == nullptr) {
    return false;
  }
  // One byte more than a pipeline file may hold tells a larger file.
  bytes->resize(kLargestPipelineFile + 1);
  bytes->resize(std::fread(&(*bytes)[0], 1, bytes->size(), stream));
  const bool failed = std::ferror(stream) != 0;
  std::fclose(stream);
  if (failed) {
    *problem = "it cannot be read";
    return false;
  }
  if (bytes->size() > kLargestPipelineFile) {
    *problem = "it is larger than 1 MiB, too large for a pipeline file";
    return false;
  }
  return true;
}

}  // namespace

bool PipelineSettings::openScratch(std::string* problem) {
  m_Scratch = std::make_unique<QTemporaryDir>();
  if (!m_Scratch->isValid()) {
    *problem = "no scratch folder can be made: " + m_Scratch->errorString().toStdString();
    return false;
  }
  return true;
}

QString PipelineSettings::scratchFile() const {
  return m_Scratch->filePath(QStringLiteral("pipeline.ini"));
}

bool PipelineSettings::create(std::string* problem) {
  if (!openScratch(problem)) {
    return false;
  }
  m_Settings = iniSettings(scratchFile());
  return true;
}

bool PipelineSettings::read(const std::string& path, std::string* problem) {
  std::string bytes;
  if (!readSmallFile(path, &bytes, problem)) {
    return false;
  }
  if (const size_t line = firstLineNotUtf8(bytes)) {
    *problem = "line " + std::to_string(line) + " is not UTF-8 text";
    return false;
  }
  if (!openScratch(problem)) {
    return false;
  }
  QFile copy(scratchFile());
  if (!copy.open(QIODevice::WriteOnly) ||
      copy.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !copy.flush()) {
    *problem = "its scratch copy cannot be written: " + copy.errorString().toStdString();
    return false;
  }
  copy.close();
  m_Settings = iniSettings(scratchFile());
  if (m_Settings->status() != QSettings::NoError) {
    *problem = "it is not a readable settings file";
    return false;
  }
  return true;
}

bool PipelineSettings::write(const std::string& path, std::string* problem) {
  m_Settings->sync();
  QFile copy(scratchFile());
  if (m_Settings->status() != QSettings::NoError || !copy.open(QIODevice::ReadOnly)) {
    *problem = "its scratch copy cannot be written";
    return false;
  }
  const QByteArray bytes = copy.readAll();
  TavoOutputFile output;
  std::FILE* stream = output.create(path) ? output.takeStream() : nullptr;
  if (stream == nullptr) {
    *problem = output.error().empty() ? std::strerror(errno) : output.error();
    return false;
  }
  const size_t size = size_t(bytes.size());
  bool written = std::fwrite(bytes.constData(), 1, size, stream) == size;
  written = std::fclose(stream) == 0 && written;
  if (!written) {
    *problem = std::strerror(errno);
    return false;  // the output removes its temporary file
  }
  if (!output.commit()) {
    *problem = output.error();
    return false;
  }
  return true;
}

bool pipelineGroups(QSettings* settings, PipelineGroups* groups, std::string* problem) {
  static const QRegularExpression number(QStringLiteral("^[1-9][0-9]{0,8}$"));
  for (const QString& group : settings->childGroups()) {
    if (!number.match(group).hasMatch()) {
      *problem = "pipeline group '" + group.toStdString() + "' is not a filter number 1, 2, ...";
      return false;
    }
    settings->beginGroup(group);
    const bool named = settings->contains(QLatin1String(FilterNameKey));
    QString lookalike;
    for (const QString& key : settings->childKeys()) {
      if (key.compare(QLatin1String(FilterNameKey), Qt::CaseInsensitive) == 0) {
        lookalike = key;
      }
    }
    settings->endGroup();
    if (!named) {
      *problem = "pipeline group " + group.toStdString() + " has no " + FilterNameKey;
      if (!lookalike.isEmpty()) {
        *problem += " (keys are case-sensitive; it has '" + lookalike.toStdString() + "')";
      }
      return false;
    }
    (*groups)[group.toULongLong()] = group;
  }
  if (groups->empty()) {
    *problem = "the pipeline file holds no filter groups";
    return false;
  }
  return true;
}

bool maySavePipelineOver(const std::string& path, std::string* problem) {
  const TavoPathKind kind = tavoPathKind(path);
  if (kind == TavoPathKind::Missing) {
    return true;
  }
  const std::string kept = "; it is left as it is";
  if (kind != TavoPathKind::Regular) {
    *problem = std::string("it is ") + tavoPathKindText(kind) + ", not a pipeline file" + kept;
    return false;
  }
  PipelineSettings existing;
  std::string why;
  PipelineGroups groups;
  if (!existing.read(path, &why) || !pipelineGroups(existing.settings(), &groups, &why)) {
    *problem = "it exists and is not a pipeline file (" + why + ")" + kept;
    return false;
  }
  if (groups.size() > 1) {
    *problem = "it holds a pipeline of " + std::to_string(groups.size()) +
               " filters, which a saved filter would replace" + kept +
               " (remove it or choose another name)";
    return false;
  }
  return true;
}

}  // namespace pipelinerunner
