#include "Plugins/Tessaro/Filters/SMTempFile.h"

#include "Plugins/Shared/Meshing/ByteOrder.h"

namespace Velmora {

using meshing::floatBits;
using meshing::storeLittle32;

SMTempFile::Pointer SMTempFile::make() { return Pointer(new SMTempFile()); }

// The output removes a file that was not committed.
SMTempFile::~SMTempFile() = default;

bool SMTempFile::create() {
  if (!m_Output.create(m_FilePath)) {
    m_Error = m_Output.error();
    return false;
  }
  // Every append opens the file by name: no descriptor is held between the layer steps.
  m_Output.closeHandle();
  if (m_Output.isDevice()) {
    m_Error = "it is a character device, not a file";
    return false;
  }
  m_Error.clear();
  return true;
}

std::FILE* SMTempFile::openForAppend() {
  if (m_Output.writtenPath().empty() || m_Output.isDevice()) {
    return nullptr;
  }
  std::FILE* file = std::fopen(m_Output.writtenPath().c_str(), "ab");
  if (file != nullptr) {
    std::setvbuf(file, nullptr, _IONBF, 0);
  }
  return file;
}

bool SMTempFile::commit() {
  if (m_AutoDelete) {
    return true;
  }
  if (!m_Output.commit()) {
    m_Error = m_Output.error();
    return false;
  }
  return true;
}

void SMTempFile::encodeNode(uint8_t* record, int32_t id, int32_t kind, const float position[3]) {
  storeLittle32(record, uint32_t(id));
  storeLittle32(record + 4, uint32_t(kind));
  // The coordinates fill bytes 8 to 19; c = 2 starts at 8 + 8 = 16 and completes the 20-byte
  // record.
  for (int c = 0; c < 3; ++c) {
    storeLittle32(record + 8 + 4 * c, floatBits(position[c]));
  }
}

void SMTempFile::encodeTriangle(uint8_t* record, int32_t id, const int32_t nodes[3], int32_t grain0,
                                int32_t grain1) {
  const int32_t words[6] = {id, nodes[0], nodes[1], nodes[2], grain0, grain1};
  for (int w = 0; w < 6; ++w) {
    storeLittle32(record + 4 * w, uint32_t(words[w]));
  }
}

}  // namespace Velmora
