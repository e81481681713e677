#pragma once

#include <cstdint>
#include <string>

namespace Velmora {

// One report of the framework to people or to the host: an error, a status text or a progress
// value. A plain value: stored by value, copied independently, passed to observers by reference.
class PipelineMessage {
 public:
  // Values of `kind`; no other value is produced.
  enum Kind : int32_t {
    Error = 0,
    Status = 2,
    Progress = 3,
    // An error tied to an input or output file, a file parameter or the data container.
    InputError = 5
  };

  PipelineMessage(const std::string& origin, const std::string& text, int32_t code, int32_t kind,
                  int32_t progress);
  // A null text stands for the empty text.
  PipelineMessage(const std::string& origin, const char* text, int32_t code, int32_t kind,
                  int32_t progress);
  PipelineMessage(const PipelineMessage& other);
  PipelineMessage& operator=(const PipelineMessage& other);

  static bool matchesClassTag(const char* name);

  virtual std::string classTag() const;
  virtual bool isKindOf(const char* name) const;
  virtual ~PipelineMessage();

  const std::string& origin() const { return m_Origin; }
  void setOrigin(const std::string& origin) { m_Origin = origin; }
  const std::string& text() const { return m_Text; }
  void setText(const std::string& text) { m_Text = text; }
  int32_t code() const { return m_Code; }
  void setCode(int32_t code) { m_Code = code; }
  int32_t kind() const { return m_Kind; }
  void setKind(int32_t kind) { m_Kind = kind; }
  int32_t progress() const { return m_Progress; }
  void setProgress(int32_t progress) { m_Progress = progress; }

 private:
  std::string m_Origin;
  std::string m_Text;
  int32_t m_Code;
  int32_t m_Kind;
  int32_t m_Progress;
};

}  // namespace Velmora
