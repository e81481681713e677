#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "RozuVer/DataParser.h"
#include "RozuVer/EbsdReader.h"
#include "RozuVer/HKL/CtfPhase.h"

namespace RozuVer {

// Reads ctf scans: a tab-separated header of keys and values with its phase lines, a line of
// column names and one line per point. Every named column gets an array and a parser; a scan
// of several z slices is read whole or one chosen slice.
class CtfReader : public EbsdReader {
 public:
  using Pointer = boost::shared_ptr<CtfReader>;
  using HeaderLines = std::vector<std::vector<std::string>>;

  CtfReader();
  ~CtfReader() override;

  std::string classTag() const override;
  bool isKindOf(const char* name) const override;
  int32_t gridWidth() override;
  void setGridWidth(int32_t width) override;
  int32_t gridHeight() override;
  void setGridHeight(int32_t height) override;
  void* columnData(const std::string& columnName) override;
  int32_t columnNumberType(const std::string& columnName) override;
  int32_t readWholeFile() override;
  int32_t readHeaderPart() override;
  // The ctf reader makes its arrays from the column names while it reads.
  void allocateColumnArrays(size_t numberOfPoints) override;
  void releaseColumnArrays() override;
  void reorderPoints() override;
  // -1 reads every slice.
  virtual void selectSlice(int32_t slice);
  virtual std::ostream& printHeader(std::ostream& out);

  // 0, or -1 when the file ends before the phase lines its "Phases" line announces.
  int32_t readHeaderLines(std::istream& in, HeaderLines& headerLines);
  int32_t parseHeaderLines(const HeaderLines& headerLines);
  // 0, or -1 for an unknown column, a column that cannot be allocated or a grid that the
  // file cannot hold.
  int32_t readData(std::istream& in);
  void parseDataLine(std::string& line, size_t index);
  DataParser::Pointer parserForColumn(const std::string& columnName, void* columnArray,
                                      size_t pointCount);

  // Typed header accessors.
  std::string channelTextFile() const;
  std::string prj() const;
  std::string author() const;
  std::string jobMode() const;
  std::string euler() const;
  int32_t xCells() const;
  void setXCells(int32_t value);
  int32_t yCells() const;
  void setYCells(int32_t value);
  int32_t zCells() const;
  void setZCells(int32_t value);
  int32_t mag() const;
  int32_t coverage() const;
  int32_t device() const;
  int32_t kv() const;
  int32_t numPhases() const;
  float xStep() const;
  float yStep() const;
  float acqE1() const;
  float acqE2() const;
  float acqE3() const;
  float tiltAngle() const;
  float tiltAxis() const;

  const std::vector<CtfPhase::Pointer>& phases() const { return m_Phases; }
  int32_t selectedSlice() const { return m_SelectedSlice; }
  const std::vector<DataParser::Pointer>& parsers() const { return m_Parsers; }

 private:
  // -100 when the file cannot be opened, else the result of readHeaderLines.
  int32_t openAndReadHeaderLines(std::ifstream& in, HeaderLines& headerLines);
  // Slices in the arrays: one when a slice is chosen or ZCells is negative.
  int64_t storedSliceCount() const;

  std::vector<CtfPhase::Pointer> m_Phases;
  int32_t m_SelectedSlice = -1;
  std::vector<void*> m_ColumnArrays;
  std::map<std::string, int32_t> m_ColumnIndexByName;
  std::map<std::string, void*> m_ColumnArrayByName;
  std::vector<DataParser::Pointer> m_Parsers;
  // The column-name line when the header ended on it, and the bytes the header took.
  std::vector<std::string> m_HeaderColumnNames;
  uint64_t m_HeaderBytes = 0;
};

}  // namespace RozuVer
