/*
 * Holds the HDF5 reading and writing that the phase delegates share. Saving goes from
 * saveAreaAndFraction to saveGrainMembers, which writes arrays, distribution subgroups and weight
 * subgroups in a fixed order; loadGrainMembers looks for the same members in the same order. A
 * distribution's kind travels as a text attribute on its subgroup, and on loading that text
 * decides which columns are created and read. Columns are shared pointers, so filling them after
 * they were handed to a record also fills the record. Statuses follow the HDF5 habit: negative
 * means failure, and several are merged with a bitwise or.
 */
#include "VelmoraLib/HDF5/H5StatsDataDelegate.h"

#include <cmath>
#include <cstring>
#include <iostream>
#include <limits>

#include "D5Izezude/H5Lite.h"
#include "D5Izezude/H5Utilities.h"
#include "VelmoraLib/Common/Constants.h"
#include "VelmoraLib/HDF5/H5DataArrayReader.h"

namespace Velmora {

namespace {

// Inverse of loadDistributionKind. A new kind has to be added here, there and in columnsForKind,
// or it is stored as unknown or comes back without columns. An unlisted value such as 7 is written
// with the unknown text and therefore reads back as 3.
const std::string& distributionText(int32_t kind) {
  switch (kind) {
    case StatsData::BetaDistribution:
      return DistributionKeys::BetaDistribution;
    case StatsData::LogNormalDistribution:
      return DistributionKeys::LogNormalDistribution;
    case StatsData::PowerLawDistribution:
      return DistributionKeys::PowerLawDistribution;
    default:
      return DistributionKeys::UnknownDistribution;
  }
}

// The getters and setters of one distribution of a grain-bearing record.
struct DistributionMember {
  // A reference, not a copy: the string it is bound to must outlive the entry, as the StatsKeys
  // constants do.
  const std::string& groupName;
  int32_t (GrainPhaseStats::*kind)() const;
  void (GrainPhaseStats::*setKind)(int32_t);
  VectorOfFloatArray (GrainPhaseStats::*columns)() const;
  void (GrainPhaseStats::*setColumns)(const VectorOfFloatArray&);
};

// Members 6 to 9 of a phase group, in the order they are written and read.
const DistributionMember kShapeDistributions[] = {
    {StatsKeys::GrainSizeVsBOverADistributions, &GrainPhaseStats::bOverAKind,
     &GrainPhaseStats::setBOverAKind, &GrainPhaseStats::bOverADistributions,
     &GrainPhaseStats::setBOverADistributions},
    {StatsKeys::GrainSizeVsCOverADistributions, &GrainPhaseStats::cOverAKind,
     &GrainPhaseStats::setCOverAKind, &GrainPhaseStats::cOverADistributions,
     &GrainPhaseStats::setCOverADistributions},
    {StatsKeys::GrainSizeVsNeighborsDistributions, &GrainPhaseStats::neighborsKind,
     &GrainPhaseStats::setNeighborsKind, &GrainPhaseStats::neighborsDistributions,
     &GrainPhaseStats::setNeighborsDistributions},
    {StatsKeys::GrainSizeVsOmega3Distributions, &GrainPhaseStats::omega3Kind,
     &GrainPhaseStats::setOmega3Kind, &GrainPhaseStats::omega3Distributions,
     &GrainPhaseStats::setOmega3Distributions},
};

// The order matters: the kind picks the column names, the empty columns go into the record, and
// only then are they filled. For kind 0 the record gets Alpha and Beta. With no recognised kind it
// gets an empty list, which replaces any columns it had.
void loadDistributionMember(GrainPhaseStats* record, hid_t groupId,
                            const DistributionMember& member) {
  const int32_t kind = H5StatsDataDelegate::loadDistributionKind(groupId, member.groupName);
  (record->*member.setKind)(kind);
  const VectorOfFloatArray columns = H5StatsDataDelegate::columnsForKind(kind);
  (record->*member.setColumns)(columns);
  // The columns are shared with the record, so the values land there.
  H5StatsDataDelegate::loadDistribution(groupId, member.groupName, columns);
}

// An array member read under its fixed name; empty when the group has none.
FloatArrayType::Pointer loadOptionalArray(hid_t groupId, const std::string& name) {
  FloatArrayType::Pointer array = FloatArrayType::make(0, name);
  // The null returned on failure is handed on to the record's setter, and saveGrainMembers skips
  // null arrays, so an absent member stays absent when the record is saved again.
  if (!array || array->loadFromHdf5(groupId) < 0) {
    return FloatArrayType::Pointer();
  }
  return array;
}

// Low 32 bits of the value truncated toward zero; values beyond the 64-bit range saturate and
// a NaN stores 0, where a plain conversion would be undefined.
uint32_t parentPhaseBits(float parentPhase) {
  // Examples: 2.7 gives 2, -1.0 gives 4294967295, and 4294967296.0 gives 0 because only the low 32
  // bits are kept.
  const double value = parentPhase;
  int64_t truncated = 0;
  if (std::isnan(value)) {
    truncated = 0;
  } else if (value >= 9223372036854775808.0) {
    truncated = std::numeric_limits<int64_t>::max();
  } else if (value < -9223372036854775808.0) {
    truncated = std::numeric_limits<int64_t>::min();
  } else {
    truncated = static_cast<int64_t>(value);
  }
  // Going through uint64_t makes the narrowing plain modulo arithmetic, for negative values as
  // well.
  return static_cast<uint32_t>(static_cast<uint64_t>(truncated));
}

}  // namespace

H5StatsDataDelegate::H5StatsDataDelegate() = default;

H5StatsDataDelegate::~H5StatsDataDelegate() = default;

bool H5StatsDataDelegate::matchesClassTag(const char* name) {
  // strcmp needs a non-null string, so the null test has to come first. The derived classes end
  // their own match with this one.
  return name != nullptr && std::strcmp(name, "H5StatsDataDelegate") == 0;
}

std::string H5StatsDataDelegate::classTag() const { return "H5StatsDataDelegate"; }

bool H5StatsDataDelegate::isKindOf(const char* name) const { return matchesClassTag(name); }

// Columns saved before the stop remain in the group: for Alpha, null, Beta only Alpha is written
// and the result is still 0. A 0 therefore does not prove that every column was stored.
int32_t H5StatsDataDelegate::saveColumns(hid_t groupId, const VectorOfFloatArray& columns) {
  for (const FloatArrayType::Pointer& column : columns) {
    if (!column || column->elementCount() == 0) {
      // Names the line of the first output statement, so the two lines must stay next to each
      // other.
      const int messageLine = __LINE__ + 1;
      std::cout << ":Null Data Column had no data. Did you create the data?" << std::endl;
      std::cout << "  File: " << __FILE__ << std::endl;
      std::cout << "  Line: " << messageLine << std::endl;
      return 0;
    }
    const int32_t status = column->saveToHdf5(groupId);
    if (status < 0) {
      return status;
    }
  }
  return 0;
}

int32_t H5StatsDataDelegate::saveColumnGroup(hid_t parentId, const std::string& groupName,
                                             const VectorOfFloatArray& columns) {
  if (columns.empty()) {
    return 0;
  }
  const hid_t groupId = H5Utilities::createOrOpenGroup(parentId, groupName);
  if (groupId <= 0) {
    // An id of 0 is turned into -1 so that the caller still sees a failure.
    return groupId < 0 ? static_cast<int32_t>(groupId) : -1;
  }
  const int32_t status = saveColumns(groupId, columns);
  // A negative operand keeps the sign bit set in the or, so a failure of either the save or the
  // close gives a negative result.
  return status | H5Gclose(groupId);
}

// Unlike saveColumnGroup, this creates the group even for an empty list, so the kind is kept
// without any columns. The result covers the group and its attribute; the status of the columns is
// not part of it.
int32_t H5StatsDataDelegate::saveDistribution(hid_t parentId, const std::string& groupName,
                                              int32_t kind, const VectorOfFloatArray& columns) {
  const std::string& text = distributionText(kind);
  const hid_t groupId = H5Utilities::createOrOpenGroup(parentId, groupName);
  if (groupId <= 0) {
    return static_cast<int32_t>(groupId);
  }
  // The attribute is addressed by parent and group name, so the group has to exist before this
  // call.
  const int32_t status =
      H5Lite::writeTextAttr(parentId, groupName, DistributionKeys::DistributionType, text);
  if (status < 0) {
    H5Gclose(groupId);
    return status;
  }
  saveColumns(groupId, columns);
  H5Gclose(groupId);
  return 0;
}

int32_t H5StatsDataDelegate::saveBins(GrainPhaseStats* record, hid_t groupId) {
  FloatArrayType::Pointer bins = record->binNumbers();
  if (!bins) {
    // computeBins also stores its result in the record, so a save can change the record, and later
    // saves reuse those bins even if the diameter info has changed. With step 1, maximum 3 and
    // minimum 1 the bins are 1, 2, 3.
    bins = record->computeBins();
  }
  if (!bins) {
    return -1;
  }
  return bins->saveToHdf5(groupId);
}

int32_t H5StatsDataDelegate::saveDiameterInfo(GrainPhaseStats* record, hid_t groupId) {
  const GrainPhaseStats::DiameterInfo info = record->grainDiameterInfo();
  // Must equal the length of DiameterInfo, whose order of step, maximum, minimum is also the order
  // in the file.
  const hsize_t dims[1] = {3};
  return H5Lite::writeDatasetFromBuffer(groupId, StatsKeys::Grain_Diameter_Info, 1, dims,
                                        info.data());
}

int32_t H5StatsDataDelegate::saveParentPhase(float parentPhase, hid_t groupId) {
  return H5Lite::writeSingleValueDataset(groupId, StatsKeys::ParentPhase,
                                         parentPhaseBits(parentPhase));
}

int32_t H5StatsDataDelegate::loadDistributionKind(hid_t groupId, const std::string& groupName) {
  std::string text;
  // The status is not looked at; the comparisons below decide, and text matching none of the three
  // names gives the unknown kind.
  H5Lite::readTextAttr(groupId, groupName, DistributionKeys::DistributionType, text);
  if (text == DistributionKeys::BetaDistribution) {
    return StatsData::BetaDistribution;
  }
  if (text == DistributionKeys::LogNormalDistribution) {
    return StatsData::LogNormalDistribution;
  }
  if (text == DistributionKeys::PowerLawDistribution) {
    return StatsData::PowerLawDistribution;
  }
  return StatsData::UnknownDistribution;
}

// The names given here are the dataset names that loadDistribution looks for, and their order is
// the order of the columns in the record. A power law has three columns, with K between Alpha and
// Beta.
VectorOfFloatArray H5StatsDataDelegate::columnsForKind(int32_t kind) {
  VectorOfFloatArray columns;
  auto add = [&columns](const std::string& name) {
    columns.push_back(FloatArrayType::make(0, name));
  };
  switch (kind) {
    case StatsData::BetaDistribution:
      add(DistributionKeys::Alpha);
      add(DistributionKeys::Beta);
      break;
    case StatsData::LogNormalDistribution:
      add(DistributionKeys::Average);
      add(DistributionKeys::StandardDeviation);
      break;
    case StatsData::PowerLawDistribution:
      add(DistributionKeys::Alpha);
      add(DistributionKeys::K);
      add(DistributionKeys::Beta);
      break;
    default:
      break;
  }
  return columns;
}

// The list is passed by value, but its pointers still refer to the caller's arrays, which receive
// the data.
int32_t H5StatsDataDelegate::loadDistribution(hid_t groupId, const std::string& groupName,
                                              VectorOfFloatArray columns) {
  const hid_t distributionId = H5Utilities::openObject(groupId, groupName);
  if (distributionId < 0) {
    return -1;
  }
  int32_t status = 0;
  for (const FloatArrayType::Pointer& column : columns) {
    if (column) {
      // Each non-null column is tried even after a failure, and the or keeps the result negative;
      // loadColumns instead stops at the first failure.
      status |= column->loadFromHdf5(distributionId);
    }
  }
  return status | H5Utilities::closeObject(distributionId);
}

int32_t H5StatsDataDelegate::loadColumns(hid_t groupId, VectorOfFloatArray& columns) {
  for (const FloatArrayType::Pointer& column : columns) {
    // A null column counts as a failure here, whereas loadDistribution skips it. Columns read
    // before the failure keep their data, so callers pass the list to a record only on success.
    const int32_t status = column ? column->loadFromHdf5(groupId) : -1;
    if (status < 0) {
      return status;
    }
  }
  return 0;
}

int32_t H5StatsDataDelegate::loadBins(GrainPhaseStats* record, hid_t groupId) {
  FloatArrayType::Pointer bins = FloatArrayType::make(1, StatsKeys::BinNumber);
  const int32_t status = bins ? bins->loadFromHdf5(groupId) : -1;
  // Set whatever the status, so the record's earlier bins are replaced even when the read fails.
  record->setBinNumbers(bins);
  return status;
}

int32_t H5StatsDataDelegate::loadMdfWeights(hid_t groupId, GrainPhaseStats* record) {
  VectorOfFloatArray columns;
  columns.push_back(FloatArrayType::make(1, StatsKeys::Angle));
  FloatArrayType::Pointer axis = FloatArrayType::make(3, StatsKeys::Axis);
  if (axis) {
    // Each axis entry is a triple, unlike the single-valued angle and weight columns.
    axis->setComponentCount(3);
  }
  columns.push_back(axis);
  columns.push_back(FloatArrayType::make(1, StatsKeys::Weight));

  const hid_t weightsId = H5Utilities::openObject(groupId, StatsKeys::MDFWeights);
  // The record takes the three columns together or keeps its old list. The returned status is that
  // of the close alone, so a missing column does not show in it.
  if (weightsId > 0 && loadColumns(weightsId, columns) >= 0) {
    record->setMdfWeights(columns);
  }
  return H5Utilities::closeObject(weightsId);
}

namespace {

// "Euler 1", "Euler 2", "Euler 3", "Sigma", "Weight" from the named group into the list the
// setter stores; the list stays as it was when the group or a column is missing.
int32_t loadEulerWeights(hid_t groupId, const std::string& groupName, GrainPhaseStats* record,
                         void (GrainPhaseStats::*setWeights)(const VectorOfFloatArray&)) {
  VectorOfFloatArray columns;
  // Pointers, because an initializer list cannot hold references and the names need not be copied.
  // The position in this list is the position in the record: index 3 is Sigma, index 4 is Weight.
  for (const std::string* name : {&StatsKeys::Euler1, &StatsKeys::Euler2, &StatsKeys::Euler3,
                                  &StatsKeys::Sigma, &StatsKeys::Weight}) {
    columns.push_back(FloatArrayType::make(0, *name));
  }
  int32_t status = 0;
  const hid_t weightsId = H5Utilities::openObject(groupId, groupName);
  if (weightsId > 0) {
    status = H5StatsDataDelegate::loadColumns(weightsId, columns);
    if (status >= 0) {
      (record->*setWeights)(columns);
    }
  }
  return status | H5Utilities::closeObject(weightsId);
}

}  // namespace

int32_t H5StatsDataDelegate::loadOdfWeights(hid_t groupId, GrainPhaseStats* record) {
  // The ODF and axis ODF weights share one five-column layout; only the group name and the setter
  // differ.
  return loadEulerWeights(groupId, StatsKeys::ODFWeights, record, &GrainPhaseStats::setOdfWeights);
}

int32_t H5StatsDataDelegate::loadAxisOdfWeights(hid_t groupId, GrainPhaseStats* record) {
  return loadEulerWeights(groupId, StatsKeys::AxisODFWeights, record,
                          &GrainPhaseStats::setAxisOdfWeights);
}

int32_t H5StatsDataDelegate::loadFloatValue(hid_t groupId, const std::string& name, float& value) {
  float stored = 0.0f;
  const int32_t status = H5Lite::readSingleValueDataset(groupId, name, stored);
  // Assigned even when the read fails, so a default the caller put into value does not survive.
  value = stored;
  return status;
}

int32_t H5StatsDataDelegate::loadParentPhase(hid_t groupId, float& parentPhase) {
  uint32_t stored = 0;
  const int32_t status = H5Lite::readSingleValueDataset(groupId, StatsKeys::ParentPhase, stored);
  // A float holds whole numbers exactly only up to 16777216; a stored 16777217 becomes 16777216. A
  // fraction dropped by saveParentPhase does not return: 2.7 comes back as 2.
  parentPhase = static_cast<float>(stored);
  return status;
}

int32_t H5StatsDataDelegate::saveAreaAndFraction(hid_t groupId, float boundaryArea,
                                                 float phaseFraction) {
  int32_t status = H5Lite::writeSingleValueDataset(groupId, StatsKeys::BoundaryArea, boundaryArea);
  if (status < 0) {
    // The delegates pass this failure on and skip the rest of the record.
    return status;
  }
  return H5Lite::writeSingleValueDataset(groupId, StatsKeys::PhaseFraction, phaseFraction);
}

int32_t H5StatsDataDelegate::saveGrainMembers(GrainPhaseStats* record, hid_t groupId) {
  // Only the last status counts; a failed middle member shows in the HDF5 helpers' messages.
  saveDiameterInfo(record, groupId);
  saveDistribution(groupId, StatsKeys::GrainSizeDistribution, record->grainSizeDistributionKind(),
                   record->grainSizeDistribution());
  saveBins(record, groupId);
  // Null arrays and empty weight lists leave nothing in the file, but the distribution groups are
  // written regardless, so their kinds can be read back.
  for (const DistributionMember& member : kShapeDistributions) {
    saveDistribution(groupId, member.groupName, (record->*member.kind)(),
                     (record->*member.columns)());
  }
  if (FloatArrayType::Pointer bins = record->misorientationBins()) {
    bins->saveToHdf5(groupId);
  }
  saveColumnGroup(groupId, StatsKeys::MDFWeights, record->mdfWeights());
  if (FloatArrayType::Pointer odf = record->odf()) {
    odf->saveToHdf5(groupId);
  }
  saveColumnGroup(groupId, StatsKeys::ODFWeights, record->odfWeights());
  if (FloatArrayType::Pointer axis = record->axisOrientation()) {
    axis->saveToHdf5(groupId);
  }
  // An empty axis weight list gives 0 here, whatever happened to the members before it.
  return saveColumnGroup(groupId, StatsKeys::AxisODFWeights, record->axisOdfWeights());
}

void H5StatsDataDelegate::loadAreaAndFraction(hid_t groupId, float& boundaryArea,
                                              float& phaseFraction) {
  loadFloatValue(groupId, StatsKeys::BoundaryArea, boundaryArea);
  loadFloatValue(groupId, StatsKeys::PhaseFraction, phaseFraction);
}

int32_t H5StatsDataDelegate::loadGrainMembers(GrainPhaseStats* record, hid_t groupId) {
  // Every member is looked for; what is missing reads as 0, kind 3 or an empty field.
  GrainPhaseStats::DiameterInfo info = {0.0f, 0.0f, 0.0f};
  if (H5DataArrayReader::readFixedSizeDataset(groupId, StatsKeys::Grain_Diameter_Info, info.data(),
                                              info.size()) < 0) {
    // All three values go back to 0 together, so nothing left in the buffer by a failed read
    // reaches the record.
    info = {0.0f, 0.0f, 0.0f};
  }
  record->setGrainDiameterInfo(info);

  // Kept apart from kShapeDistributions because the bins come between the grain-size distribution
  // and the other four.
  const DistributionMember grainSize = {
      StatsKeys::GrainSizeDistribution, &GrainPhaseStats::grainSizeDistributionKind,
      &GrainPhaseStats::setGrainSizeDistributionKind, &GrainPhaseStats::grainSizeDistribution,
      &GrainPhaseStats::setGrainSizeDistribution};
  loadDistributionMember(record, groupId, grainSize);
  loadBins(record, groupId);
  for (const DistributionMember& member : kShapeDistributions) {
    loadDistributionMember(record, groupId, member);
  }

  // Arrays read this way are replaced even by null, while the weight lists keep their earlier
  // content when their group is missing. Missing weights are thus empty only if the record's lists
  // were empty before.
  record->setMisorientationBins(loadOptionalArray(groupId, StatsKeys::MisorientationBins));
  loadMdfWeights(groupId, record);
  record->setOdf(loadOptionalArray(groupId, StatsKeys::ODF));
  loadOdfWeights(groupId, record);
  record->setAxisOrientation(loadOptionalArray(groupId, StatsKeys::AxisOrientation));
  return loadAxisOdfWeights(groupId, record);
}

}  // namespace Velmora
