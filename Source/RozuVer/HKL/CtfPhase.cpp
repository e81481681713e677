/*
 * Turns the separated fields of one phase line into typed members and prints them back with
 * labels. Parsing goes by position and leaves the members of absent fields alone, so a fresh
 * object keeps its defaults there. Lattice and Laue numbers pass through a copy with decimal
 * commas turned into points before they are scanned.
 */
#include "RozuVer/HKL/CtfPhase.h"

#include <algorithm>
#include <cstring>

#include "RozuVer/EbsdConstants.h"
#include "RozuVer/EbsdText.h"

namespace RozuVer {

namespace {

std::string withDecimalPoints(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  return text;
}

// Three ';'-separated numbers; a piece without a number reads as 0.
std::vector<float> readTriple(const std::string& field) {
  // Gives one value per piece: "3,6;3,6;4,7" becomes 3.6, 3.6 and 4.7, while an empty field gives
  // a single 0.
  std::vector<float> values;
  for (const std::string& piece : splitText(field, ';')) {
    const std::string text = withDecimalPoints(piece);
    const char* cursor = text.data();
    float value = 0.0f;
    if (!scanFloat(cursor, text.data() + text.size(), value)) {
      value = 0.0f;
    }
    values.push_back(value);
  }
  return values;
}

void printTriple(std::ostream& out, const std::string& label, const std::vector<float>& values) {
  out << label << " ";
  for (size_t i = 0; i < values.size() && i < 3; ++i) {
    out << (i == 0 ? "" : ", ") << values[i];
  }
  out << std::endl;
}

}  // namespace

CtfPhase::~CtfPhase() = default;

std::string CtfPhase::classTag() const { return "CtfPhase"; }

bool CtfPhase::isKindOf(const char* name) const {
  return name != nullptr && std::strcmp(name, "CtfPhase") == 0;
}

void CtfPhase::parse(const std::vector<std::string>& fields) {
  if (fields.size() > 0) {
    latticeDimensions = readTriple(fields[0]);
  }
  if (fields.size() > 1) {
    latticeAngles = readTriple(fields[1]);
  }
  if (fields.size() > 2) {
    phaseName = fields[2];
  }
  if (fields.size() > 3) {
    const std::string text = withDecimalPoints(fields[3]);
    const char* cursor = text.data();
    // Text without a number is marked with 999, while a line too short to have this field keeps
    // the default 0.
    if (!scanUInt32(cursor, text.data() + text.size(), laueGroup)) {
      laueGroup = 999;
    }
  }
  // The field count decides what the fifth field means; with 6 or 7 fields nothing after the Laue
  // group is stored.
  if (fields.size() == 8) {
    const char* cursor = fields[4].data();
    scanInt32(cursor, fields[4].data() + fields[4].size(), spaceGroup);
    internal1 = fields[5];
    internal2 = fields[6];
    comment = fields[7];
  } else if (fields.size() == 5) {
    comment = fields[4];
  }
}

void CtfPhase::print(std::ostream& out) const {
  printTriple(out, CtfKeys::LatticeDimensions, latticeDimensions);
  printTriple(out, CtfKeys::LatticeAngles, latticeAngles);
  out << CtfKeys::PhaseName << " " << phaseName << std::endl;
  out << CtfKeys::LaueGroup << " " << laueGroup << std::endl;
  out << CtfKeys::SpaceGroup << " " << spaceGroup << std::endl;
  out << CtfKeys::Internal1 << " " << internal1 << std::endl;
  out << CtfKeys::Internal2 << " " << internal2 << std::endl;
  out << CtfKeys::Comment << " " << comment << std::endl;
}

}  // namespace RozuVer
