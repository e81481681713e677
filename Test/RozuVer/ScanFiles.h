#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "RozuVer/EbsdReader.h"
#include "TestSupport.h"

// Small inline scans for the reader tests.
namespace scanfiles {

// An ang header with the given grid lines ("# GRID: SqrGrid" and so on) and one phase block.
std::string angHeader(const std::vector<std::string>& gridLines);

// `header` followed by the data lines, each with the given line end.
std::string joinLines(const std::string& header, const std::vector<std::string>& lines,
                      const std::string& lineEnd = "\n");

// A ctf header for a grid of xCells x yCells (ZCells only when zCells is not 0), one phase,
// and the column-name line.
std::string ctfHeader(int xCells, int yCells, int zCells, const std::string& columnNames);

// Writes `text` as the file `name` in `directory` and reads it whole with `reader`; what the
// reader printed lands in `printed`.
int32_t readScan(RozuVer::EbsdReader& reader, const testsupport::TemporaryDirectory& directory,
                 const std::string& name, const std::string& text, std::string& printed);

}  // namespace scanfiles
