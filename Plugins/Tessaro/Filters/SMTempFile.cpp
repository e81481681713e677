/*
 * Opens a temporary record file so that its first opening truncates it and later ones append,
 * packs node and triangle records into little-endian 32-bit words, and removes the file on
 * destruction when asked to.
 */
#include "Plugins/Tessaro/Filters/SMTempFile.h"

#include "Plugins/Shared/Meshing/ByteOrder.h"
#include "Tavo/TavoFileSystem.h"

namespace Velmora {

using meshing::floatBits;
using meshing::storeLittle32;

SMTempFile::Pointer SMTempFile::make() { return Pointer(new SMTempFile()); }

SMTempFile::~SMTempFile() {
  if (m_AutoDelete) {
    TAVO_FILESYSTEM_BASE_CLASS::removeFile(m_FilePath);
  }
}

std::FILE* SMTempFile::openForAppend() {
  if (m_FilePath.empty()) {
    return nullptr;
  }
  // m_Started changes only after a successful open, so a failed first attempt is tried again with
  // "wb" and still drops the old contents.
  std::FILE* file = std::fopen(m_FilePath.c_str(), m_Started ? "ab" : "wb");
  if (file != nullptr) {
    m_Started = true;
  }
  return file;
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
