/*
 * Builds and copies message records and answers class-tag queries about them; the constructors
 * store code, kind and progress as given, without a range check.
 */
#include "VelmoraLib/Common/PipelineMessage.h"

#include <cstring>

namespace Velmora {

PipelineMessage::PipelineMessage(const std::string& origin, const std::string& text, int32_t code,
                                 int32_t kind, int32_t progress)
    : m_Origin(origin), m_Text(text), m_Code(code), m_Kind(kind), m_Progress(progress) {}

// String literals select this overload. The null test is needed because building a std::string
// from a null pointer is undefined.
PipelineMessage::PipelineMessage(const std::string& origin, const char* text, int32_t code,
                                 int32_t kind, int32_t progress)
    : m_Origin(origin),
      m_Text(text != nullptr ? text : ""),
      m_Code(code),
      m_Kind(kind),
      m_Progress(progress) {}

// Declaring the copy operations suppresses the implicit moves, so std::move on a message still
// copies its strings.
PipelineMessage::PipelineMessage(const PipelineMessage& other) = default;

PipelineMessage& PipelineMessage::operator=(const PipelineMessage& other) = default;

PipelineMessage::~PipelineMessage() = default;

bool PipelineMessage::matchesClassTag(const char* name) {
  return name != nullptr && std::strcmp(name, "PipelineMessage") == 0;
}

std::string PipelineMessage::classTag() const { return "PipelineMessage"; }

bool PipelineMessage::isKindOf(const char* name) const { return matchesClassTag(name); }

}  // namespace Velmora
