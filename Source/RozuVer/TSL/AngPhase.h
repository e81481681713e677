/*
 * Holds the data of one phase as public fields, filled line by line by the parse methods. The
 * steps are independent of each other and may come in any order, and a field whose line is absent
 * keeps its initial value. Only the family list grows with repeated calls.
 */
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "RozuVer/TSL/HKLFamily.h"

namespace RozuVer {

// One "Phase" block of an ang header. Each parse step takes the header line, the position
// after its key and the line's length.
class AngPhase {
 public:
  using Pointer = boost::shared_ptr<AngPhase>;

  // The protected constructor makes this the way for outside code to create a phase.
  static Pointer make() { return Pointer(new AngPhase()); }

  virtual std::string classTag() const;
  virtual bool isKindOf(const char* name) const;
  virtual ~AngPhase();

  void parseIndex(const char* text, size_t start, size_t length);
  void parseMaterialName(const char* text, size_t start, size_t length);
  void parseFormula(const char* text, size_t start, size_t length);
  void parseInfo(const char* text, size_t start, size_t length);
  void parseSymmetry(const char* text, size_t start, size_t length);
  void parseLatticeConstants(const char* text, size_t start, size_t length);
  void parseNumberFamilies(const char* text, size_t start, size_t length);
  void parseHKLFamilies(const char* text, size_t start, size_t length);
  void parseCategories(const char* text, size_t start, size_t length);

  // Stays -1 until a phase line supplies a number.
  int32_t index = -1;
  std::string materialName;
  std::string formula;
  std::string info;
  uint32_t symmetry = 0;
  std::vector<float> latticeConstants;
  // The count the header declares; it is not compared with the size of hklFamilies.
  int32_t numberFamilies = 0;
  std::vector<HKLFamily::Pointer> hklFamilies;
  std::vector<int32_t> categories;

 protected:
  AngPhase() = default;
};

}  // namespace RozuVer
