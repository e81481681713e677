#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <ctime>
#include <string>

class TavoOutputFile;

namespace Velmora {
template <typename T>
class DataArray;
}

// Uncompressed single-strip TIFF writers and the TIFF DateTime text. The writers fill an output
// its owner made with createOutput, close its descriptor and answer 1 when the whole image was
// written, -1 otherwise; they never stop the caller. The owner commits the output once the image
// is written, so a failed image never stands under the final name.
class TiffUtilities {
 public:
  TiffUtilities() = default;
  virtual ~TiffUtilities();

  // Makes the output's temporary file for path; false, after libtiff's complaint on standard
  // error and "Could not open output file '<path>' for writing." on standard output, when it
  // cannot be made.
  static bool createOutput(TavoOutputFile& output, const std::string& path);

  // An 8-bit grey-scale image of width x height bytes, first stored row at the bottom
  // (Orientation 4). The DocumentName tag holds the output's final path. No ImageDescription tag
  // is written when `description` is null; null pixels or a width or height below 1 write
  // nothing.
  static int32_t writeGrayscaleImage(TavoOutputFile& output, int32_t height, int32_t width,
                                     const char* description, const uint8_t* pixels);

  // An RGB image from an array holding width x height tuples of red, green and
  // blue, row after row. `orientation` is stored as given; libtiff 4 leaves the tag out (with a
  // warning on standard error) for a value outside 1..8. Empty texts leave their tags out.
  static int32_t writeRgbImage(TavoOutputFile& output,
                               const boost::shared_ptr<Velmora::DataArray<uint8_t>>& data,
                               int32_t width, int32_t height, const std::string& description,
                               int32_t orientation);

  // "YYYY:MM:DD HH:MM:SS" of the local time now, or of `when`.
  static std::string dateTimeText();
  static std::string dateTimeText(std::time_t when);
};
