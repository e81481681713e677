/*
 * Builds small ang and ctf scan texts in memory and runs a reader over them. The header builders
 * end their lines with a bare "\n"; joinLines swaps those for the line end wanted and appends the
 * data lines, so one header serves several line-end styles. readScan stores the finished text
 * below a temporary directory, points the reader at it and hands back both the result and the
 * printed text.
 */
#include "ScanFiles.h"

#include <gtest/gtest.h>

namespace scanfiles {

std::string angHeader(const std::vector<std::string>& gridLines) {
  std::string text =
      "# TEM_PIXperUM          1.000000\n"
      "# x-star                0.521621\n"
      "# WorkingDistance       14.000000\n"
      "#\n"
      "# Phase 1\n"
      "# MaterialName  \tIron (Alpha)\n"
      "# Formula     \tFe\n"
      "# Info \t\t\n"
      "# Symmetry              43\n"
      "# LatticeConstants      2.870 2.870 2.870  90.000  90.000  90.000\n"
      "# NumberFamilies        2\n"
      "# hklFamilies   \t 0 -1  1 1 5.936393 1\n"
      "# hklFamilies   \t 1 1 1 3 8.5 2\n"
      "# Categories0 0 0 0 0 \n"
      "#\n";
  // Grid lines come without a line end but with their own "# "; they land between the phase block
  // and the closing OPERATOR lines.
  for (const std::string& line : gridLines) {
    text += line + "\n";
  }
  text += "# OPERATOR: \tAdministrator\n#\n";
  return text;
}

std::string joinLines(const std::string& header, const std::vector<std::string>& lines,
                      const std::string& lineEnd) {
  std::string text;
  // The header's own line ends follow the data's.
  for (char c : header) {
    // With "\r\n" as line end, "A\nB\n" becomes "A\r\nB\r\n". A header that already held "\r\n"
    // would come out as "\r\r\n", because '\r' is copied like other characters.
    if (c == '\n') {
      text += lineEnd;
    } else {
      text += c;
    }
  }
  for (const std::string& line : lines) {
    text += line + lineEnd;
  }
  return text;
}

std::string ctfHeader(int xCells, int yCells, int zCells, const std::string& columnNames) {
  std::string text =
      "Channel Text File\n"
      "Prj\tC:\\scans\\sample.cpr\n"
      "Author\t\n"
      "JobMode\tGrid\n";
  text += "XCells\t" + std::to_string(xCells) + "\n";
  text += "YCells\t" + std::to_string(yCells) + "\n";
  if (zCells != 0) {
    text += "ZCells\t" + std::to_string(zCells) + "\n";
  }
  // XStep is written with a decimal comma and YStep with a point, so one header carries both
  // number styles.
  text +=
      "XStep\t0,5\n"
      "YStep\t0.3\n"
      "AcqE1\t0\n"
      "AcqE2\t0\n"
      "AcqE3\t0\n"
      "Euler angles refer to Sample Coordinate system (CS0)!\tMag\t400\tCoverage\t96.2\tDevice\t1"
      "\tKV\t20\tTiltAngle\t70\tTiltAxis\t0\n"
      "Phases\t1\n"
      "3.2089;3.2089;5.2101\t90;90;120\tMagnesium\t9\t194\t\t\tProc. R. Soc. London\n";
  text += columnNames + "\n";
  return text;
}

int32_t readScan(RozuVer::EbsdReader& reader, const testsupport::TemporaryDirectory& directory,
                 const std::string& name, const std::string& text, std::string& printed) {
  const std::string path = directory.file(name);
  testsupport::writeFile(path, text);
  reader.setFileName(path);
  // GoogleTest allows one stdout capture at a time, so the caller must not hold one open here.
  testing::internal::CaptureStdout();
  const int32_t result = reader.readWholeFile();
  printed = testing::internal::GetCapturedStdout();
  return result;
}

}  // namespace scanfiles
