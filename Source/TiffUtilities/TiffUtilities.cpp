#include "TiffUtilities/TiffUtilities.h"

#include <tiffio.h>

#include <cstdio>

#include "Tavo/TavoOutputFile.h"
#include "TiffUtilities/TiffMemoryFile.h"
#include "VelmoraLib/Common/LibraryVersion.h"
#include "VelmoraLib/DataArrays/DataArray.hpp"

namespace {

// What distinguishes the grey-scale and the RGB file; the tags are set in this order.
struct StripImage {
  int32_t width = 0;
  int32_t height = 0;
  uint16_t samplesPerPixel = 1;
  bool contiguousPlanes = false;
  const char* documentName = nullptr;
  const char* description = nullptr;
  int32_t orientation = ORIENTATION_BOTLEFT;
  uint16_t photometric = PHOTOMETRIC_MINISBLACK;
  const char* hostComputer = nullptr;
};

std::string softwareText() { return Velmora::libraryVersionText() + " using libTif"; }

void reportUnopenable(const std::string& path, const std::string& reason) {
  // libtiff's own complaint about a file it cannot open, through its error handler.
  TIFFErrorExt(nullptr, "TIFFOpen", "%s: %s", path.c_str(), reason.c_str());
  std::printf("Could not open output file '%s' for writing.\n", path.c_str());
}

int32_t writeStripImage(TavoOutputFile& output, const StripImage& image, const uint8_t* bytes) {
  const std::string& outputPath = output.path();
  const tmsize_t byteCount = static_cast<tmsize_t>(image.width) * image.height *
                             static_cast<tmsize_t>(image.samplesPerPixel);
  TiffMemoryFile memory(bytes, static_cast<size_t>(byteCount));
  TIFF* tif = output.handle() < 0 ? nullptr : memory.openForWriting(outputPath);
  if (tif == nullptr) {
    output.closeHandle();
    std::printf("Could not open output file '%s' for writing.\n", outputPath.c_str());
    return -1;
  }
  const uint32_t width = static_cast<uint32_t>(image.width);
  const uint32_t height = static_cast<uint32_t>(image.height);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, image.samplesPerPixel);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
  if (image.contiguousPlanes) {
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  }
  const std::string dateTime = TiffUtilities::dateTimeText();
  TIFFSetField(tif, TIFFTAG_DATETIME, dateTime.c_str());
  if (image.documentName != nullptr) {
    TIFFSetField(tif, TIFFTAG_DOCUMENTNAME, image.documentName);
  }
  if (image.description != nullptr) {
    TIFFSetField(tif, TIFFTAG_IMAGEDESCRIPTION, image.description);
  }
  // libtiff refuses a value outside 1..8 with its own message and leaves the tag out; a value
  // beyond 16 bits must not wrap into that range.
  const bool orientationFits = image.orientation >= 0 && image.orientation <= 0xFFFF;
  TIFFSetField(tif, TIFFTAG_ORIENTATION, orientationFits ? image.orientation : 0);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, image.photometric);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  const std::string software = softwareText();
  TIFFSetField(tif, TIFFTAG_SOFTWARE, software.c_str());
  if (image.hostComputer != nullptr) {
    TIFFSetField(tif, TIFFTAG_HOSTCOMPUTER, image.hostComputer);
  }

  // libtiff does not write through the buffer; its interface just lacks the const.
  const tmsize_t written = TIFFWriteEncodedStrip(tif, 0, const_cast<uint8_t*>(bytes), byteCount);
  // The directory goes out at the flush; a failure there leaves a file no reader accepts.
  const bool flushed = TIFFFlush(tif) == 1;
  TIFFClose(tif);
  // Whatever libtiff produced goes to the file, as its own writes would have left it; a failed
  // write or close is a failed flush.
  const bool stored = memory.writeTo(output.handle());
  const bool closed = output.closeHandle();
  return written == byteCount && flushed && stored && closed ? 1 : -1;
}

}  // namespace

TiffUtilities::~TiffUtilities() = default;

bool TiffUtilities::createOutput(TavoOutputFile& output, const std::string& path) {
  if (output.create(path)) {
    return true;
  }
  reportUnopenable(path, output.error());
  return false;
}

int32_t TiffUtilities::writeGrayscaleImage(TavoOutputFile& output, int32_t height, int32_t width,
                                           const char* description, const uint8_t* pixels) {
  // libtiff would write a file without a readable image for an empty size.
  if (pixels == nullptr || width < 1 || height < 1) {
    return -1;
  }
  StripImage image;
  image.width = width;
  image.height = height;
  image.documentName = output.path().c_str();
  image.description = description;
  return writeStripImage(output, image, pixels);
}

int32_t TiffUtilities::writeRgbImage(TavoOutputFile& output,
                                     const boost::shared_ptr<Velmora::DataArray<uint8_t>>& data,
                                     int32_t width, int32_t height, const std::string& description,
                                     int32_t orientation) {
  if (data.get() == nullptr) {
    return -1;
  }
  const std::string& outputPath = output.path();
  if (width < 1 || height < 1) {
    std::printf("Cannot write a TIFF image of %d x %d pixels to '%s'.\n", width, height,
                outputPath.c_str());
    return -1;
  }
  const uint64_t byteCount =
      uint64_t{3} * static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  if (data->elementCount() < byteCount) {
    std::printf("The array '%s' does not hold %llu bytes for a %d x %d RGB image.\n",
                data->arrayName().c_str(), static_cast<unsigned long long>(byteCount), width,
                height);
    return -1;
  }
  StripImage image;
  image.width = width;
  image.height = height;
  image.samplesPerPixel = 3;
  image.contiguousPlanes = true;
  image.documentName = outputPath.empty() ? nullptr : outputPath.c_str();
  image.description = description.empty() ? nullptr : description.c_str();
  image.orientation = orientation;
  image.photometric = PHOTOMETRIC_RGB;
  image.hostComputer = "Windows-6.1";
  return writeStripImage(output, image, data->elementPointer(0));
}

std::string TiffUtilities::dateTimeText() { return dateTimeText(std::time(nullptr)); }

std::string TiffUtilities::dateTimeText(std::time_t when) {
  std::tm local{};
  if (::localtime_r(&when, &local) == nullptr) {
    return "0000:00:00 00:00:00";
  }
  char text[64];
  std::snprintf(text, sizeof text, "%04d:%02d:%02d %02d:%02d:%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}
