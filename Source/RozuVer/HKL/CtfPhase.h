#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace RozuVer {

// One phase line of a ctf header: lattice, name, Laue and space group and notes.
class CtfPhase {
 public:
  using Pointer = boost::shared_ptr<CtfPhase>;

  static Pointer make() { return Pointer(new CtfPhase()); }

  virtual std::string classTag() const;
  virtual bool isKindOf(const char* name) const;
  virtual ~CtfPhase();

  // Reads the fields that exist: a line with 8 fields carries space group, the two internal
  // fields and the comment; a line with 5 the comment alone.
  void parse(const std::vector<std::string>& fields);
  // One line per field: its label, a blank and the value.
  void print(std::ostream& out) const;

  int32_t index = -1;
  std::vector<float> latticeDimensions;
  std::vector<float> latticeAngles;
  std::string phaseName = "-1";
  uint32_t laueGroup = 0;
  int32_t spaceGroup = 0;
  std::string internal1;
  std::string internal2;
  std::string comment;

 protected:
  CtfPhase() = default;
};

}  // namespace RozuVer
