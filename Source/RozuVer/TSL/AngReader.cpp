/*
 * Turns an ang scan into ten parallel arrays indexed by scan point, plus header values and phase
 * blocks. readWholeFile feeds lines to parseHeaderLine until one lacks '#', then hands that line,
 * already taken from the stream, to readData. There the grid entries give the point count, the
 * arrays are allocated and parseDataLine fills one index per line. Reordering comes last and only
 * after a successful read. The header entries registered in the constructor are shared state:
 * parsing writes them and the grid accessors read them back.
 */
#include "RozuVer/TSL/AngReader.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <locale>
#include <sstream>

#include "RozuVer/EbsdConstants.h"
#include "RozuVer/EbsdLineReader.h"
#include "RozuVer/EbsdText.h"
#include "RozuVer/TSL/AngHeaderEntry.hpp"
#include "RozuVer/TSL/AngStringHeaderEntry.h"

namespace RozuVer {

namespace {

// Digits are not key characters, so a key ends at the first digit, blank or colon. Plain range
// checks keep the result independent of the locale.
inline bool isKeyCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_';
}

// compare clamps to the text's length, so a text shorter than the prefix simply doesn't match.
inline bool beginsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Returns null when the byte size would overflow or calloc fails; readData checks every column for
// that.
template <typename T>
T* allocateZeroed(size_t count) {
  // One element at least, so that an empty scan still has arrays to hand out.
  const size_t elements = count == 0 ? 1 : count;
  if (elements > SIZE_MAX / sizeof(T)) {
    return nullptr;
  }
  // calloc: large blocks come as zero pages, which the data then fills in a single pass.
  return static_cast<T*>(std::calloc(elements, sizeof(T)));
}

// With manageMemory off the array is neither freed nor set to null. Otherwise the null pointer
// makes a second release harmless.
template <typename T>
void releaseArray(T*& array, bool manageMemory) {
  if (array != nullptr && manageMemory) {
    std::free(array);
    array = nullptr;
  }
}

// Moves element k of `array` to destination[k] in a new array of `total` elements; elements
// at and beyond `moved` stay where they are.
template <typename T>
void permuteArray(T*& array, const std::vector<size_t>& destination, size_t total,
                  bool manageMemory) {
  if (array == nullptr) {
    return;
  }
  T* moved = static_cast<T*>(std::malloc((total == 0 ? 1 : total) * sizeof(T)));
  if (moved == nullptr) {
    std::cout << "Reordering left a column in file order: no memory for " << total << " points"
              << std::endl;
    return;
  }
  // Copying everything first keeps the elements that `destination` doesn't cover. For example, {a,
  // b, c, d} with destinations {2, 0, 1} becomes {b, c, a, d}. Each destination must be below
  // `total`.
  std::memcpy(moved, array, total * sizeof(T));
  for (size_t k = 0; k < destination.size(); ++k) {
    moved[destination[k]] = array[k];
  }
  if (manageMemory) {
    std::free(array);
  }
  array = moved;
}

}  // namespace

// Only keys registered here, or phase keys inside a phase block, have their values stored;
// parseHeaderLine ignores other keys.
AngReader::AngReader() {
  setDataColumnCount(10);
  addHeaderEntry(AngHeaderEntry<float>::make(AngKeys::TEM_PIXperUM));
  addHeaderEntry(AngHeaderEntry<float>::make(AngKeys::xstar));
  addHeaderEntry(AngHeaderEntry<float>::make(AngKeys::ystar));
  addHeaderEntry(AngHeaderEntry<float>::make(AngKeys::zstar));
  addHeaderEntry(AngHeaderEntry<float>::make(AngKeys::WorkingDistance));
  addHeaderEntry(AngStringHeaderEntry::make(AngKeys::GRID));
  addHeaderEntry(AngHeaderEntry<float>::make(AngKeys::XSTEP));
  addHeaderEntry(AngHeaderEntry<float>::make(AngKeys::YSTEP));
  addHeaderEntry(AngHeaderEntry<float>::make(AngKeys::ZStep));
  addHeaderEntry(AngHeaderEntry<float>::make(AngKeys::ZPos));
  addHeaderEntry(AngHeaderEntry<float>::make(AngKeys::ZMax));
  addHeaderEntry(AngHeaderEntry<int>::make(AngKeys::NCOLS_ODD));
  addHeaderEntry(AngHeaderEntry<int>::make(AngKeys::NCOLS_EVEN));
  addHeaderEntry(AngHeaderEntry<int>::make(AngKeys::NROWS));
  addHeaderEntry(AngStringHeaderEntry::make(AngKeys::OPERATOR));
  addHeaderEntry(AngStringHeaderEntry::make(AngKeys::SAMPLEID));
  addHeaderEntry(AngStringHeaderEntry::make(AngKeys::SCANID));
  // -1 marks a count the header has not supplied, since an entry keeps its value when no number is
  // found. readData rejects such a row count and treats such a column count as absent.
  setNumOddCols(-1);
  setNumEvenCols(-1);
  setNumRows(-1);
}

AngReader::~AngReader() { releaseColumnArrays(); }

std::string AngReader::grid() const { return headerValue<AngStringHeaderEntry>(AngKeys::GRID); }
int32_t AngReader::numOddCols() const {
  return headerValue<AngHeaderEntry<int>>(AngKeys::NCOLS_ODD);
}
void AngReader::setNumOddCols(int32_t value) {
  setHeaderValue<AngHeaderEntry<int>>(AngKeys::NCOLS_ODD, value);
}
int32_t AngReader::numEvenCols() const {
  return headerValue<AngHeaderEntry<int>>(AngKeys::NCOLS_EVEN);
}
void AngReader::setNumEvenCols(int32_t value) {
  setHeaderValue<AngHeaderEntry<int>>(AngKeys::NCOLS_EVEN, value);
}
int32_t AngReader::numRows() const { return headerValue<AngHeaderEntry<int>>(AngKeys::NROWS); }
void AngReader::setNumRows(int32_t value) {
  setHeaderValue<AngHeaderEntry<int>>(AngKeys::NROWS, value);
}

// The even count stands for the width here and in reorderPoints.
int32_t AngReader::gridWidth() { return numEvenCols(); }

// Sets both counts because readData prefers the odd one for square grids while gridWidth returns
// the even one.
void AngReader::setGridWidth(int32_t width) {
  setNumEvenCols(width);
  setNumOddCols(width);
}

int32_t AngReader::gridHeight() { return numRows(); }

void AngReader::setGridHeight(int32_t height) { setNumRows(height); }

// The caller must cast the result by columnNumberType: int32_t for the phase column, float for the
// other nine. Null means an unknown name or a column that is not allocated, such as a released
// optional one.
void* AngReader::columnData(const std::string& columnName) {
  if (columnName == AngKeys::Phi1) return m_Phi1;
  if (columnName == AngKeys::Phi) return m_Phi;
  if (columnName == AngKeys::Phi2) return m_Phi2;
  if (columnName == AngKeys::ImageQuality) return m_ImageQuality;
  if (columnName == AngKeys::ConfidenceIndex) return m_ConfidenceIndex;
  if (columnName == AngKeys::PhaseData) return m_PhaseData;
  if (columnName == AngKeys::XPosition) return m_XPosition;
  if (columnName == AngKeys::YPosition) return m_YPosition;
  if (columnName == AngKeys::SEMSignal) return m_SEMSignal;
  if (columnName == AngKeys::Fit) return m_Fit;
  return nullptr;
}

int32_t AngReader::columnNumberType(const std::string& columnName) {
  if (columnName == AngKeys::PhaseData) {
    return EbsdNumberType::Int32;
  }
  for (const std::string* name :
       {&AngKeys::Phi1, &AngKeys::Phi, &AngKeys::Phi2, &AngKeys::ImageQuality,
        &AngKeys::ConfidenceIndex, &AngKeys::XPosition, &AngKeys::YPosition, &AngKeys::SEMSignal,
        &AngKeys::Fit}) {
    if (columnName == *name) {
      return EbsdNumberType::Float;
    }
  }
  return EbsdNumberType::UnknownNumberType;
}

bool AngReader::startRead(std::ifstream& in) {
  if (!openScan(in, "Ang file could not be opened: ")) {
    return false;
  }
  // Without this reset, phase keys in a new header could still be written to the last phase of the
  // previous file.
  m_Phases.clear();
  m_CurrentPhase.reset();
  return true;
}

// Returns -100 when the file can't be opened, otherwise the result of readData.
int32_t AngReader::readWholeFile() {
  std::ifstream in;
  if (!startRead(in)) {
    return -100;
  }

  std::string header;
  std::string line;
  uint64_t offset = 0;
  uint64_t dataOffset = 0;
  bool haveDataLine = false;
  size_t consumed = 0;
  while (!headerDone() && readTextLine(in, line, &consumed)) {
    // The line end is put back for the header parser and the collected header text, so text values
    // parsed here carry a trailing '\n'.
    line.push_back('\n');
    parseHeaderLine(&line[0], line.size());
    if (headerDone()) {
      // The header parser stopped on this line, so it is the first scan point. It goes to readData
      // without the added line end.
      line.pop_back();
      haveDataLine = true;
      // `offset` has not yet been advanced past this line, so it is the line's own file position:
      // after header lines of 20 and 30 bytes it is 50.
      dataOffset = offset;
    } else {
      header += line;
    }
    offset += consumed;
  }
  setHeaderText(header);

  const int32_t result = readData(in, line, haveDataLine, dataOffset);
  // Negative results are errors, after which the columns may not exist.
  if (result >= 0 && (flipRowsAndColumns() || flipRowOrder() || shiftPhi1())) {
    reorderPoints();
  }
  return result;
}

// Returns 1 after reading the header and -100 when the file can't be opened. The column arrays are
// not touched.
int32_t AngReader::readHeaderPart() {
  std::ifstream in;
  if (!startRead(in)) {
    return -100;
  }

  std::string header;
  std::string line;
  while (!headerDone() && readTextLine(in, line)) {
    parseHeaderLine(&line[0], line.size());
    header += line;
  }
  setHeaderText(header);
  return 1;
}

// Splits off the key and leaves `p` just after it for the value parsers. "# Ab-c: 5" gives the key
// "Ab-c" with `p` at the colon. An empty line also ends the header, as it has no '#'.
void AngReader::parseHeaderLine(char* line, size_t length) {
  if (length == 0 || line[0] != '#') {
    setHeaderDone(true);
    return;
  }
  size_t p = 1;
  while (p < length && line[p] == ' ') {
    ++p;
  }
  const size_t keyStart = p;
  while (p < length && isKeyCharacter(line[p])) {
    ++p;
  }
  // A bare '#' or a line whose first text is no key character, such as a digit or a tab, is
  // skipped without ending the header.
  if (p == keyStart) {
    return;
  }
  const std::string key(line + keyStart, p - keyStart);

  if (key == AngKeys::Phase) {
    // The list and m_CurrentPhase share one object, so the lines that follow fill the phase
    // already in the list.
    m_CurrentPhase = AngPhase::make();
    m_CurrentPhase->parseIndex(line, p, length);
    m_Phases.push_back(m_CurrentPhase);
    return;
  }
  // Phase keys count only after a phase line has been seen. A key that matches none of them still
  // falls through to the general entries.
  if (m_CurrentPhase) {
    AngPhase& phase = *m_CurrentPhase;
    if (key == AngKeys::MaterialName) return phase.parseMaterialName(line, p, length);
    if (key == AngKeys::Formula) return phase.parseFormula(line, p, length);
    if (key == AngKeys::Info) return phase.parseInfo(line, p, length);
    if (key == AngKeys::Symmetry) return phase.parseSymmetry(line, p, length);
    if (key == AngKeys::NumberFamilies) return phase.parseNumberFamilies(line, p, length);
    if (key == AngKeys::LatticeConstants) return phase.parseLatticeConstants(line, p, length);
    if (key == AngKeys::Categories) return phase.parseCategories(line, p, length);
    if (key == AngKeys::hklFamilies) return phase.parseHKLFamilies(line, p, length);
  }
  if (EbsdHeaderEntry* entry = headerEntry(key)) {
    entry->parseText(line, p, length);
  }
}

// Returns 0 on success, -200 for a bad row count, -300 for an unknown grid, -400 for a hex grid
// that is not enabled, and -1 when the declared size is too large or memory runs out. Old columns
// are released first, so an error leaves no managed data from an earlier read.
int32_t AngReader::readData(std::istream& in, std::string& line, bool haveLine,
                            uint64_t dataOffset) {
  releaseColumnArrays();
  const std::string gridKind = grid();
  // Widened to 64 bits so that the product of two 32-bit counts can't overflow.
  const int64_t oddCols = numOddCols();
  const int64_t evenCols = numEvenCols();
  const int64_t rows = numRows();

  if (rows < 1) {
    setErrorText("NumRows Sanity Check not correct. Check the entry for NROWS in the .ang file");
    return -200;
  }
  uint64_t pointCount = 0;
  // A prefix test is needed because the grid text may still carry its line end.
  if (beginsWith(gridKind, AngKeys::SqrGrid)) {
    // The odd count wins and the even count is the fallback. If neither is positive the point
    // count stays 0 and the read succeeds without points.
    if (oddCols >= 1) {
      pointCount = static_cast<uint64_t>(rows * oddCols);
    } else if (evenCols >= 1) {
      pointCount = static_cast<uint64_t>(rows * evenCols);
    }
  } else if (!beginsWith(gridKind, AngKeys::HexGrid)) {
    setErrorText("Ang file is missing the 'GRID' header entry.");
    return -300;
  } else if (!m_ReadHexGrids) {
    setErrorText(
        "Ang Files with Hex Grids Are NOT currently supported - Try converting them to Sqr Grid "
        "with the Hex2Sqr Converter filter.");
    return -400;
  } else {
    // Rows alternate between the odd and the even column count, beginning with an odd row.
    const int64_t odd = oddCols > 0 ? oddCols : 0;
    // With 10 odd and 9 even columns, 4 rows give 2 * 19 = 38 points, and 5 rows give 2 * 9 + 3 *
    // 10 = 48, as the extra row is an odd one.
    const int64_t even = evenCols > 0 ? evenCols : 0;
    pointCount = static_cast<uint64_t>(rows % 2 == 0 ? rows / 2 * (even + odd)
                                                     : rows / 2 * even + (rows / 2 + 1) * odd);
  }

  // Every point takes at least one byte of the file, so a header may not declare more.
  const size_t available = haveLine ? bytesAfter(dataOffset) : 0;
  // This check precedes the allocation, so an absurd header can't request huge arrays. Without a
  // data line `available` is 0 and any positive count fails.
  if (pointCount > available) {
    std::ostringstream message;
    message.imbue(std::locale::classic());
    message << "The header of " << fileName() << " declares " << pointCount
            << " scan points, more than its " << available << " bytes of data can hold.";
    setErrorText(message.str());
    std::cout << message.str() << std::endl;
    return -1;
  }

  allocateColumnArrays(static_cast<size_t>(pointCount));
  if (m_Phi1 == nullptr || m_Phi == nullptr || m_Phi2 == nullptr || m_ImageQuality == nullptr ||
      m_SEMSignal == nullptr || m_ConfidenceIndex == nullptr || m_PhaseData == nullptr ||
      m_XPosition == nullptr || m_YPosition == nullptr || m_Fit == nullptr) {
    std::cout << "Internal pointers were NULL at " << __FILE__ << "(" << __LINE__ << ")"
              << std::endl;
    return -1;
  }

  size_t counter = 0;
  // The stream already stands after the first data line, so that line is parsed from `line` and
  // the reader supplies the later ones. `line` must stay unchanged while `text` views it.
  EbsdLineReader lines(in);
  std::string_view text = line;
  for (size_t i = 0; i < pointCount && haveLine; ++i) {
    parseDataLine(text, i);
    ++counter;
    haveLine = lines.next(text);
  }
  // A short file is reported but the result is still 0. The points not reached keep the zeros from
  // the allocation.
  if (counter != pointCount) {
    std::ostringstream message;
    message.imbue(std::locale::classic());
    message << "Premature End Of File reached.\n"
            << fileName() << "\nNumRows=" << rows << " nEvexCells=" << evenCols
            << "\ncounter=" << counter << " totalDataRows=" << pointCount
            << "\nTotal Data Points Read=" << counter << "\n";
    std::cout << message.str() << std::flush;
  }
  // Fit is the tenth column and the SEM signal the ninth, so nine columns drop only Fit and eight
  // drop both.
  if (dataColumnCount() < 10) {
    releaseArray(m_Fit, manageMemory());
  }
  if (dataColumnCount() < 9) {
    releaseArray(m_SEMSignal, manageMemory());
  }
  return 0;
}

// Writes one point at `index`, which must be within the allocated arrays. Fields after the
// stopping point are stored with the initial values below: 0 for the angles, -1 for the position,
// quality, confidence and phase.
void AngReader::parseDataLine(std::string_view line, size_t index) {
  const char* cursor = line.data();
  const char* end = cursor + line.size();
  float phi1 = 0.0f, phi = 0.0f, phi2 = 0.0f;
  float x = -1.0f, y = -1.0f, imageQuality = -1.0f, confidenceIndex = -1.0f;
  int32_t phase = -1;
  float semSignal = -1.0f, fit = -1.0f;
  // The fields in the order "%f %f %f %f %f %f %f %d %f %f" scans them: the first one that
  // holds no number ends the line.
  int converted = 0;
  // The pre-increment is never zero, so it counts without breaking the chain. A line with only
  // eight numbers ends with `converted` at 8.
  if (scanFloat(cursor, end, phi1) && ++converted && scanFloat(cursor, end, phi) && ++converted &&
      scanFloat(cursor, end, phi2) && ++converted && scanFloat(cursor, end, x) && ++converted &&
      scanFloat(cursor, end, y) && ++converted && scanFloat(cursor, end, imageQuality) &&
      ++converted && scanFloat(cursor, end, confidenceIndex) && ++converted &&
      scanInt32(cursor, end, phase) && ++converted && scanFloat(cursor, end, semSignal) &&
      ++converted && scanFloat(cursor, end, fit)) {
    ++converted;
  }
  m_Phi1[index] = phi1;
  m_Phi[index] = phi;
  m_Phi2[index] = phi2;
  m_XPosition[index] = x;
  m_YPosition[index] = y;
  m_ImageQuality[index] = imageQuality;
  m_ConfidenceIndex[index] = confidenceIndex;
  m_PhaseData[index] = phase;
  // The two optional columns are written only when their field was read; otherwise the element
  // keeps its allocated zero instead of -1.
  if (converted > 8 && m_SEMSignal != nullptr) {
    m_SEMSignal[index] = semSignal;
  }
  if (converted > 9 && m_Fit != nullptr) {
    m_Fit[index] = fit;
  }
}

// Overwrites the pointers without releasing them, so releaseColumnArrays has to run first, as
// readData does. Individual columns may be null afterwards.
void AngReader::allocateColumnArrays(size_t numberOfPoints) {
  setNumberOfPoints(numberOfPoints);
  m_Phi1 = allocateZeroed<float>(numberOfPoints);
  m_Phi = allocateZeroed<float>(numberOfPoints);
  m_Phi2 = allocateZeroed<float>(numberOfPoints);
  m_XPosition = allocateZeroed<float>(numberOfPoints);
  m_YPosition = allocateZeroed<float>(numberOfPoints);
  m_ImageQuality = allocateZeroed<float>(numberOfPoints);
  m_ConfidenceIndex = allocateZeroed<float>(numberOfPoints);
  m_PhaseData = allocateZeroed<int32_t>(numberOfPoints);
  m_SEMSignal = allocateZeroed<float>(numberOfPoints);
  m_Fit = allocateZeroed<float>(numberOfPoints);
}

void AngReader::releaseColumnArrays() {
  const bool manage = manageMemory();
  releaseArray(m_Phi1, manage);
  releaseArray(m_Phi, manage);
  releaseArray(m_Phi2, manage);
  releaseArray(m_XPosition, manage);
  releaseArray(m_YPosition, manage);
  releaseArray(m_ImageQuality, manage);
  releaseArray(m_ConfidenceIndex, manage);
  releaseArray(m_PhaseData, manage);
  releaseArray(m_SEMSignal, manage);
  releaseArray(m_Fit, manage);
}

// Applies the Phi1 shift and the new point order to the first rows * width points; points beyond
// them are left alone. The X and Y columns are not permuted and stay in file order.
void AngReader::reorderPoints() {
  const int64_t rows = numRows();
  const int64_t width = numEvenCols();
  if (rows < 1 || width < 1 || m_Phi1 == nullptr) {
    return;
  }
  const size_t total = numberOfPoints();
  // The grid may not exceed the points read, or the loops below would run past the arrays.
  if (static_cast<uint64_t>(rows) * static_cast<uint64_t>(width) > total) {
    std::cout << "Reordering skipped: the grid of " << rows << " x " << width
              << " points is larger than the " << total << " points read" << std::endl;
    return;
  }
  const size_t n = static_cast<size_t>(rows * width);
  const std::vector<size_t> destination = reorderDestinations(rows, width);
  // The shift changes values in place before the move, while the grid's points still occupy the
  // first n elements.
  if (shiftPhi1()) {
    for (size_t k = 0; k < n; ++k) {
      // Subtracts a quarter turn in radians and wraps negative results by adding three quarters
      // instead: 2.0 becomes about 0.429, and 1.0 becomes about 5.712.
      const double shifted = m_Phi1[k] - 1.5707963267948966;
      m_Phi1[k] = static_cast<float>(shifted < 0.0 ? m_Phi1[k] + 4.71238898038469 : shifted);
    }
  }
  const bool manage = manageMemory();
  // All the calls share one destination table, which keeps the values of a point together at the
  // same index.
  permuteArray(m_Phi1, destination, total, manage);
  permuteArray(m_Phi, destination, total, manage);
  permuteArray(m_Phi2, destination, total, manage);
  permuteArray(m_ImageQuality, destination, total, manage);
  permuteArray(m_ConfidenceIndex, destination, total, manage);
  permuteArray(m_PhaseData, destination, total, manage);
  permuteArray(m_SEMSignal, destination, total, manage);
  permuteArray(m_Fit, destination, total, manage);
}

}  // namespace RozuVer
