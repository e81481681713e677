// Kestrin: converts a voxel data file into a legacy VTK structured-points file
// holding an IPF colour and the grain id of every voxel.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "BufferedTextWriter.h"
#include "Tavo/TavoOutputFile.h"
#include "Tavo/TavoPathCheck.h"
#include "VelmoraLib/Common/Constants.h"
#include "VelmoraLib/DataContainers/DataContainer.h"
#include "VelmoraLib/HDF5/DataContainerReader.h"
#include "VoxelIPFColorScalarWriter.hpp"

using namespace Velmora;

namespace {

void printErrorCondition(int32_t condition) {
  std::cout << "Error Condition: " << condition << std::endl;
}

void printMessages(const AbstractFilter& filter) {
  for (const PipelineMessage& message : filter.pipelineMessages()) {
    // Texts that open with ": " or a blank are written to follow their origin
    // directly.
    const std::string& text = message.text();
    const bool joins = !text.empty() && (text[0] == ':' || text[0] == ' ');
    std::cout << message.origin() << (joins ? "" : ": ") << text << std::endl;
  }
}

void writeHeader(BufferedTextWriter& out, const DataContainer& container, uint64_t points) {
  const auto& dims = container.dimensions();
  const auto& spacing = container.resolution();
  out.append("# vtk DataFile Version 2.0\n");
  out.append("data set from Velmora\n");
  out.append("ASCII");
  out.append("\n");
  out.append("DATASET STRUCTURED_POINTS\n");
  out.append("DIMENSIONS ");
  for (int axis = 0; axis < 3; ++axis) {
    out.appendUnsigned(dims[axis]);
    out.appendChar(axis < 2 ? ' ' : '\n');
  }
  // The container's origin is not carried over; the grid always starts at 0.
  out.append("ORIGIN 0.0 0.0 0.0\n");
  out.append("SPACING ");
  for (int axis = 0; axis < 3; ++axis) {
    out.appendFixed6(spacing[axis]);
    out.appendChar(axis < 2 ? ' ' : '\n');
  }
  out.append("POINT_DATA ");
  out.appendUnsigned(points);
  out.append("\n\n");
}

// Twenty ids to a line, each followed by a blank; a line's room is taken at once.
void writeGrainIds(BufferedTextWriter& out, const int32_t* ids, uint64_t points) {
  constexpr uint64_t kPerLine = 20;
  constexpr size_t kLineRoom = 1 + kPerLine * 12;  // newline, then "-2147483648 " at most
  out.append("SCALARS GrainIds int 1\n");
  out.append("LOOKUP_TABLE default\n");
  for (uint64_t start = 0; start < points; start += kPerLine) {
    char* const line = out.reserve(kLineRoom);
    char* position = line;
    if (start > 0) {
      *position++ = '\n';
    }
    const uint64_t end = std::min(points, start + kPerLine);
    for (uint64_t i = start; i < end; ++i) {
      position = std::to_chars(position, position + 11, ids[i]).ptr;
      *position++ = ' ';
    }
    out.commit(static_cast<size_t>(position - line));
  }
  out.appendChar('\n');
}

}  // namespace

int main(int argc, char* argv[]) {
  std::cout << "Starting Conversion of H5Voxel to VTK with Grain ID and IPF Colors" << std::endl;
  if (argc < 3) {
    std::cout << "This program takes 2 arguments: Input .h5voxel file and "
                 "output vtk file."
              << std::endl;
    return 1;
  }
  const std::string inputPath = argv[1];
  const std::string outputPath = argv[2];

  // An input that is no file (HDF5 would wait for ever on a FIFO), an output that cannot be a
  // file, or an output that would replace the input is refused before anything is read.
  TavoPathCheck paths;
  paths.addInput("the input voxel file", inputPath);
  paths.addOutput("the output VTK file", outputPath);
  const std::string problem = paths.problem();
  if (!problem.empty()) {
    std::cout << tavoSentence(problem) << std::endl;
    return 1;
  }

  DataContainer::Pointer container = DataContainer::make();
  DataContainerReader::Pointer reader = DataContainerReader::make();
  reader->setInputFile(inputPath);
  reader->setDataContainer(container.get());
  reader->execute();
  if (reader->errorCondition() < 0) {
    printErrorCondition(reader->errorCondition());
    return 1;
  }

  const auto& dims = container->dimensions();
  uint64_t points = 0;
  if (__builtin_mul_overflow(uint64_t(dims[0]), uint64_t(dims[1]), &points) ||
      __builtin_mul_overflow(points, uint64_t(dims[2]), &points) || points > SIZE_MAX) {
    std::cout << "The dimensions " << dims[0] << " x " << dims[1] << " x " << dims[2] << " of '"
              << inputPath << "' give more points than can be counted." << std::endl;
    return 1;
  }

  std::cout << "Writing VTK file" << std::endl;
  // The file goes under a temporary name and replaces an earlier one only once it is whole; on
  // every early return the temporary file is removed with `output`.
  TavoOutputFile output;
  FILE* file = output.create(outputPath) ? output.takeStream() : nullptr;
  if (file == nullptr) {
    const std::string reason = output.error().empty() ? std::strerror(errno) : output.error();
    std::cout << "Could not open the output file '" << outputPath << "': " << reason << std::endl;
    return 1;
  }
  bool written = true;
  {
    BufferedTextWriter out(file);
    writeHeader(out, *container, points);
    written = out.flush();
  }

  VoxelIPFColorScalarWriter<DataContainer> colourWriter(container.get());
  colourWriter.setBinaryOutput(false);
  // Unusable colour inputs leave the section out and are no reason to stop: the writer says
  // why, and the grain ids still make a valid file. Any other failure is a failed write.
  if (colourWriter.writeArraySection(file) < 0) {
    printMessages(colourWriter);
    written = written && colourWriter.errorCode() < 0;
  }

  const int32_t* ids = container->getCellDataChecked<int32_t>(CellData::GrainIds, points, nullptr);
  if (ids == nullptr) {
    printErrorCondition(-300);
    std::fclose(file);
    return 1;
  }
  {
    BufferedTextWriter out(file);
    writeGrainIds(out, ids, points);
    written = out.flush() && written;
  }
  written = std::ferror(file) == 0 && written;
  written = std::fclose(file) == 0 && written;
  if (!written) {
    std::cout << "Error writing the output file '" << outputPath << "'." << std::endl;
    return 1;
  }
  if (!output.commit()) {
    std::cout << "Could not replace the output file '" << outputPath << "': " << output.error()
              << std::endl;
    return 1;
  }
  std::cout << "Done Converting" << std::endl;
  return 0;
}
