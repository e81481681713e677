#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "VelmoraLib/DataArrays/IDataArray.h"
#include "VelmoraLib/Statistics/StatsData.h"

namespace Velmora {

// The ensemble array "Statistics": one statistics record per phase index (entry 0 belongs to no
// phase). Saved as the group "Statistics" with one child group per phase, named by its index.
class StatsDataArray : public IDataArray {
 public:
  using Pointer = boost::shared_ptr<StatsDataArray>;

  // Phase group names that the loader accepts; anything beyond is not a phase index.
  static constexpr int32_t MaxPhaseIndex = 65535;

  static Pointer make();
  static bool matchesClassTag(const char* name);

  // Stores the record at the index, filling new entries up to it with base records. A negative
  // index stores nothing.
  void putStatsData(int32_t index, const StatsData::Pointer& record);
  // The record at the index, or the empty pointer.
  StatsData::Pointer statsData(size_t index) const;

  // Decimal text of the index, as a text stream writes it.
  static std::string numberToText(int32_t value);
  // Reads a signed 32-bit integer from the start of the text as a text stream reads it; on
  // failure (no number, or one beyond 32 bits) the value is left as it was.
  static bool textToInt(const std::string& text, int32_t& value);

  std::string classTag() const override;
  bool isKindOf(const char* name) const override;
  ~StatsDataArray() override;
  void setArrayName(const std::string& name) override;
  std::string arrayName() const override;
  IDataArray::Pointer makeSibling(size_t numTuples, int32_t numComponents,
                                  const std::string& name) const override;
  void adoptStorage() override;
  void disownStorage() override;
  void* rawPointerAt(size_t index) override;
  size_t tupleCount() const override;
  size_t elementCount() const override;
  void setComponentCount(int32_t numComponents) override;
  int32_t componentCount() const override;
  size_t elementSize() const override;
  int32_t removeTuples(const std::vector<int32_t>& tupleIndices) override;
  int32_t copyTupleOver(size_t from, size_t to) override;
  void fillTuple(size_t tupleIndex, double value) override;
  void zeroFill() override;
  int32_t resizeElements(size_t numElements) override;
  int32_t resizeTuples(size_t numTuples) override;
  void streamTuple(std::ostream& out, size_t tupleIndex, char delimiter) const override;
  void streamComponent(std::ostream& out, size_t tupleIndex, int32_t componentIndex) const override;
  int32_t saveToHdf5(hid_t groupId) override;
  int32_t loadFromHdf5(hid_t groupId) override;

 protected:
  StatsDataArray();

 private:
  std::vector<StatsData::Pointer> m_Records;
  std::string m_Name;
};

}  // namespace Velmora
