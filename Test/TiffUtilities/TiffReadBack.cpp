/*
 * Reads a TIFF file back through libtiff into a plain struct, runs tiffinfo and tiffdump on a
 * file, and checks the form of two tag texts. readTiff copies the tags and the raw bytes of strip
 * 0 and closes the handle before it returns, so a caller holds no libtiff state. A file that does
 * not open gives a struct with every field at its default.
 */
#include "TiffReadBack.h"

#include <tiffio.h>

#include "TestSupport.h"

namespace tiffreadback {

namespace {

// libtiff owns the string and frees it with the handle, so it is copied before readTiff closes the
// file. An absent tag gives nullopt, which stays distinct from an empty text.
std::optional<std::string> textTag(TIFF* tif, ttag_t tag) {
  char* text = nullptr;
  if (TIFFGetField(tif, tag, &text) != 1 || text == nullptr) {
    return std::nullopt;
  }
  return std::string(text);
}

std::string runTool(const char* tool, const std::string& path) {
  if (tool[0] == '\0') {
    return "";
  }
  return testsupport::runProgram(tool, {path}).output;
}

}  // namespace

TiffImage readTiff(const std::string& path) {
  TiffImage image;
  // "c": without it libtiff cuts a large single uncompressed strip into pieces of about 8 KB
  // when it reads, and answers their count, size and RowsPerStrip instead of what is stored.
  TIFF* tif = TIFFOpen(path.c_str(), "rc");
  if (tif == nullptr) {
    return image;
  }
  image.opened = true;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &image.width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &image.length);
  TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &image.bitsPerSample);
  TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &image.samplesPerPixel);
  TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &image.photometric);
  TIFFGetField(tif, TIFFTAG_COMPRESSION, &image.compression);
  TIFFGetField(tif, TIFFTAG_ROWSPERSTRIP, &image.rowsPerStrip);
  uint16_t value = 0;
  if (TIFFGetField(tif, TIFFTAG_PLANARCONFIG, &value) == 1) {
    image.planarConfig = value;
  }
  if (TIFFGetField(tif, TIFFTAG_ORIENTATION, &value) == 1) {
    image.orientation = value;
  }
  image.stripCount = TIFFNumberOfStrips(tif);
  image.dateTime = textTag(tif, TIFFTAG_DATETIME);
  image.documentName = textTag(tif, TIFFTAG_DOCUMENTNAME);
  image.description = textTag(tif, TIFFTAG_IMAGEDESCRIPTION);
  image.software = textTag(tif, TIFFTAG_SOFTWARE);
  image.hostComputer = textTag(tif, TIFFTAG_HOSTCOMPUTER);
  if (image.stripCount > 0) {
    image.firstStripByteCount = TIFFGetStrileByteCount(tif, 0);
    image.stripBytes.resize(image.firstStripByteCount);
    // The raw read does no decoding. A failed read returns a negative count and leaves stripBytes
    // empty, while firstStripByteCount keeps the size from the directory.
    const tmsize_t read = TIFFReadRawStrip(tif, 0, image.stripBytes.data(),
                                           static_cast<tmsize_t>(image.stripBytes.size()));
    image.stripBytes.resize(read < 0 ? 0 : static_cast<size_t>(read));
  }
  TIFFClose(tif);
  return image;
}

std::string tiffinfoOutput(const std::string& path) { return runTool(TIFFINFO_PATH, path); }
std::string tiffdumpOutput(const std::string& path) { return runTool(TIFFDUMP_PATH, path); }
bool haveTiffTools() { return TIFFINFO_PATH[0] != '\0' && TIFFDUMP_PATH[0] != '\0'; }

bool isTiffDateTime(const std::string& text) {
  const std::string shape = "9999:99:99 99:99:99";
  if (text.size() != shape.size()) {
    return false;
  }
  // A '9' in the shape takes any digit and other characters must match exactly, so "0000:99:99
  // 99:99:99" passes too: ranges are not checked.
  for (size_t i = 0; i < shape.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (shape[i] == '9' ? !digit : text[i] != shape[i]) {
      return false;
    }
  }
  return true;
}

bool isSoftwareText(const std::string& text) {
  size_t i = 0;
  // Both lambdas move the shared index i; literal moves it only on a match.
  const auto digits = [&]() {
    const size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      ++i;
    }
    return i > start;
  };
  const auto literal = [&](const std::string& word) {
    if (text.compare(i, word.size(), word) != 0) {
      return false;
    }
    i += word.size();
    return true;
  };
  if (!literal("v") || !digits() || !literal(".") || !digits() || !literal(".g")) {
    return false;
  }
  for (int k = 0; k < 7; ++k, ++i) {
    // Past the end the character is NUL, which fails, so i never exceeds the size when compare
    // uses it below.
    const char c = i < text.size() ? text[i] : '\0';
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return text.compare(i, std::string::npos, " using libTif") == 0;
}

}  // namespace tiffreadback
