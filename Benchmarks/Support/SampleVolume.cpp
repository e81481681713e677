/*
 * Supplies the mesher benchmarks with their input: default options, a parser that can change them,
 * and a generated volume that is written to a voxel file and can be read back. Failures come back
 * as null pointers, so callers test the result before use.
 */
#include "SampleVolume.h"

#include <iostream>

#include "VelmoraLib/HDF5/DataContainerReader.h"
#include "VoxelFile/VoxelFileWriter.h"

Velmora::SyntheticPolycrystalOptions wrappedVolume() {
  Velmora::SyntheticPolycrystalOptions options;
  options.size = 200;
  options.grains = 300;
  options.wrapper = true;
  options.spacing = 1.0f;
  return options;
}

// The parser's setters hold references to options and repeat, so both must outlive the returned
// object.
BenchmarkOptions volumeOptions(Velmora::SyntheticPolycrystalOptions& options, int& repeat) {
  BenchmarkOptions parser;
  parser.number("--size", options.size)
      .number("--grains", options.grains)
      .number("--repeat", repeat);
  return parser;
}

Velmora::DataContainer::Pointer writeSampleVolume(
    const Velmora::SyntheticPolycrystalOptions& options, const std::string& voxelPath) {
  Velmora::DataContainer::Pointer container = Velmora::SyntheticPolycrystal::build(options);
  // The null test comes first because writeFile is handed the dereferenced container.
  if (!container || Velmora::VoxelFileWriter::writeFile(voxelPath, *container) < 0) {
    std::cout << "Could not generate " << voxelPath << "\n";
    return Velmora::DataContainer::Pointer();
  }
  return container;
}

Velmora::DataContainer::Pointer readVoxelFile(const std::string& voxelPath) {
  Velmora::DataContainer::Pointer container = Velmora::DataContainer::make();
  Velmora::DataContainerReader::Pointer reader = Velmora::DataContainerReader::make();
  reader->setInputFile(voxelPath);
  // The reader gets a raw pointer; the local container keeps the object alive until execute has
  // returned.
  reader->setDataContainer(container.get());
  reader->execute();
  return reader->errorCondition() < 0 ? Velmora::DataContainer::Pointer() : container;
}
