#pragma once

#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "RozuVer/EbsdHeaderEntry.h"

namespace RozuVer {

// Number-type codes of EbsdReader::columnNumberType.
namespace EbsdNumberType {
constexpr int32_t Int32 = 4;
constexpr int32_t Float = 8;
constexpr int32_t UnknownNumberType = 10;
}  // namespace EbsdNumberType

// The common frame of the scan readers: a caller sets the file name, reads the whole file and
// then asks for the grid size and whole data columns by name. The reader owns its column
// arrays (taken with malloc, given back with free while manageMemory is on) and its header
// entries. Failures are return codes and lines on standard output.
class EbsdReader {
 public:
  using Pointer = boost::shared_ptr<EbsdReader>;
  using HeaderEntries = std::map<std::string, EbsdHeaderEntry::Pointer>;

  virtual std::string classTag() const;
  virtual bool isKindOf(const char* name) const;
  virtual ~EbsdReader();
  virtual int32_t gridWidth() = 0;
  virtual void setGridWidth(int32_t width) = 0;
  virtual int32_t gridHeight() = 0;
  virtual void setGridHeight(int32_t height) = 0;
  // First element of the named column, or null for a name that is no column or an absent array.
  virtual void* columnData(const std::string& columnName) = 0;
  virtual int32_t columnNumberType(const std::string& columnName) = 0;
  // 0 when header and data were read, a negative code otherwise.
  virtual int32_t readWholeFile() = 0;
  virtual int32_t readHeaderPart() = 0;
  virtual void allocateColumnArrays(size_t numberOfPoints) = 0;
  virtual void releaseColumnArrays() = 0;
  // Permutes every column by the reorder options.
  virtual void reorderPoints() = 0;

  void setFileName(const std::string& fileName) { m_FileName = fileName; }
  std::string fileName() const { return m_FileName; }
  const std::string& errorText() const { return m_ErrorText; }
  const std::string& headerText() const { return m_HeaderText; }
  bool headerDone() const { return m_HeaderDone; }
  // The number of points the column arrays were made for.
  size_t numberOfPoints() const { return m_NumberOfPoints; }
  const HeaderEntries& headerEntries() const { return m_HeaderEntries; }

  bool flipRowsAndColumns() const { return m_FlipRowsAndColumns; }
  void setFlipRowsAndColumns(bool on) { m_FlipRowsAndColumns = on; }
  bool flipRowOrder() const { return m_FlipRowOrder; }
  void setFlipRowOrder(bool on) { m_FlipRowOrder = on; }
  bool shiftPhi1() const { return m_ShiftPhi1; }
  void setShiftPhi1(bool on) { m_ShiftPhi1 = on; }
  int32_t dataColumnCount() const { return m_DataColumnCount; }
  void setDataColumnCount(int32_t count) { m_DataColumnCount = count; }
  bool manageMemory() const { return m_ManageMemory; }
  void setManageMemory(bool on) { m_ManageMemory = on; }

  EbsdReader(const EbsdReader&) = delete;
  EbsdReader& operator=(const EbsdReader&) = delete;

 protected:
  EbsdReader() = default;

  void setErrorText(const std::string& text) { m_ErrorText = text; }
  void setHeaderText(const std::string& text) { m_HeaderText = text; }
  void setHeaderDone(bool done) { m_HeaderDone = done; }
  void setNumberOfPoints(size_t count) { m_NumberOfPoints = count; }
  void addHeaderEntry(const EbsdHeaderEntry::Pointer& entry) {
    m_HeaderEntries[entry->headerKey()] = entry;
  }
  EbsdHeaderEntry* headerEntry(const std::string& key) const;

  // The typed accessors: the value of the entry under `key` when it is exactly of class Entry;
  // otherwise the "was null." line and the neutral value, or no change.
  template <class Entry>
  auto headerValue(const std::string& key) const -> decltype(std::declval<Entry>().value()) {
    Entry* entry = typedEntry<Entry>(key);
    if (entry == nullptr) {
      reportNullValue(key);
      return {};
    }
    return entry->value();
  }

  template <class Entry, typename Value>
  void setHeaderValue(const std::string& key, const Value& value) {
    Entry* entry = typedEntry<Entry>(key);
    if (entry == nullptr) {
      reportNullValue(key);
      return;
    }
    entry->setValue(value);
  }

  // Where each point of a rows x width grid goes under the two flip options: the new index of
  // the point in row r, column c (index r x width + c). Both values must be positive.
  std::vector<size_t> reorderDestinations(int64_t rows, int64_t width) const;

  // Opens the scan for reading and starts a new read; false (with `failureText` and the file
  // name on standard output) when it cannot be opened.
  bool openScan(std::ifstream& in, const std::string& failureText);

  // Bytes of the file from `offset` on, or SIZE_MAX when its size cannot be known; a scan point
  // needs at least one of them, which bounds what a header may declare.
  size_t bytesAfter(uint64_t offset) const;

 private:
  template <class Entry>
  Entry* typedEntry(const std::string& key) const {
    EbsdHeaderEntry* entry = headerEntry(key);
    if (entry == nullptr || typeid(*entry) != typeid(Entry)) {
      return nullptr;
    }
    return static_cast<Entry*>(entry);
  }
  static void reportNullValue(const std::string& key);

  std::string m_ErrorText;
  bool m_FlipRowsAndColumns = false;
  bool m_FlipRowOrder = false;
  bool m_ShiftPhi1 = false;
  std::string m_FileName;
  int32_t m_DataColumnCount = 0;
  std::string m_HeaderText;
  bool m_ManageMemory = true;
  bool m_HeaderDone = false;
  size_t m_NumberOfPoints = 0;
  HeaderEntries m_HeaderEntries;
};

}  // namespace RozuVer
