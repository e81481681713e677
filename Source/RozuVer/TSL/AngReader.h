#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "RozuVer/EbsdReader.h"
#include "RozuVer/TSL/AngPhase.h"

namespace RozuVer {

// Reads ang scans: a header of '#' lines (instrument settings, grid, phase blocks) and one line
// of numbers per scan point, kept as ten columns of one value per point.
class AngReader : public EbsdReader {
 public:
  using Pointer = boost::shared_ptr<AngReader>;

  AngReader();
  ~AngReader() override;

  int32_t gridWidth() override;
  void setGridWidth(int32_t width) override;
  int32_t gridHeight() override;
  void setGridHeight(int32_t height) override;
  void* columnData(const std::string& columnName) override;
  int32_t columnNumberType(const std::string& columnName) override;
  int32_t readWholeFile() override;
  int32_t readHeaderPart() override;
  void allocateColumnArrays(size_t numberOfPoints) override;
  void releaseColumnArrays() override;
  void reorderPoints() override;

  // One header line of `length` characters; the first line without '#' ends the header.
  void parseHeaderLine(char* line, size_t length);
  // Reads the points from `line` (the first data line, when `haveLine`) and the stream;
  // `dataOffset` is the file position of that line.
  int32_t readData(std::istream& in, std::string& line, bool haveLine, uint64_t dataOffset);
  void parseDataLine(std::string_view line, size_t index);

  // Typed header accessors.
  std::string grid() const;
  int32_t numOddCols() const;
  void setNumOddCols(int32_t value);
  int32_t numEvenCols() const;
  void setNumEvenCols(int32_t value);
  int32_t numRows() const;
  void setNumRows(int32_t value);

  const std::vector<AngPhase::Pointer>& phases() const { return m_Phases; }
  bool readHexGrids() const { return m_ReadHexGrids; }
  void setReadHexGrids(bool on) { m_ReadHexGrids = on; }

 private:
  // Opens the scan and empties the phase list; false when the file cannot be opened.
  bool startRead(std::ifstream& in);

  std::vector<AngPhase::Pointer> m_Phases;
  bool m_ReadHexGrids = false;
  float* m_Phi1 = nullptr;
  float* m_Phi = nullptr;
  float* m_Phi2 = nullptr;
  float* m_XPosition = nullptr;
  float* m_YPosition = nullptr;
  float* m_ImageQuality = nullptr;
  float* m_ConfidenceIndex = nullptr;
  int32_t* m_PhaseData = nullptr;
  float* m_SEMSignal = nullptr;
  float* m_Fit = nullptr;
  AngPhase::Pointer m_CurrentPhase;
};

}  // namespace RozuVer
