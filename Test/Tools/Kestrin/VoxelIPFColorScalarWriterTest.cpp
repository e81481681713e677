/*
 * Checks the colour section writer against a temporary stream: a CapturedStream receives the
 * bytes, and contents reads them back once the writer has returned. makeSmallVolume supplies four
 * voxels whose colours are known, and each row of kInputCases spoils that volume in one way to pin
 * down the error code and message. The largest test colours 12365 voxels one at a time through the
 * orientation functions and expects the section to match. Text and binary output differ in the
 * section line as well as in the data: three decimals a voxel, or four bytes with 255 last.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ArrayFixtures.h"
#include "Orientation/IpfColor.h"
#include "VelmoraLib/DataContainers/DataContainer.h"
#include "VoxelIPFColorScalarWriter.hpp"

namespace Velmora {
namespace {

// Everything written to a temporary stream, read back after the writer has returned.
class CapturedStream {
 public:
  CapturedStream() : m_File(std::tmpfile()) {}
  ~CapturedStream() { std::fclose(m_File); }
  FILE* file() const { return m_File; }
  std::string contents() const {
    // Switching one stream from writing to reading requires a flush or a reposition in between.
    // The rewind also lets a second call return the whole content again.
    std::fflush(m_File);
    std::string bytes;
    std::rewind(m_File);
    char block[4096];
    size_t n = 0;
    while ((n = std::fread(block, 1, sizeof block, m_File)) > 0) {
      bytes.append(block, n);
    }
    return bytes;
  }

 private:
  FILE* m_File;
};

// A 2 x 2 x 1 volume: phase 0 background first, then three cubic voxels at zero rotation.
DataContainer::Pointer makeSmallVolume() {
  DataContainer::Pointer container = DataContainer::make();
  container->setDimensions(2, 2, 1);
  container->addCellData("Phases", makeArray<int32_t>("Phases", {0, 1, 1, 1}));
  container->addCellData("EulerAngles",
                         makeArray<float>("EulerAngles", std::vector<float>(12, 0.0f), 3));
  // The structure list is indexed by phase, so entry 1 makes phase 1 cubic, and entry 0 goes with
  // the background.
  container->addEnsembleData("CrystalStructures",
                             makeArray<uint32_t>("CrystalStructures", {999, 1}));
  return container;
}

// Kind checks follow the inheritance: the derived writer answers to its own name and to its
// base's, and a null name matches neither. A null container is enough for it here because only the
// tags are asked for.
TEST(VtkScalarWriter, ClassTagsAndDefaults) {
  VtkScalarWriter base;
  EXPECT_EQ(base.classTag(), "VtkScalarWriter");
  EXPECT_TRUE(base.isKindOf("VtkScalarWriter"));
  EXPECT_FALSE(base.isKindOf("AbstractFilter"));
  EXPECT_FALSE(base.isKindOf("Observable"));
  EXPECT_TRUE(base.binaryOutput());
  EXPECT_EQ(base.errorCode(), 0);
  EXPECT_EQ(base.writeArraySection(nullptr), -1);

  VoxelIPFColorScalarWriter<DataContainer> writer(nullptr);
  EXPECT_EQ(writer.classTag(), "VoxelIPFColorScalarWriter<T>");
  EXPECT_TRUE(writer.isKindOf("VoxelIPFColorScalarWriter<T>"));
  EXPECT_TRUE(writer.isKindOf("VtkScalarWriter"));
  EXPECT_FALSE(writer.isKindOf("AbstractFilter"));
  EXPECT_FALSE(writer.isKindOf(nullptr));
}

TEST(VoxelIPFColorScalarWriter, TextSectionOfSmallVolume) {
  DataContainer::Pointer container = makeSmallVolume();
  VoxelIPFColorScalarWriter<DataContainer> writer(container.get());
  writer.setBinaryOutput(false);
  CapturedStream stream;
  EXPECT_EQ(writer.writeArraySection(stream.file()), 0);
  EXPECT_EQ(stream.contents(),
            "COLOR_SCALARS IPF_Colors 3\n"
            "0.000000 0.000000 0.000000\n"
            "1.000000 0.000000 0.000000\n"
            "1.000000 0.000000 0.000000\n"
            "1.000000 0.000000 0.000000\n");
  EXPECT_TRUE(writer.pipelineMessages().empty());
}

TEST(VoxelIPFColorScalarWriter, BinarySectionOfSmallVolume) {
  DataContainer::Pointer container = makeSmallVolume();
  VoxelIPFColorScalarWriter<DataContainer> writer(container.get());
  CapturedStream stream;
  EXPECT_EQ(writer.writeArraySection(stream.file()), 0);
  const std::string header = "COLOR_SCALARS IPF_Colors 4\n";
  // Each voxel takes four bytes, the fourth being 255 even for the black background, with no
  // separator or newline after the data: 4 voxels give 16 bytes.
  const unsigned char colours[] = {0, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  EXPECT_EQ(stream.contents(),
            header + std::string(reinterpret_cast<const char*>(colours), sizeof colours));
}

// Phases without a crystal-structure entry, unknown structures and the background are black,
// and none repeats the colour of the voxel before it.
TEST(VoxelIPFColorScalarWriter, UncolourableVoxelsAreBlack) {
  DataContainer::Pointer container = DataContainer::make();
  container->setDimensions(7, 1, 1);
  // Against the four structures below, phase 5 is past the end, 2 finds the unknown 7, -3 is
  // negative, and 3 finds 0, hexagonal. Coloured voxels stand between the black ones, so a colour
  // carried over would show.
  container->addCellData("Phases", makeArray<int32_t>("Phases", {1, 5, 1, 2, 1, -3, 3}));
  std::vector<float> euler(21, 0.0f);
  // 3 * 6 + 1 = 19 is the second angle of voxel 6. Without this tilt its hexagonal c axis would
  // give black, the same as an uncoloured voxel.
  euler[3 * 6 + 1] = static_cast<float>(M_PI / 2.0);  // the hexagonal voxel: (38, 38, 255)
  container->addCellData("EulerAngles", makeArray<float>("EulerAngles", euler, 3));
  container->addEnsembleData("CrystalStructures",
                             makeArray<uint32_t>("CrystalStructures", {999, 1, 7, 0}));
  VoxelIPFColorScalarWriter<DataContainer> writer(container.get());
  writer.setBinaryOutput(false);
  CapturedStream stream;
  EXPECT_EQ(writer.writeArraySection(stream.file()), 0);
  const std::string red = "1.000000 0.000000 0.000000\n";
  const std::string black = "0.000000 0.000000 0.000000\n";
  EXPECT_EQ(stream.contents(), "COLOR_SCALARS IPF_Colors 3\n" + red + black + red + black + red +
                                   black + "0.149020 0.149020 1.000000\n");
}

struct InputCase {
  const char* name;
  void (*spoil)(DataContainer&);
  int32_t code;
  const char* text;
};

// -10 stands for an absent array, -20 for a wrong element count and -30 for a wrong element type.
// The texts begin with a colon because the writer's class tag travels separately as the message's
// origin. In the last row the array keeps its two entries while the expected count rises to three.
const InputCase kInputCases[] = {
    {"no phases", [](DataContainer& c) { c.clearCellData(); }, -10,
     ": Array Phases from the DataContainer class was not in the DataContainer"},
    {"short phases",
     [](DataContainer& c) {
       c.addCellData("Phases", makeArray<int32_t>("Phases", {0, 1, 1}));
     },
     -20,
     ": Array Phases from the DataContainer class did not have the correct number of elements."},
    {"float phases",
     [](DataContainer& c) {
       c.addCellData("Phases", makeArray<float>("Phases", {0.0f, 1.0f, 1.0f, 1.0f}));
     },
     -30, ": Array Phases from the DataContainer class could not be cast to type int32_t"},
    {"one angle per voxel",
     [](DataContainer& c) {
       // One angle for each voxel gives 4 elements where 4 * 3 = 12 are needed.
       c.addCellData("EulerAngles", makeArray<float>("EulerAngles", {0.0f, 0.0f, 0.0f, 0.0f}));
     },
     -20,
     ": Array EulerAngles from the DataContainer class did not have the correct number of "
     "elements."},
    {"double angles",
     [](DataContainer& c) {
       c.addCellData("EulerAngles",
                     makeArray<double>("EulerAngles", std::vector<double>(12, 0.0), 3));
     },
     -30, ": Array EulerAngles from the DataContainer class could not be cast to type float"},
    {"no structures", [](DataContainer& c) { c.clearEnsembleData(); }, -10,
     ": Array CrystalStructures from the DataContainer class was not in the DataContainer"},
    {"signed structures",
     [](DataContainer& c) {
       c.addEnsembleData("CrystalStructures", makeArray<int32_t>("CrystalStructures", {999, 1}));
     },
     -30,
     ": Array CrystalStructures from the DataContainer class could not be cast to type unsigned "
     "int"},
    {"structures shorter than the ensemble count", [](DataContainer& c) { c.setEnsembleCount(3); },
     -20,
     ": Array CrystalStructures from the DataContainer class did not have the correct number of "
     "elements."},
};

// The inputs are checked before the first byte is written: a failure leaves the stream empty,
// without even the section line, in both formats. The code comes back three ways, as the result,
// as errorCode and in the single message.
TEST(VoxelIPFColorScalarWriter, UnusableInputsLeaveTheSectionOut) {
  for (const InputCase& c : kInputCases) {
    for (bool binary : {false, true}) {
      DataContainer::Pointer container = makeSmallVolume();
      c.spoil(*container);
      VoxelIPFColorScalarWriter<DataContainer> writer(container.get());
      writer.setBinaryOutput(binary);
      CapturedStream stream;
      EXPECT_EQ(writer.writeArraySection(stream.file()), c.code) << c.name;
      EXPECT_EQ(writer.errorCode(), c.code) << c.name;
      EXPECT_EQ(stream.contents(), "") << c.name;
      ASSERT_EQ(writer.pipelineMessages().size(), 1u) << c.name;
      const PipelineMessage& message = writer.pipelineMessages()[0];
      EXPECT_EQ(message.origin(), "VoxelIPFColorScalarWriter<T>") << c.name;
      EXPECT_EQ(message.text(), c.text) << c.name;
      EXPECT_EQ(message.code(), c.code) << c.name;
    }
  }
}

// The section must be what colouring every voxel on its own gives, whatever the writer keeps
// between voxels: inputs that differ only in a bit (NaN payloads, the sign of zero, the last
// place), the same angles under other phases, phases out of range and unknown structures, and
// more distinct inputs than any table of recent colours holds.
TEST(VoxelIPFColorScalarWriter, SectionEqualsColouringEveryVoxelAlone) {
  // Phases 1 and 5 are both cubic and must agree for equal angles, 2 is hexagonal, 3 and 4 are
  // unknown. The phase pool adds 6, the first index past the end, as well as the background,
  // negative values and the limits of int32_t.
  const std::vector<uint32_t> structures = {999, 1, 0, 7, 0xFFFFFFFFu, 1};
  const int32_t phasePool[] = {1,
                               2,
                               5,
                               0,
                               -1,
                               3,
                               4,
                               6,
                               7,
                               std::numeric_limits<int32_t>::max(),
                               std::numeric_limits<int32_t>::min()};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float half = static_cast<float>(M_PI / 2.0);
  // A NaN with its lowest bit set, so its bits differ from the usual quiet_NaN() although neither
  // compares equal to anything. memcpy carries the bits over unchanged.
  uint32_t payloadBits = 0x7FC00001u;
  float otherNan = 0.0f;
  std::memcpy(&otherNan, &payloadBits, 4);
  const std::vector<std::vector<float>> anglePool = {
      {0.0f, 0.0f, 0.0f},
      {-0.0f, 0.0f, 0.0f},
      {0.0f, -0.0f, -0.0f},
      {0.0f, half, 0.0f},
      {-0.0f, half, -0.0f},
      {nan, 0.0f, 0.0f},
      {otherNan, 0.0f, 0.0f},
      {-nan, half, 0.0f},
      {0.3f, nan, 1.0f},
      {inf, 0.5f, 0.5f},
      {0.3f, 1.1f, 2.0f},
      {0.3f, 1.1f, std::nextafter(2.0f, 3.0f)},
      {0.3f, std::nextafter(1.1f, 0.0f), 2.0f},
  };

  // The fixed seed makes the generator give the same numbers on each run, so a failing voxel can
  // be found again.
  std::mt19937 random(3);
  std::uniform_real_distribution<float> angle(-7.0f, 7.0f);
  const size_t voxels = 3 * 4096 + 77;
  std::vector<int32_t> phases(voxels);
  std::vector<float> euler(3 * voxels);
  for (size_t i = 0; i < voxels; ++i) {
    phases[i] = phasePool[random() % (sizeof phasePool / sizeof phasePool[0])];
    // About a third of the voxels get new random angles. The rest, roughly 8200 of 12365, share 13
    // angle sets and 11 phases, so each of the 143 pairs comes up nearly 60 times.
    const bool fresh = random() % 3 == 0;
    const std::vector<float>& pooled = anglePool[random() % anglePool.size()];
    for (int k = 0; k < 3; ++k) {
      euler[3 * i + k] = fresh ? angle(random) : pooled[k];
    }
  }

  std::string expectedText = "COLOR_SCALARS IPF_Colors 3\n";
  std::string expectedBinary = "COLOR_SCALARS IPF_Colors 4\n";
  for (size_t i = 0; i < voxels; ++i) {
    // Starts black and stays so when neither colour function is called. The test for phase >= 1
    // comes first, so a negative phase never reaches the cast or the index.
    uint8_t rgb[3] = {0, 0, 0};
    uint8_t direction[3];
    const float* e = &euler[3 * i];
    if (phases[i] >= 1 && static_cast<size_t>(phases[i]) < structures.size()) {
      if (structures[phases[i]] == 1) {
        cubicIpfRgb(e[0], e[1], e[2], 0.0f, 0.0f, 1.0f, rgb, direction, 0);
      } else if (structures[phases[i]] == 0) {
        hexagonalIpfRgb(e[0], e[1], e[2], 0.0f, 0.0f, 1.0f, rgb);
      }
    }
    char line[64];
    std::snprintf(line, sizeof line, "%f %f %f\n", rgb[0] / 255.0f, rgb[1] / 255.0f,
                  rgb[2] / 255.0f);
    expectedText += line;
    expectedBinary.append(reinterpret_cast<const char*>(rgb), 3).push_back('\xff');
  }

  for (bool binary : {false, true}) {
    DataContainer::Pointer container = DataContainer::make();
    container->setDimensions(static_cast<uint32_t>(voxels), 1, 1);
    container->addCellData("Phases", makeArray<int32_t>("Phases", phases));
    container->addCellData("EulerAngles", makeArray<float>("EulerAngles", euler, 3));
    container->addEnsembleData("CrystalStructures",
                               makeArray<uint32_t>("CrystalStructures", structures));
    VoxelIPFColorScalarWriter<DataContainer> writer(container.get());
    writer.setBinaryOutput(binary);
    CapturedStream stream;
    ASSERT_EQ(writer.writeArraySection(stream.file()), 0);
    const std::string contents = stream.contents();
    const std::string& expected = binary ? expectedBinary : expectedText;
    // Equal sizes are needed before the walk below, which reads both strings at the same offsets.
    ASSERT_EQ(contents.size(), expected.size()) << (binary ? "binary" : "text");
    // Name the first voxel that differs rather than dumping megabytes.
    const size_t header = std::strlen("COLOR_SCALARS IPF_Colors 3\n");
    for (size_t i = 0, at = header; at < contents.size(); ++i) {
      // A text voxel runs up to and including its newline, which is why 1 is added: three values
      // of 8 characters, two spaces and the newline make 27.
      const size_t length = binary ? 4 : contents.find('\n', at) + 1 - at;
      ASSERT_EQ(contents.compare(at, length, expected, at, length), 0)
          << (binary ? "binary" : "text") << " voxel " << i << " phase " << phases[i];
      at += length;
    }
  }
}

// With no dimensions set there are no voxels, and empty arrays then have the right element count,
// so this is a success without data and not an input error. makeArray gets 0 tuples from 0 / 3.
TEST(VoxelIPFColorScalarWriter, EmptyVolumeWritesOnlyTheSectionLine) {
  DataContainer::Pointer container = DataContainer::make();
  container->addCellData("Phases", makeArray<int32_t>("Phases", {}));
  container->addCellData("EulerAngles", makeArray<float>("EulerAngles", {}, 3));
  container->addEnsembleData("CrystalStructures", makeArray<uint32_t>("CrystalStructures", {}));
  VoxelIPFColorScalarWriter<DataContainer> writer(container.get());
  writer.setBinaryOutput(false);
  CapturedStream stream;
  EXPECT_EQ(writer.writeArraySection(stream.file()), 0);
  EXPECT_EQ(stream.contents(), "COLOR_SCALARS IPF_Colors 3\n");
}

}  // namespace
}  // namespace Velmora
