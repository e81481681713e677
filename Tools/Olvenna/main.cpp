// Olvenna: the inverse-pole-figure colour map of one EBSD scan as an RGB TIFF image.
//   Olvenna scan.ang|scan.ctf out.tif orientation
// Exit status 0 when the image was written, 1 on every failure.
#include <cstdint>
#include <cstring>
#include <iostream>
#include <string>

#include "Orientation/IpfColor.h"
#include "Orientation/IpfColourCache.h"
#include "RozuVer/EbsdConstants.h"
#include "RozuVer/EbsdReader.h"
#include "RozuVer/EbsdText.h"
#include "RozuVer/HKL/CtfReader.h"
#include "RozuVer/TSL/AngReader.h"
#include "Tavo/TavoOutputFile.h"
#include "Tavo/TavoPathCheck.h"
#include "TiffUtilities/TiffUtilities.h"
#include "VelmoraLib/DataArrays/DataArray.hpp"

namespace {

// The orientation argument as atoi reads it: a text without a number gives 0.
int32_t orientationArgument(const char* text) {
  const char* cursor = text;
  int32_t value = 0;
  RozuVer::scanInt32(cursor, text + std::strlen(text), value);
  return value;
}

int readFailure(const std::string& scanPath) {
  std::cout << "Error reading the Ebsd File '" << scanPath << "'" << std::endl;
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 4) {
    std::cout << "Usage: Olvenna scan.ang|scan.ctf out.tif orientation" << std::endl;
    return 1;
  }
  const std::string scanPath = argv[1];
  const std::string tiffPath = argv[2];
  const int32_t orientation = orientationArgument(argv[3]);

  std::cout << "Generating IPF Color map [0,-1,0] for EBSD data" << std::endl;
  std::cout << "  " << scanPath << std::endl;

  // A scan that is no file (a FIFO would block the reader), an image path that is no file, or
  // an image that would replace the scan is refused before anything is read or written.
  TavoPathCheck paths;
  paths.addInput("the input scan file", scanPath);
  paths.addOutput("the output TIFF file", tiffPath);
  const std::string problem = paths.problem();
  if (!problem.empty()) {
    std::cout << tavoSentence(problem) << std::endl;
    return 1;
  }

  // The angles of a ctf scan are in degrees, those of an ang scan in radians.
  const std::string extension = RozuVer::fileExtension(scanPath);
  RozuVer::EbsdReader::Pointer reader;
  const std::string* angleColumns[3] = {nullptr, nullptr, nullptr};
  uint8_t degrees = 0;
  if (extension == RozuVer::AngKeys::ang) {
    reader.reset(new RozuVer::AngReader());
    angleColumns[0] = &RozuVer::AngKeys::Phi1;
    angleColumns[1] = &RozuVer::AngKeys::Phi;
    angleColumns[2] = &RozuVer::AngKeys::Phi2;
  } else if (extension == RozuVer::CtfKeys::ctf) {
    reader.reset(new RozuVer::CtfReader());
    angleColumns[0] = &RozuVer::CtfKeys::Euler1;
    angleColumns[1] = &RozuVer::CtfKeys::Euler2;
    angleColumns[2] = &RozuVer::CtfKeys::Euler3;
    degrees = 1;
  } else {
    std::cout << "No reader for the file extension '" << extension << "': expected "
              << RozuVer::AngKeys::ang << " or " << RozuVer::CtfKeys::ctf << std::endl;
    return readFailure(scanPath);
  }

  reader->setFileName(scanPath);
  // The readers print their own lines; the ang reader's header errors stay in its errorText.
  if (reader->readWholeFile() < 0) {
    return readFailure(scanPath);
  }

  const int32_t width = reader->gridWidth();
  const int32_t height = reader->gridHeight();
  if (width < 1 || height < 1) {
    std::cout << "The scan's grid of " << width << " x " << height << " points is empty"
              << std::endl;
    return readFailure(scanPath);
  }
  const uint64_t pointCount = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  if (pointCount > reader->numberOfPoints()) {
    std::cout << "The scan holds " << reader->numberOfPoints() << " points, fewer than its grid of "
              << width << " x " << height << std::endl;
    return readFailure(scanPath);
  }
  const float* angles[3];
  for (int i = 0; i < 3; ++i) {
    angles[i] = static_cast<const float*>(reader->columnData(*angleColumns[i]));
    if (angles[i] == nullptr) {
      std::cout << "The scan has no column '" << *angleColumns[i] << "'" << std::endl;
      return readFailure(scanPath);
    }
  }

  const size_t n = static_cast<size_t>(pointCount);
  Velmora::DataArray<uint8_t>::Pointer colours =
      Velmora::DataArray<uint8_t>::make(3 * n, "Tiff Data");
  if (!colours) {
    std::cout << "Error writing tiff file" << std::endl;
    return 1;
  }
  colours->setComponentCount(3);

  // The points of a grain share their angles: most colours come from the cache, bit for bit
  // what the computation gives. One scan has one angle unit, so the cache key's phase is 0.
  Velmora::IpfColourCache cache;
  uint8_t* rgb = colours->elementPointer(0);
  for (size_t i = 0; i < n; ++i, rgb += 3) {
    const float point[3] = {angles[0][i], angles[1][i], angles[2][i]};
    if (const uint8_t* known = cache.find(0, point)) {
      std::memcpy(rgb, known, 3);
      continue;
    }
    Velmora::cubicIpfRgb(point[0], point[1], point[2], 0.0f, 1.0f, 0.0f, rgb, nullptr, degrees);
    cache.store(0, point, rgb);
  }

  // The image replaces an earlier file of its name only once it is written whole.
  TavoOutputFile tiff;
  int32_t written = -1;
  if (TiffUtilities::createOutput(tiff, tiffPath)) {
    written =
        TiffUtilities::writeRgbImage(tiff, colours, width, height, "IPF Color Map", orientation);
    if (written == 1 && !tiff.commit()) {
      std::cout << "Could not replace '" << tiffPath << "' with the new image: " << tiff.error()
                << std::endl;
      written = -1;
    }
  }
  if (written < 0) {
    std::cout << "Error writing tiff file" << std::endl;
  }
  std::cout << "Generation complete" << std::endl;
  return written == 1 ? 0 : 1;
}
