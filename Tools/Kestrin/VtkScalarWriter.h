#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "VelmoraLib/Common/AbstractFilter.h"

namespace Velmora {

// Base of the writers of one point-data section of a legacy VTK file. Its group and label stay
// empty, so its messages carry the class tag as origin.
class VtkScalarWriter : public AbstractFilter {
 public:
  VtkScalarWriter();
  ~VtkScalarWriter() override;

  // Declares no chain: only its own tag matches.
  static bool matchesClassTag(const char* name);

  std::string classTag() const override;
  bool isKindOf(const char* name) const override;

  // Writes the section to an open stream; 0 on success, negative otherwise.
  virtual int32_t writeArraySection(FILE* stream);

  bool binaryOutput() const { return m_BinaryOutput; }
  void setBinaryOutput(bool binary) { m_BinaryOutput = binary; }
  int32_t errorCode() const { return m_ErrorCode; }
  void setErrorCode(int32_t code) { m_ErrorCode = code; }

 private:
  bool m_BinaryOutput = true;
  int32_t m_ErrorCode = 0;
};

}  // namespace Velmora
