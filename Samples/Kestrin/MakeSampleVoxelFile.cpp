// Writes the synthetic polycrystal sample as a voxel data file.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "SyntheticPolycrystal.h"
#include "VoxelFile/VoxelFileWriter.h"

using namespace Velmora;

namespace {

void printUsage() {
  std::cout << "Usage: MakeSampleVoxelFile OUTPUT.h5voxel [--size N] [--grains G] [--seed S] "
               "[--cubic-only] [--wrapper]\n"
               "  Defaults: 64^3 voxels, 300 grains, seed 5, half of the grains hexagonal.\n"
               "  --wrapper: the six outer faces get grain -1 (the volume mesher needs it).\n";
}

// Accepts a whole decimal number from 1 to 4294967295 and leaves value untouched on failure, so an
// option keeps its default until a valid count arrives. Zero is refused for the seed too.
bool parseCount(const char* text, uint32_t& value) {
  char* end = nullptr;
  const unsigned long parsed = std::strtoul(text, &end, 10);
  // end == text means that no digit was found, and a character left at end means trailing text, as
  // in "64x". A leading minus is tested separately because strtoul accepts it and returns the
  // negated value as unsigned.
  if (end == text || *end != '\0' || text[0] == '-' || parsed == 0 || parsed > 0xFFFFFFFFul) {
    return false;
  }
  value = static_cast<uint32_t>(parsed);
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  // The output path must come first; a leading dash there is taken for a misplaced option.
  if (argc < 2 || argv[1][0] == '-') {
    printUsage();
    return 1;
  }
  SyntheticPolycrystalOptions options;
  for (int i = 2; i < argc; ++i) {
    const std::string flag = argv[i];
    // Maps the options that take a count to the field they fill; null means a switch or an unknown
    // word.
    uint32_t* target = flag == "--size"     ? &options.size
                       : flag == "--grains" ? &options.grains
                       : flag == "--seed"   ? &options.seed
                                            : nullptr;
    if (flag == "--cubic-only") {
      options.cubicOnly = true;
    } else if (flag == "--wrapper") {
      options.wrapper = true;
    } else if (target != nullptr && i + 1 < argc && parseCount(argv[i + 1], *target)) {
      // Steps over the value just parsed: with "--size 32" at positions 2 and 3, the loop goes on
      // at 4.
      ++i;
    } else {
      std::cout << "Unknown or incomplete option '" << flag << "'\n";
      printUsage();
      return 1;
    }
  }
  DataContainer::Pointer container = SyntheticPolycrystal::build(options);
  if (!container) {
    std::cout << "Could not build a " << options.size << "^3 volume of " << options.grains
              << " grains (size 1 to 2048)." << std::endl;
    return 1;
  }
  const int32_t status = VoxelFileWriter::writeFile(argv[1], *container);
  if (status < 0) {
    std::cout << "Could not write '" << argv[1] << "' (status " << status << ")." << std::endl;
    return 1;
  }
  std::cout << "Wrote " << argv[1] << ": " << options.size << "^3 voxels, " << options.grains
            << " grains" << std::endl;
  return 0;
}
