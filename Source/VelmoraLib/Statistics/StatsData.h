#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "VelmoraLib/DataArrays/DataArray.hpp"

namespace Velmora {

// One column of a distribution or weights table; the array's name is the column's name.
using FloatArrayType = DataArray<float>;
// An ordered list of columns. Copies share the arrays.
using VectorOfFloatArray = std::vector<FloatArrayType::Pointer>;

// The statistics of one phase. The base record is the empty one (phase type 999) that fills
// the slots no phase occupies; each phase kind is a subclass with its own HDF5 delegate.
class StatsData {
 public:
  using Pointer = boost::shared_ptr<StatsData>;

  // Phase type numbers stored as "PhaseType".
  enum PhaseTypeCode : uint32_t {
    PrimaryPhase = 0,
    PrecipitatePhase = 1,
    TransformationPhase = 2,
    MatrixPhase = 3,
    BoundaryPhase = 4,
    UnknownPhase = 999
  };

  // Distribution kinds of the column lists; any other value reads as unknown.
  enum DistributionKind : int32_t {
    BetaDistribution = 0,
    LogNormalDistribution = 1,
    PowerLawDistribution = 2,
    UnknownDistribution = 3
  };

  static Pointer make();

  // The base record answers for its own tag only; subclasses add theirs in front of it.
  static bool matchesClassTag(const char* name);

  virtual std::string classTag() const;
  virtual bool isKindOf(const char* name) const;
  virtual ~StatsData();
  virtual void applyDefaults();
  virtual int32_t saveToHdf5(hid_t groupId);
  virtual int32_t loadFromHdf5(hid_t groupId);
  virtual std::string statsTypeName() const;
  virtual uint32_t phaseType() const;

  StatsData(const StatsData&) = delete;
  StatsData& operator=(const StatsData&) = delete;

 protected:
  StatsData();
};

}  // namespace Velmora
