/*
 * Reads a ctf scan in two stages over one stream: the header lines are collected and parsed into
 * typed entries and phases, then the data lines fill one array per named column. The stream
 * position, m_HeaderBytes and m_HeaderColumnNames carry the hand-over, so the header has to be
 * read and parsed before the data. The grid entries decide how many points are allocated and how
 * many lines are read. Reordering comes last and works on the filled arrays.
 */
#include "RozuVer/HKL/CtfReader.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <locale>
#include <sstream>

#include "RozuVer/EbsdConstants.h"
#include "RozuVer/EbsdLineReader.h"
#include "RozuVer/EbsdText.h"
#include "RozuVer/FloatParser.h"
#include "RozuVer/HKL/CtfHeaderEntry.hpp"
#include "RozuVer/HKL/CtfStringHeaderEntry.h"
#include "RozuVer/Int32Parser.h"

namespace RozuVer {

namespace {

// Both texts are compared with the whole first field of a header line, so spelling and case must
// match exactly.
const std::string EulerLineKey("Euler angles refer to Sample Coordinate system (CS0)!");
const std::string ChannelTextFileAlias(":Channel Text File");

// A last character below the blank (a line-end or other control character) is cut.
void trimLine(std::string& line) {
  // The cast keeps bytes from 0x80 upwards, which are negative where char is signed, from being
  // taken for control characters. A tab counts as one, so "Prj" followed by a lone tab becomes
  // just "Prj".
  if (!line.empty() && static_cast<unsigned char>(line.back()) < ' ') {
    line.pop_back();
  }
}

void reportUnknownKey(const std::string& key) {
  std::cout << "---------------------------" << std::endl;
  std::cout << "Could not find header entry for key'" << key << "'" << std::endl;
}

}  // namespace

// Registers the keys that parseHeaderLines can store; a key without an entry is only reported. The
// entry type chosen here has to agree with the type in the matching getter below. The grid setters
// come after the entries they write to, and ZCells starts at 1 so that a header without that key
// describes a single slice.
CtfReader::CtfReader() {
  addHeaderEntry(CtfStringHeaderEntry::make(CtfKeys::ChannelTextFile));
  addHeaderEntry(CtfStringHeaderEntry::make(CtfKeys::Prj));
  addHeaderEntry(CtfStringHeaderEntry::make(CtfKeys::Author));
  addHeaderEntry(CtfStringHeaderEntry::make(CtfKeys::JobMode));
  addHeaderEntry(CtfHeaderEntry<int>::make(CtfKeys::XCells));
  addHeaderEntry(CtfHeaderEntry<int>::make(CtfKeys::YCells));
  addHeaderEntry(CtfHeaderEntry<int>::make(CtfKeys::ZCells));
  addHeaderEntry(CtfHeaderEntry<float>::make(CtfKeys::XStep));
  addHeaderEntry(CtfHeaderEntry<float>::make(CtfKeys::YStep));
  addHeaderEntry(CtfHeaderEntry<float>::make(CtfKeys::ZStep));
  addHeaderEntry(CtfHeaderEntry<float>::make(CtfKeys::AcqE1));
  addHeaderEntry(CtfHeaderEntry<float>::make(CtfKeys::AcqE2));
  addHeaderEntry(CtfHeaderEntry<float>::make(CtfKeys::AcqE3));
  addHeaderEntry(CtfStringHeaderEntry::make(CtfKeys::Euler));
  addHeaderEntry(CtfHeaderEntry<int>::make(CtfKeys::Mag));
  addHeaderEntry(CtfHeaderEntry<int>::make(CtfKeys::Coverage));
  addHeaderEntry(CtfHeaderEntry<int>::make(CtfKeys::Device));
  addHeaderEntry(CtfHeaderEntry<int>::make(CtfKeys::KV));
  addHeaderEntry(CtfHeaderEntry<float>::make(CtfKeys::TiltAngle));
  addHeaderEntry(CtfHeaderEntry<float>::make(CtfKeys::TiltAxis));
  addHeaderEntry(CtfHeaderEntry<int>::make(CtfKeys::Phases));
  setXCells(0);
  setYCells(0);
  setZCells(1);
}

// Inside a destructor the call binds to this class's own version, so an override in a derived
// class would not run here.
CtfReader::~CtfReader() { releaseColumnArrays(); }

std::string CtfReader::classTag() const { return "CtfReader"; }

bool CtfReader::isKindOf(const char* name) const {
  return name != nullptr &&
         (std::strcmp(name, "CtfReader") == 0 || std::strcmp(name, "EbsdReader") == 0);
}

// These macros write one getter per header key. The type argument selects the entry class that is
// asked for the value, so it must be the one the constructor registered.
#define CTF_TEXT_GETTER(Name, Key) \
  std::string CtfReader::Name() const { return headerValue<CtfStringHeaderEntry>(CtfKeys::Key); }
#define CTF_NUMBER_GETTER(Type, Name, Key) \
  Type CtfReader::Name() const { return headerValue<CtfHeaderEntry<Type>>(CtfKeys::Key); }
CTF_TEXT_GETTER(channelTextFile, ChannelTextFile)
CTF_TEXT_GETTER(prj, Prj)
CTF_TEXT_GETTER(author, Author)
CTF_TEXT_GETTER(jobMode, JobMode)
CTF_TEXT_GETTER(euler, Euler)
CTF_NUMBER_GETTER(int, xCells, XCells)
CTF_NUMBER_GETTER(int, yCells, YCells)
CTF_NUMBER_GETTER(int, zCells, ZCells)
CTF_NUMBER_GETTER(int, mag, Mag)
CTF_NUMBER_GETTER(int, coverage, Coverage)
CTF_NUMBER_GETTER(int, device, Device)
CTF_NUMBER_GETTER(int, kv, KV)
CTF_NUMBER_GETTER(int, numPhases, Phases)
CTF_NUMBER_GETTER(float, xStep, XStep)
CTF_NUMBER_GETTER(float, yStep, YStep)
CTF_NUMBER_GETTER(float, acqE1, AcqE1)
CTF_NUMBER_GETTER(float, acqE2, AcqE2)
CTF_NUMBER_GETTER(float, acqE3, AcqE3)
CTF_NUMBER_GETTER(float, tiltAngle, TiltAngle)
CTF_NUMBER_GETTER(float, tiltAxis, TiltAxis)
#undef CTF_TEXT_GETTER
#undef CTF_NUMBER_GETTER

void CtfReader::setXCells(int32_t value) {
  setHeaderValue<CtfHeaderEntry<int>>(CtfKeys::XCells, value);
}
void CtfReader::setYCells(int32_t value) {
  setHeaderValue<CtfHeaderEntry<int>>(CtfKeys::YCells, value);
}
void CtfReader::setZCells(int32_t value) {
  setHeaderValue<CtfHeaderEntry<int>>(CtfKeys::ZCells, value);
}

// The grid size has no storage of its own: these four read and write the XCells and YCells
// entries, so a parsed header changes them too.
int32_t CtfReader::gridWidth() { return xCells(); }
void CtfReader::setGridWidth(int32_t width) { setXCells(width); }
int32_t CtfReader::gridHeight() { return yCells(); }
void CtfReader::setGridHeight(int32_t height) { setYCells(height); }

// Gives null for a name that was not read. The pointer refers to the reader's array, which the
// next readData or release frees while the reader manages the memory. For a name that occurs twice
// it is the later column.
void* CtfReader::columnData(const std::string& columnName) {
  const std::map<std::string, void*>::const_iterator found = m_ColumnArrayByName.find(columnName);
  return found == m_ColumnArrayByName.end() ? nullptr : found->second;
}

// Decides the element type for the allocation and fill in readData as well as for the choice of
// parser. Both known types take four bytes; a type of another width would also need changes to the
// byte count in readData and the scratch area in reorderPoints.
int32_t CtfReader::columnNumberType(const std::string& columnName) {
  if (columnName == CtfKeys::Phase) return EbsdNumberType::Int32;
  if (columnName == CtfKeys::X || columnName == CtfKeys::Y || columnName == CtfKeys::Z) {
    return EbsdNumberType::Float;
  }
  if (columnName == CtfKeys::Bands || columnName == CtfKeys::Error) return EbsdNumberType::Int32;
  if (columnName == CtfKeys::Euler1 || columnName == CtfKeys::Euler2 ||
      columnName == CtfKeys::Euler3 || columnName == CtfKeys::MAD) {
    return EbsdNumberType::Float;
  }
  if (columnName == CtfKeys::BC || columnName == CtfKeys::BS || columnName == CtfKeys::GrainIndex ||
      columnName == CtfKeys::GrainRandomColourR || columnName == CtfKeys::GrainRandomColourG ||
      columnName == CtfKeys::GrainRandomColourB) {
    return EbsdNumberType::Int32;
  }
  std::cout << "THIS IS NOT GOOD. Fieldname: " << columnName << " was not found in the list"
            << std::endl;
  return EbsdNumberType::UnknownNumberType;
}

int32_t CtfReader::openAndReadHeaderLines(std::ifstream& in, HeaderLines& headerLines) {
  if (!openScan(in, "ctf file could not be opened: ")) {
    return -100;
  }
  // Parsing appends to this list, so without the clear a second read would keep the phases of the
  // first.
  m_Phases.clear();
  return readHeaderLines(in, headerLines);
}

// Header and data share one stream, because readData continues where the header lines stopped. A
// negative result from a stage ends the read and is passed on.
int32_t CtfReader::readWholeFile() {
  std::ifstream in;
  HeaderLines headerLines;
  const int32_t headerResult = openAndReadHeaderLines(in, headerLines);
  if (headerResult < 0) {
    return headerResult;
  }
  int32_t result = parseHeaderLines(headerLines);
  if (result >= 0) {
    result = readData(in);
  }
  // Points move only after a successful read, and only when at least one of the three changes is
  // asked for.
  if (result >= 0 && (flipRowsAndColumns() || flipRowOrder() || shiftPhi1())) {
    reorderPoints();
  }
  return result;
}

int32_t CtfReader::readHeaderPart() {
  std::ifstream in;
  HeaderLines headerLines;
  const int32_t headerResult = openAndReadHeaderLines(in, headerLines);
  if (headerResult < 0) {
    return headerResult;
  }
  return parseHeaderLines(headerLines);
}

int32_t CtfReader::readHeaderLines(std::istream& in, HeaderLines& headerLines) {
  m_HeaderColumnNames.clear();
  m_HeaderBytes = 0;
  if (in.peek() == std::char_traits<char>::eof()) {
    return 0;
  }
  std::string header = headerText();
  std::string line;
  size_t consumed = 0;
  int32_t result = 0;
  // headerDone() is tested before the read: once the phase lines are in, the next line has to stay
  // in the stream, since readData takes the column names from it.
  while (!headerDone() && readTextLine(in, line, &consumed)) {
    m_HeaderBytes += consumed;
    header += line;
    trimLine(line);
    // Even an empty line yields one empty field, so fields[0] exists below.
    std::vector<std::string> fields = splitText(line, '\t');
    if (fields[0] == CtfKeys::Phases) {
      // A missing or unreadable count stays 0, and the header then ends right after this line.
      // With a count of 2, the next two lines are taken as phases without looking at their
      // content.
      int32_t phaseCount = 0;
      if (fields.size() > 1) {
        const char* cursor = fields[1].data();
        scanInt32(cursor, fields[1].data() + fields[1].size(), phaseCount);
      }
      headerLines.push_back(fields);
      // Only the phase lines that exist are read; a file that ends among them is cut short.
      for (int32_t i = 0; i < phaseCount; ++i) {
        if (!readTextLine(in, line, &consumed)) {
          std::cout << "Premature End Of File reached in the phase lines of " << fileName() << ": "
                    << phaseCount << " phases announced, " << i << " found." << std::endl;
          result = -1;
          break;
        }
        m_HeaderBytes += consumed;
        header += line;
        trimLine(line);
        headerLines.push_back(splitText(line, '\t'));
      }
      setHeaderDone(true);
    } else if (!line.empty()) {
      // Recognises a header without a "Phases" line by its column names: exactly 11 fields, with
      // the phase column first and BC tenth.
      if (fields.size() == 11 && fields[0] == CtfKeys::Phase && fields[9] == CtfKeys::BC) {
        // The header ended on the column names: keep them for the data part.
        m_HeaderColumnNames = fields;
        setHeaderDone(true);
      } else {
        headerLines.push_back(fields);
      }
    }
  }
  setHeaderText(header);
  return result;
}

// Fills the entries and phases from the collected lines and returns 0 in every case; unknown keys
// are printed and lines without a value leave their entry alone.
int32_t CtfReader::parseHeaderLines(const HeaderLines& headerLines) {
  auto readField = [](EbsdHeaderEntry* entry, const std::string& field) {
    // parseText rewrites commas in the text it is given, so it works on a copy and the collected
    // lines stay unchanged. For an empty field &text[0] is still valid and the length is 0.
    std::string text = field;
    entry->parseText(&text[0], 0, text.size());
  };
  for (size_t i = 0; i < headerLines.size(); ++i) {
    const std::vector<std::string>& fields = headerLines[i];
    const std::string& key = fields[0];
    if (key == CtfKeys::Phases) {
      EbsdHeaderEntry* entry = headerEntry(key);
      if (entry != nullptr && fields.size() > 1) {
        readField(entry, fields[1]);
      }
      // Asked for after the entry was parsed, so that it reflects this line. The loop also stops
      // at the last collected line.
      const int32_t phaseCount = numPhases();
      for (int32_t index = 1; index <= phaseCount && i + 1 < headerLines.size(); ++index) {
        ++i;
        CtfPhase::Pointer phase = CtfPhase::make();
        phase->index = index;
        phase->parse(headerLines[i]);
        m_Phases.push_back(phase);
      }
    } else if (key == EulerLineKey) {
      // Six key and value pairs; a pair whose value is missing is left out.
      for (size_t k = 1; k + 1 < fields.size() && k <= 11; k += 2) {
        // k takes the odd positions 1 to 11 for the keys, with each value just behind its key; a
        // full line therefore has 13 fields.
        if (EbsdHeaderEntry* entry = headerEntry(fields[k])) {
          readField(entry, fields[k + 1]);
        } else {
          reportUnknownKey(fields[k]);
        }
      }
    } else if (key == CtfKeys::ChannelTextFile || key == ChannelTextFileAlias) {
      // The title line stores nothing. This branch also keeps the form with the leading colon,
      // which has no entry, from being reported as unknown.
      continue;
    } else if (EbsdHeaderEntry* entry = headerEntry(key)) {
      if (fields.size() > 1) {
        readField(entry, fields[1]);
      }
    } else {
      reportUnknownKey(key);
    }
  }
  return 0;
}

int64_t CtfReader::storedSliceCount() const {
  const int32_t slices = zCells();
  // The condition groups as (slices < 0 || m_SelectedSlice >= 0). With ZCells at 5 the result is 5
  // when no slice is chosen and 1 when slice 2 is; ZCells at 0 gives 0.
  return slices < 0 || m_SelectedSlice >= 0 ? 1 : slices;
}

int32_t CtfReader::readData(std::istream& in) {
  // The arrays of an earlier read go first, before the lists that track them are filled again.
  releaseColumnArrays();
  const int64_t rows = yCells();
  const int64_t columns = xCells();
  const int64_t slices = zCells();

  // Only positive grid values make points; the product is taken in 64 bits with a check.
  uint64_t pointCount = 0;
  const int64_t storedSlices = storedSliceCount();
  if (rows > 0 && columns > 0 && storedSlices > 0) {
    // Two positive 32-bit values multiply to less than 2^62, so only the factor for the slices can
    // overflow. The maximum set in that case then fails the size check below.
    const uint64_t sliceCount = static_cast<uint64_t>(rows) * static_cast<uint64_t>(columns);
    if (__builtin_mul_overflow(sliceCount, static_cast<uint64_t>(storedSlices), &pointCount)) {
      pointCount = UINT64_MAX;
    }
  }

  std::vector<std::string> names = m_HeaderColumnNames;
  // When the header ended on the column names, their line is already part of m_HeaderBytes.
  // Otherwise the line read here is added, so the offset marks the first data line in both cases.
  uint64_t dataOffset = m_HeaderBytes;
  if (names.empty()) {
    std::string line;
    size_t consumed = 0;
    readTextLine(in, line, &consumed);
    dataOffset += consumed;
    trimLine(line);
    names = splitText(line, '\t');
  }

  // Every point takes at least one byte of the file, so a header may not declare more.
  const size_t available = bytesAfter(dataOffset);
  // Stands before the allocation: 50000 by 50000 cells announced by a small file stop here instead
  // of asking for 10 GB per column.
  if (pointCount > available) {
    std::cout << "The header of " << fileName() << " declares " << pointCount
              << " scan points, more than its " << available << " bytes of data can hold."
              << std::endl;
    return -1;
  }
  const size_t count = static_cast<size_t>(pointCount);
  setNumberOfPoints(count);

  // Null entries first, so that a return from the middle of the loop leaves a list that
  // releaseColumnArrays can walk: free accepts null, and the arrays made so far are still
  // recorded.
  m_ColumnArrays.assign(names.size(), nullptr);
  m_Parsers.assign(names.size(), DataParser::Pointer());
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    const int32_t numberType = columnNumberType(name);
    if (numberType != EbsdNumberType::Int32 && numberType != EbsdNumberType::Float) {
      return -1;
    }
    // One element at least, so that an empty scan still has arrays to hand out.
    const size_t bytes = 4 * (count == 0 ? 1 : count);
    void* array = std::malloc(bytes);
    if (array == nullptr) {
      std::cout << "Unable to allocate the column " << name << " of " << count << " points"
                << std::endl;
      return -1;
    }
    // Points without a line keep a recognisable fill: 0xAB bytes for integers, NaN for floats.
    std::memset(array, numberType == EbsdNumberType::Int32 ? 0xAB : 0xFF, bytes);
    // Integer elements now read -1414812757 (0xABABABAB) until a parser writes to them.
    m_ColumnArrays[i] = array;
    m_ColumnIndexByName[name] = static_cast<int32_t>(i);
    m_ColumnArrayByName[name] = array;
    m_Parsers[i] = parserForColumn(name, array, count);
  }

  EbsdLineReader lines(in);
  std::string_view text;
  std::string line;
  size_t counter = 0;
  bool ended = false;
  // Lines are expected with x running fastest, then y, then z. With 4 columns and 3 rows, the line
  // for slice 1, row 2, point 3 gets index (1 * 3 + 2) * 4 + 3 = 23 when all slices are read.
  for (int64_t slice = 0; slice < slices && !ended; ++slice) {
    for (int64_t row = 0; row < rows && !ended; ++row) {
      for (int64_t point = 0; point < columns; ++point) {
        // The line is taken before the slice test, because the lines of skipped slices have to be
        // passed over as well.
        if (!lines.next(text)) {
          // The break leaves only the innermost loop; the flag stops the two outer ones.
          ended = true;
          break;
        }
        if (m_SelectedSlice == -1 || m_SelectedSlice == slice) {
          // parseDataLine rewrites commas, so it needs a writable copy of the view.
          line.assign(text);
          trimLine(line);
          parseDataLine(line, counter);
          ++counter;
        }
      }
    }
    // Nothing after the chosen slice is needed, so the rest of the file stays unread.
    if (m_SelectedSlice == slice) {
      break;
    }
  }
  // A file that ends early is reported but still counts as read: the result is 0 and the remaining
  // points keep their fill.
  if (counter != count && ended) {
    std::ostringstream message;
    // The classic locale keeps digit grouping out of the printed counts.
    message.imbue(std::locale::classic());
    message << "Premature End Of File reached.\n"
            << fileName() << "\nNumRows=" << count << "\ncounter=" << counter
            << "\nTotal Data Points Read=" << counter << "\n";
    std::cout << message.str() << std::flush;
  }
  return 0;
}

// Writes one point into all columns at the given index; an index beyond the allocated points is
// ignored.
void CtfReader::parseDataLine(std::string& line, size_t index) {
  if (index >= numberOfPoints()) {
    return;
  }
  // Commas can be replaced across the whole line because the fields are separated by tabs: "0,5"
  // becomes "0.5".
  for (char& c : line) {
    if (c == ',') {
      c = '.';
    }
  }
  // The fields are the pieces between tabs; parser i reads field i, extra fields are ignored.
  const std::string_view text(line);
  size_t start = 0;
  for (size_t i = 0; i < m_Parsers.size(); ++i) {
    const size_t tab = text.find('\t', start);
    const std::string_view field =
        text.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
    // An empty field still uses up its parser, so the later fields stay with their own columns.
    if (m_Parsers[i]) {
      m_Parsers[i]->parseToken(field, index);
    }
    // On a line with too few fields, the columns that were not reached keep their fill at this
    // point.
    if (tab == std::string_view::npos) {
      break;
    }
    start = tab + 1;
  }
}

DataParser::Pointer CtfReader::parserForColumn(const std::string& columnName, void* columnArray,
                                               size_t pointCount) {
  // The factories take a 32-bit count, so it is capped for larger scans; the index passed to
  // parseToken is a size_t and is not capped.
  const int32_t count = pointCount > INT32_MAX ? INT32_MAX : static_cast<int32_t>(pointCount);
  const int32_t numberType = columnNumberType(columnName);
  if (numberType == EbsdNumberType::Int32) {
    return Int32Parser::make(columnArray, count, columnName);
  }
  if (numberType == EbsdNumberType::Float) {
    return FloatParser::make(columnArray, count, columnName);
  }
  return DataParser::Pointer();
}

void CtfReader::allocateColumnArrays(size_t /*numberOfPoints*/) {}

// When the reader does not manage the memory, the arrays are left alone but the lists are emptied
// all the same, so their owner must have fetched the pointers with columnData before this call.
void CtfReader::releaseColumnArrays() {
  // Freed through the column list, so that a name given twice cannot lose an array.
  if (manageMemory()) {
    for (void* array : m_ColumnArrays) {
      std::free(array);
    }
  }
  m_ColumnArrays.clear();
  m_ColumnIndexByName.clear();
  m_ColumnArrayByName.clear();
  // The parsers hold pointers into the arrays and must not outlive them here.
  m_Parsers.clear();
}

// Moves the points of every column according to one destination table, computed for a single slice
// and applied to each slice separately.
void CtfReader::reorderPoints() {
  const int64_t rows = yCells();
  const int64_t width = xCells();
  const int64_t slices = storedSliceCount();
  if (rows < 1 || width < 1 || slices < 1) {
    return;
  }
  const uint64_t n = static_cast<uint64_t>(rows) * static_cast<uint64_t>(width);
  // Dividing avoids an overflow in n * slices. With 600 points and n = 200, three slices pass and
  // four are skipped; n is at least 1 here.
  if (n > numberOfPoints() || static_cast<uint64_t>(slices) > numberOfPoints() / n) {
    std::cout << "Reordering skipped: the grid is larger than the " << numberOfPoints()
              << " points read" << std::endl;
    return;
  }
  const std::vector<size_t> destination = reorderDestinations(rows, width);
  // Both element types are four bytes wide, so one scratch area serves every column.
  std::vector<uint32_t> scratch(n);
  for (void* array : m_ColumnArrays) {
    // Floats are moved as raw 32-bit patterns, without conversion, so NaN fills survive unchanged.
    uint32_t* values = static_cast<uint32_t*>(array);
    if (values == nullptr) {
      continue;
    }
    for (int64_t slice = 0; slice < slices; ++slice) {
      uint32_t* sliceValues = values + static_cast<size_t>(slice) * n;
      for (size_t k = 0; k < n; ++k) {
        // destination[k] is the new place of point k. Each place from 0 to n - 1 has to occur
        // once, or scratch would keep a value from the previous slice or column there.
        scratch[destination[k]] = sliceValues[k];
      }
      // Copied back only after the whole slice has moved, since writing in place would overwrite
      // points not yet read.
      std::memcpy(sliceValues, scratch.data(), n * sizeof(uint32_t));
    }
  }
}

// Takes effect at the next read, so it belongs before readWholeFile. The choice also sets the
// slice count that reorderPoints uses, which has to match the arrays as they were read.
void CtfReader::selectSlice(int32_t slice) { m_SelectedSlice = slice; }

std::ostream& CtfReader::printHeader(std::ostream& out) {
  std::cout << "-------------------- CtfReader Header Values --------------------" << std::endl;
  out << "Channel: " << channelTextFile() << std::endl;
  out << "Prj: " << prj() << std::endl;
  out << "Author: " << author() << std::endl;
  out << "JobMode: " << jobMode() << std::endl;
  out << "XCells: " << xCells() << std::endl;
  out << "YCells: " << yCells() << std::endl;
  out << "XStep: " << xStep() << std::endl;
  out << "YStep: " << yStep() << std::endl;
  out << "AcqE1: " << acqE1() << std::endl;
  out << "AcqE2: " << acqE2() << std::endl;
  out << "AcqE3: " << acqE3() << std::endl;
  out << "Euler: " << euler() << std::endl;
  out << "Mag: " << mag() << std::endl;
  out << "Coverage: " << coverage() << std::endl;
  out << "Device: " << device() << std::endl;
  out << "KV: " << kv() << std::endl;
  out << "TiltAngle: " << tiltAngle() << std::endl;
  out << "TiltAxis: " << tiltAxis() << std::endl;
  const int32_t phaseCount = numPhases();
  out << "NumPhases: " << phaseCount << std::endl;
  // Only the phases that were read, whatever the count says.
  for (int32_t i = 0; i < phaseCount && static_cast<size_t>(i) < m_Phases.size(); ++i) {
    // Numbered from 0 here, whereas the index member of the same phase starts at 1.
    out << "### Phase " << i << std::endl;
    m_Phases[i]->print(out);
  }
  std::cout << "----------------------------------------" << std::endl;
  return std::cout;
}

}  // namespace RozuVer
