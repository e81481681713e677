/*
 * Generates a two-dimensional scan as text, with no stored random state. Each value comes from
 * hashing the seed with lattice coordinates, so a point can be computed alone and in any order.
 * For each point, eulerAngles() finds the owning grain cell and derives the angles from that cell,
 * which gives all points of a grain the same orientation. The two scan writers share this path and
 * differ in header, column layout and angle unit. Output goes through a line buffer that remembers
 * failures until close().
 */
#include "EbsdScanSample.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace ebsdsample {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A small deterministic hash to [0, 1): the scan depends on nothing but its shape.
double unitHash(uint32_t seed, int64_t a, int64_t b, uint32_t salt) {
  // The salt gives one cell several unrelated values: 1 and 2 place its seed point, 3 to 5 set its
  // angles. Reusing a salt would tie two of them together.
  uint64_t x = (static_cast<uint64_t>(seed) << 32) ^ static_cast<uint64_t>(a * 73856093) ^
               static_cast<uint64_t>(b * 19349663) ^ (static_cast<uint64_t>(salt) * 83492791u);
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  // Keeps the top 53 bits, which a double holds exactly, and divides by 2^53, so the result stays
  // below 1.
  return static_cast<double>(x >> 11) / 9007199254740992.0;
}

// Grain seeds sit one per cell of a coarse lattice, moved within their cell; a point belongs to
// the nearest seed of the 3 x 3 cells around its own.
void grainOf(const ScanShape& shape, int32_t column, int32_t row, int64_t& cellX, int64_t& cellY) {
  // A size of zero or less counts as 1, which avoids a division by zero.
  const int32_t size = shape.grainSize > 0 ? shape.grainSize : 1;
  const int64_t ownX = column / size;
  const int64_t ownY = row / size;
  double best = 1e300;
  // With a size of 20, column 45 is in cell 2 and cells 1 to 3 are compared. At the scan's edge
  // this includes cell -1, whose seed lies outside the scan but may still own points inside it.
  for (int64_t y = ownY - 1; y <= ownY + 1; ++y) {
    for (int64_t x = ownX - 1; x <= ownX + 1; ++x) {
      const double seedX = (x + unitHash(shape.seed, x, y, 1)) * size;
      const double seedY = (y + unitHash(shape.seed, x, y, 2)) * size;
      const double d = (seedX - column) * (seedX - column) + (seedY - row) * (seedY - row);
      // The first seed always beats the starting value, so both outputs get set; on a tie the
      // earlier cell stays.
      if (d < best) {
        best = d;
        cellX = x;
        cellY = y;
      }
    }
  }
}

// Collects one line in memory and writes it whole in endLine(). A failed open or write is not
// reported at once but makes close() return false, so callers can write without checking each
// step.
class LineWriter {
 public:
  // Binary mode keeps the chosen line end as it is; text mode on Windows would expand "\n" to
  // "\r\n".
  LineWriter(const std::string& path, bool crLf)
      : m_File(std::fopen(path.c_str(), "wb")), m_LineEnd(crLf ? "\r\n" : "\n") {}
  ~LineWriter() {
    if (m_File != nullptr) {
      std::fclose(m_File);
    }
  }
  bool ok() const { return m_File != nullptr && !m_Failed; }
  void text(const std::string& s) { m_Line += s; }
  void number(double value, int precision) {
    char buffer[64];
    // to_chars ignores the locale, so the decimal separator is a point everywhere. It writes no
    // terminating null, hence the append up to r.ptr.
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    m_Line.append(buffer, r.ptr);
  }
  void integer(int64_t value) {
    char buffer[32];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_Line.append(buffer, r.ptr);
  }
  void endLine() {
    m_Line += m_LineEnd;
    if (m_File == nullptr ||
        std::fwrite(m_Line.data(), 1, m_Line.size(), m_File) != m_Line.size()) {
      m_Failed = true;
    }
    m_Line.clear();
  }
  bool close() {
    if (m_File == nullptr) {
      return false;
    }
    // Buffered data may reach the disk only now, so the result of fclose counts as part of the
    // writing. Clearing m_File keeps the destructor from closing it again.
    const bool closed = std::fclose(m_File) == 0;
    m_File = nullptr;
    return closed && !m_Failed;
  }

 private:
  std::FILE* m_File;
  std::string m_LineEnd;
  std::string m_Line;
  bool m_Failed = false;
};

void headerLines(LineWriter& out, const char* const* lines, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    out.text(lines[i]);
    out.endLine();
  }
}

}  // namespace

void eulerAngles(const ScanShape& shape, int32_t column, int32_t row, float angles[3]) {
  int64_t cellX = 0;
  int64_t cellY = 0;
  grainOf(shape, column, row, cellX, cellY);
  // A uniformly random orientation per grain.
  angles[0] = static_cast<float>(2.0 * kPi * unitHash(shape.seed, cellX, cellY, 3));
  // Makes the cosine of the middle angle uniform, not the angle itself, which would crowd
  // orientations near the poles.
  angles[1] = static_cast<float>(std::acos(2.0 * unitHash(shape.seed, cellX, cellY, 4) - 1.0));
  angles[2] = static_cast<float>(2.0 * kPi * unitHash(shape.seed, cellX, cellY, 5));
}

bool writeAngScan(const std::string& path, const ScanShape& shape) {
  LineWriter out(path, shape.crLf);
  static const char* const kHeader[] = {
      "# TEM_PIXperUM          1.000000",
      "# x-star                0.500000",
      "# y-star                0.800000",
      "# z-star                0.700000",
      "# WorkingDistance       15.000000",
      "#",
      "# Phase 1",
      "# MaterialName  \tNickel",
      "# Formula     \tNi",
      "# Info \t\t",
      "# Symmetry              43",
      "# LatticeConstants      3.520 3.520 3.520  90.000  90.000  90.000",
      "# NumberFamilies        2",
      "# hklFamilies   \t 1  1  1 1 8.469246 1",
      "# hklFamilies   \t 2  0  0 1 7.008500 1",
      "# Categories0 0 0 0 0 ",
      "#",
      "# GRID: SqrGrid",
      "# XSTEP: 1.000000",
      "# YSTEP: 1.000000"};
  headerLines(out, kHeader, sizeof kHeader / sizeof kHeader[0]);
  // On a square grid odd and even rows are equally long, so both keys get the width.
  for (const char* key : {"# NCOLS_ODD: ", "# NCOLS_EVEN: "}) {
    out.text(key);
    out.integer(shape.width);
    out.endLine();
  }
  out.text("# NROWS: ");
  out.integer(shape.height);
  out.endLine();
  static const char* const kTrailer[] = {"#", "# OPERATOR: \tsample", "#", "# SAMPLEID: \t",
                                         "#", "# SCANID: \t",         "#"};
  headerLines(out, kTrailer, sizeof kTrailer / sizeof kTrailer[0]);

  float angles[3];
  for (int32_t row = 0; row < shape.height; ++row) {
    for (int32_t column = 0; column < shape.width; ++column) {
      eulerAngles(shape, column, row, angles);
      for (float angle : angles) {
        out.text("  ");
        out.number(angle, 5);
      }
      out.text("   ");
      // The header declares steps of 1, so the indices serve directly as coordinates; a different
      // step would need scaling here.
      out.number(column, 5);
      out.text("   ");
      out.number(row, 5);
      out.text(" ");
      // A repeating pattern instead of a constant: column 10 and row 4 give 82 % 50 = 32, written
      // as 132.0.
      out.number(100.0 + (column * 7 + row * 3) % 50, 1);
      out.text("  0.950  1      1  0.500");
      out.endLine();
    }
  }
  return out.close();
}

// The fields are separated by tabs, and the order in the loop below must match the column names in
// the last header line.
bool writeCtfScan(const std::string& path, const ScanShape& shape) {
  LineWriter out(path, shape.crLf);
  out.text("Channel Text File");
  out.endLine();
  out.text("Prj\tC:\\scans\\sample.cpr");
  out.endLine();
  out.text("Author\t");
  out.endLine();
  out.text("JobMode\tGrid");
  out.endLine();
  out.text("XCells\t");
  out.integer(shape.width);
  out.endLine();
  out.text("YCells\t");
  out.integer(shape.height);
  out.endLine();
  static const char* const kHeader[] = {
      "XStep\t1",
      "YStep\t1",
      "AcqE1\t0",
      "AcqE2\t0",
      "AcqE3\t0",
      "Euler angles refer to Sample Coordinate system (CS0)!\tMag\t400\tCoverage\t100\tDevice\t0"
      "\tKV\t20\tTiltAngle\t70\tTiltAxis\t0",
      "Phases\t1",
      "3.52;3.52;3.52\t90;90;90\tNickel\t11\t225\t\t\tsynthetic",
      "Phase\tX\tY\tBands\tError\tEuler1\tEuler2\tEuler3\tMAD\tBC\tBS"};
  headerLines(out, kHeader, sizeof kHeader / sizeof kHeader[0]);

  float angles[3];
  for (int32_t row = 0; row < shape.height; ++row) {
    for (int32_t column = 0; column < shape.width; ++column) {
      eulerAngles(shape, column, row, angles);
      out.text("1\t");
      out.number(column, 4);
      out.text("\t");
      out.number(row, 4);
      out.text("\t8\t0");
      for (float angle : angles) {
        out.text("\t");
        // This format takes degrees, so pi/2 is written as 90.000.
        out.number(angle * 180.0 / kPi, 3);
      }
      out.text("\t0.5000\t150\t200");
      out.endLine();
    }
  }
  return out.close();
}

}  // namespace ebsdsample
