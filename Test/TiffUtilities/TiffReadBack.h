#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tiffreadback {

// What libtiff reads back from the first directory of a TIFF file, strips as stored.
struct TiffImage {
  bool opened = false;
  uint32_t width = 0;
  uint32_t length = 0;
  uint16_t bitsPerSample = 0;
  uint16_t samplesPerPixel = 0;
  uint16_t photometric = 0;
  uint16_t compression = 0;
  std::optional<uint16_t> planarConfig;
  std::optional<uint16_t> orientation;
  uint32_t rowsPerStrip = 0;
  uint32_t stripCount = 0;
  uint64_t firstStripByteCount = 0;
  std::optional<std::string> dateTime;
  std::optional<std::string> documentName;
  std::optional<std::string> description;
  std::optional<std::string> software;
  std::optional<std::string> hostComputer;
  std::string stripBytes;  // strip 0 as stored
};

TiffImage readTiff(const std::string& path);

// Output of tiffinfo or tiffdump on the file; empty tool paths (tool not installed) give "".
std::string tiffinfoOutput(const std::string& path);
std::string tiffdumpOutput(const std::string& path);
bool haveTiffTools();

// "YYYY:MM:DD HH:MM:SS" in digits.
bool isTiffDateTime(const std::string& text);
// "v<digits>.<digits>.g<7 lower-case hex digits> using libTif".
bool isSoftwareText(const std::string& text);

}  // namespace tiffreadback
