#include <gtest/gtest.h>

#include <boost/pointer_cast.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "FileCases.h"
#include "H5Scratch.h"
#include "RecordingObserver.h"
#include "RecordingParameterWriter.h"
#include "TestSupport.h"
#include "VelmoraLib/DataArrays/DataArray.hpp"
#include "VelmoraLib/DataArrays/NeighborList.hpp"
#include "VelmoraLib/DataContainers/DataContainer.h"
#include "VelmoraLib/HDF5/DataContainerReader.h"
#include "VelmoraLib/Statistics/MatrixStatsData.h"
#include "VelmoraLib/Statistics/PrimaryStatsData.h"
#include "VelmoraLib/Statistics/StatsDataArray.h"
#include "VoxelFile/VoxelFileWriter.h"

using namespace Velmora;

namespace {

// Takes the directory part of this source's path as the compiler was given it. If that path is
// relative, the tests find their fixtures only when run from the directory it is relative to.
const std::string kFixtures =
    std::string(__FILE__).substr(0, std::string(__FILE__).rfind('/')) + "/data/";

// Element i holds start + i, counted over all components and not per tuple: 24 tuples of 3
// starting at 0.5 end with 71.5 at element 71. With T = bool and start = true the sum is 1 or 2,
// so every element is true.
template <typename T>
typename DataArray<T>::Pointer ramp(size_t tuples, int32_t components, const std::string& name,
                                    T start) {
  typename DataArray<T>::Pointer array = DataArray<T>::make(tuples, components, name);
  for (size_t i = 0; i < array->elementCount(); ++i) {
    *array->elementPointer(i) = static_cast<T>(start + static_cast<T>(i));
  }
  return array;
}

// A 4 x 3 x 2 volume with the arrays a voxel file usually holds.
DataContainer::Pointer sampleContainer() {
  // The 24 tuples of the cell arrays are 4 * 3 * 2, one per voxel. Several tests below repeat
  // these numbers, so a change here must be carried over to them.
  DataContainer::Pointer container = DataContainer::make();
  container->setDimensions(4, 3, 2);
  container->setResolution(0.5f, 0.25f, 2.0f);
  container->setOrigin(1.0f, -2.0f, 3.5f);
  container->addCellData("GrainIds", ramp<int32_t>(24, 1, "GrainIds", 1));
  container->addCellData("Phases", ramp<int32_t>(24, 1, "Phases", 0));
  container->addCellData("EulerAngles", ramp<float>(24, 3, "EulerAngles", 0.5f));
  container->addFieldData("Active", ramp<bool>(5, 1, "Active", true));
  container->addEnsembleData("CrystalStructures", ramp<uint32_t>(2, 1, "CrystalStructures", 0));
  StatsDataArray::Pointer statistics = StatsDataArray::make();
  MatrixStatsData::Pointer matrix = MatrixStatsData::make();
  matrix->setPhaseFraction(0.75f);
  // The statistics sit at index 1, not 0. That index becomes the child name in the file, which the
  // h5ls test looks for as "Statistics/1".
  statistics->putStatsData(1, matrix);
  container->addEnsembleData("Statistics", statistics);
  return container;
}

// GoogleTest builds a new fixture object for each test, so every test starts with its own
// container and an observer without earlier messages.
class ReaderTest : public ::testing::Test {
 protected:
  // Uses EXPECT and not ASSERT because the fatal macros return without a value and so do not
  // compile in a function that returns a string. A failed write is reported, and the test carries
  // on with the path.
  std::string writeSample() {
    const std::string path = m_Directory.file("sample.h5voxel");
    EXPECT_EQ(0, VoxelFileWriter::writeFile(path, *sampleContainer()));
    return path;
  }
  // The reader gets raw pointers to the fixture's container and observer, so both must outlive its
  // use. Two readers made in one test share them: messages and arrays from the first are still
  // there when the second runs.
  DataContainerReader::Pointer readerFor(const std::string& path) {
    DataContainerReader::Pointer reader = DataContainerReader::make();
    reader->setInputFile(path);
    reader->setDataContainer(m_Container.get());
    reader->attachObserver(&m_Observer);
    return reader;
  }
  // Collects the texts in order, so that one comparison against a vector checks their number,
  // order and wording together.
  std::vector<std::string> messageTexts(const AbstractFilter& filter) {
    std::vector<std::string> texts;
    for (const PipelineMessage& m : filter.pipelineMessages()) {
      texts.push_back(m.text());
    }
    return texts;
  }

  testsupport::TemporaryDirectory m_Directory;
  DataContainer::Pointer m_Container = DataContainer::make();
  testsupport::RecordingObserver m_Observer;
};

TEST_F(ReaderTest, ExecuteReadsTheWholeFile) {
  DataContainerReader::Pointer reader = readerFor(writeSample());
  reader->execute();
  EXPECT_EQ(0, reader->errorCondition());
  // The "Complete" message goes to the observer but is not kept in the reader's own list. After a
  // good run that list is empty, so it can be checked for errors alone.
  EXPECT_TRUE(reader->pipelineMessages().empty());
  ASSERT_EQ(1u, m_Observer.messages().size());
  EXPECT_EQ("Complete", m_Observer.messages()[0].text());
  EXPECT_EQ(2, m_Observer.messages()[0].kind());

  EXPECT_EQ((std::array<uint32_t, 3>{4, 3, 2}), m_Container->dimensions());
  EXPECT_EQ((std::array<float, 3>{0.5f, 0.25f, 2.0f}), m_Container->resolution());
  EXPECT_EQ((std::array<float, 3>{1.0f, -2.0f, 3.5f}), m_Container->origin());
  // The names come back sorted, not in the order sampleContainer added them (GrainIds, Phases,
  // EulerAngles).
  EXPECT_EQ((std::vector<std::string>{"EulerAngles", "GrainIds", "Phases"}),
            m_Container->cellArrayNames());
  auto euler =
      boost::dynamic_pointer_cast<DataArray<float>>(m_Container->getCellData("EulerAngles"));
  ASSERT_TRUE(euler);
  EXPECT_EQ(24u, euler->tupleCount());
  EXPECT_EQ(3, euler->componentCount());
  // Element 71 is the last of 24 * 3 = 72, and ramp gave it 0.5 + 71. A read that stopped early or
  // mixed up the shape would show here.
  EXPECT_EQ(71.5f, euler->valueAt(71));
  EXPECT_NE(nullptr, m_Container->getCellDataChecked<int32_t>("GrainIds", 24, reader.get()));
  EXPECT_TRUE(boost::dynamic_pointer_cast<DataArray<bool>>(m_Container->getFieldData("Active")));
  auto statistics =
      boost::dynamic_pointer_cast<StatsDataArray>(m_Container->getEnsembleData("Statistics"));
  ASSERT_TRUE(statistics);
  // The concrete statistics class has to survive the round trip, since the phase fraction can be
  // reached only after the cast succeeds.
  auto matrix = boost::dynamic_pointer_cast<MatrixStatsData>(statistics->statsData(1));
  ASSERT_TRUE(matrix);
  EXPECT_EQ(0.75f, matrix->phaseFraction());
  EXPECT_TRUE(boost::dynamic_pointer_cast<DataArray<uint32_t>>(
      m_Container->getEnsembleData("CrystalStructures")));
}

TEST_F(ReaderTest, PreflightOnlyShapesTheArrays) {
  // Sizes that differ from the file's 4, 3, 2, so the check below can tell dimensions left alone
  // from dimensions read.
  m_Container->setDimensions(7, 7, 7);
  DataContainerReader::Pointer reader = readerFor(writeSample());
  reader->Preflight();
  EXPECT_EQ(0, reader->errorCondition());
  // Preflight sends no "Complete" message, unlike execute.
  EXPECT_TRUE(m_Observer.messages().empty());
  EXPECT_EQ((std::array<uint32_t, 3>{7, 7, 7}), m_Container->dimensions());
  IDataArray::Pointer euler = m_Container->getCellData("EulerAngles");
  ASSERT_TRUE(euler);
  // A preflight array has one tuple whatever the file holds, but its real component count. Code
  // that runs after a preflight can rely on name, type and components, not on the tuple count.
  EXPECT_EQ(1u, euler->tupleCount());
  EXPECT_EQ(3, euler->componentCount());
  EXPECT_EQ(1u, m_Container->getCellData("GrainIds")->tupleCount());
  EXPECT_TRUE(m_Container->getEnsembleData("Statistics"));
}

// A read flag that is off leaves its map as it was: nothing is loaded into it and nothing is
// removed. "Kept" therefore survives and "Active" does not appear, while the cell arrays are still
// read.
TEST_F(ReaderTest, ReadFlagsKeepTheOtherMaps) {
  const std::string path = writeSample();
  m_Container->addFieldData("Kept", ramp<int32_t>(2, 1, "Kept", 0));
  DataContainerReader::Pointer reader = readerFor(path);
  reader->setReadFieldData(false);
  reader->execute();
  EXPECT_EQ(0, reader->errorCondition());
  EXPECT_TRUE(m_Container->getFieldData("Kept"));
  EXPECT_FALSE(m_Container->getFieldData("Active"));
  EXPECT_TRUE(m_Container->getCellData("GrainIds"));
}

// Three readers, each short of something different: no usable path, a path to no file, and no
// container. The first two are made by readerFor and so share the observer.
TEST_F(ReaderTest, InputChecks) {
  DataContainerReader::Pointer reader = readerFor("");
  reader->Preflight();
  EXPECT_EQ(-1, reader->errorCondition());
  ASSERT_EQ(1u, reader->pipelineMessages().size());
  EXPECT_EQ("The input file must be set before executing this filter.",
            reader->pipelineMessages()[0].text());
  // The message code is not the error condition: here the code is 1 while the condition is -1.
  // Below, a failed open gives code 0 with condition -1.
  EXPECT_EQ(1, reader->pipelineMessages()[0].code());
  EXPECT_EQ("Read Velmora Data File", reader->pipelineMessages()[0].origin());

  DataContainerReader::Pointer missing = readerFor(m_Directory.file("absent.h5voxel"));
  missing->Preflight();
  EXPECT_EQ(-1, missing->errorCondition());
  ASSERT_EQ(1u, missing->pipelineMessages().size());
  EXPECT_EQ("The input file does not exist.", missing->pipelineMessages()[0].text());
  EXPECT_EQ(5, missing->pipelineMessages()[0].kind());

  // Runs execute on the reader whose preflight already failed. The checks use back() because they
  // are about the newest message, whatever the list held before.
  missing->execute();
  EXPECT_EQ(-1, missing->errorCondition());
  EXPECT_EQ(": Error opening input file '" + m_Directory.file("absent.h5voxel") + "'",
            missing->pipelineMessages().back().text());
  EXPECT_EQ(0, missing->pipelineMessages().back().code());
  // "Complete" is sent even though the file could not be opened. An observer cannot take it as a
  // sign of success; the error condition has to be asked.
  EXPECT_EQ("Complete", m_Observer.messages().back().text());

  // Made without readerFor so that no container is set. The path leads to a good file, which
  // leaves the absent container as the one cause of failure.
  DataContainerReader::Pointer noContainer = DataContainerReader::make();
  noContainer->setInputFile(writeSample());
  noContainer->execute();
  EXPECT_EQ(-1, noContainer->errorCondition());
  EXPECT_EQ((std::vector<std::string>{" DataContainer was NULL"}), messageTexts(*noContainer));
  // Preflight refuses the absent container too, and the condition stays at -1.
  noContainer->Preflight();
  EXPECT_EQ(-1, noContainer->errorCondition());
}

TEST_F(ReaderTest, ParametersAndTags) {
  DataContainerReader::Pointer reader = DataContainerReader::make();
  EXPECT_EQ("IO", reader->filterGroup());
  EXPECT_TRUE(reader->isKindOf("Observable"));
  EXPECT_TRUE(reader->isKindOf("AbstractFilter"));
  // The positions matter as much as the number: the file path comes first and the ensemble flag
  // last, and the written keys below follow the same order.
  ASSERT_EQ(4u, reader->filterParameters().size());
  EXPECT_EQ("InputFile", reader->filterParameters()[0]->propertyKey());
  EXPECT_EQ(3, reader->filterParameters()[0]->widgetKind());
  EXPECT_EQ("bool", reader->filterParameters()[3]->valueKind());
  reader->setInputFile("a.h5voxel");
  reader->setReadEnsembleData(false);
  testsupport::RecordingParameterWriter writer;
  reader->writeFilterParameters(&writer);
  EXPECT_EQ(
      (std::vector<std::string>{"InputFile", "ReadCellData", "ReadFieldData", "ReadEnsembleData"}),
      writer.keys());
  EXPECT_EQ("a.h5voxel", writer.find("InputFile")->textValue);
  // The flag is recorded as an integer, so false arrives as 0. The two flags that were not set
  // here are still written, as the key list above shows.
  EXPECT_EQ(0, writer.find("ReadEnsembleData")->integerValue);
}

// What an outside reader sees in a file that the writer made.
TEST_F(ReaderTest, AnIndependentToolReadsTheWrittenFile) {
  if (!testsupport::fileExists("/usr/bin/h5dump")) {
    GTEST_SKIP() << "h5dump is not installed";
  }
  const std::string path = writeSample();
  const testsupport::ProgramResult dump = testsupport::runProgram(
      "/usr/bin/h5dump", {"-d", "/DataContainer/CELL_DATA/EulerAngles", path});
  ASSERT_EQ(0, dump.exitStatus) << dump.output;
  // The strings below are matched against h5dump's exact layout. They pin the file format itself:
  // little-endian 32-bit floats, with tuples as the first dimension and components as the second.
  EXPECT_NE(std::string::npos, dump.output.find("DATATYPE  H5T_IEEE_F32LE"));
  EXPECT_NE(std::string::npos, dump.output.find("DATASPACE  SIMPLE { ( 24, 3 ) / ( 24, 3 ) }"));
  EXPECT_NE(std::string::npos, dump.output.find("ATTRIBUTE \"NumComponents\""));
  EXPECT_NE(std::string::npos, dump.output.find("\"DataArray<float>\""));
  // The first row holds one whole tuple, 0.5, 1.5, 2.5, which shows that components vary fastest
  // in the file.
  EXPECT_NE(std::string::npos, dump.output.find("(0,0): 0.5, 1.5, 2.5,"));

  const testsupport::ProgramResult geometry =
      testsupport::runProgram("/usr/bin/h5dump", {"-d", "/DataContainer/DIMENSIONS", path});
  // The dimensions are stored as signed 64-bit values although the container keeps them as
  // uint32_t, so the reader has to narrow them.
  EXPECT_NE(std::string::npos, geometry.output.find("H5T_STD_I64LE"));
  EXPECT_NE(std::string::npos, geometry.output.find("(0): 4, 3, 2"));

  const testsupport::ProgramResult listing = testsupport::runProgram("/usr/bin/h5ls", {"-r", path});
  // In the file "Statistics" is a group with a child named after the index, not a plain dataset.
  EXPECT_NE(std::string::npos, listing.output.find("/DataContainer/ENSEMBLE_DATA/Statistics/1"));
  EXPECT_NE(std::string::npos, listing.output.find("/DataContainer/FIELD_DATA/Active"));
}

// A file made with the HDF5 C library alone (data/make_fixtures.c), not by our writers.
TEST_F(ReaderTest, ReadsAFileOfAnIndependentWriter) {
  DataContainerReader::Pointer reader = readerFor(kFixtures + "independent.h5voxel");
  reader->execute();
  EXPECT_EQ(0, reader->errorCondition());
  EXPECT_EQ((std::array<uint32_t, 3>{3, 2, 1}), m_Container->dimensions());
  EXPECT_EQ((std::array<float, 3>{0.5f, 0.5f, 1.0f}), m_Container->resolution());
  EXPECT_EQ((std::array<float, 3>{10, 20, 30}), m_Container->origin());

  // Six tuples are expected because the volume is 3 * 2 * 1. The -1 at the end shows that the ids
  // are read as signed values.
  const int32_t* ids = m_Container->getCellDataChecked<int32_t>("GrainIds", 6, reader.get());
  ASSERT_NE(nullptr, ids);
  EXPECT_EQ((std::vector<int32_t>{1, 1, 2, 2, 3, -1}), std::vector<int32_t>(ids, ids + 6));
  auto euler =
      boost::dynamic_pointer_cast<DataArray<double>>(m_Container->getCellData("EulerAngles"));
  // The cast asks for double here, while the sample file above gives float under the same name.
  // The stored type picks the array class; the name has no say.
  ASSERT_TRUE(euler);
  EXPECT_EQ(3, euler->componentCount());
  // Element 17 is component 2 of tuple 5, the last one of six tuples with three components.
  EXPECT_EQ(4.25, euler->valueAt(17));
  auto surface =
      boost::dynamic_pointer_cast<DataArray<bool>>(m_Container->getCellData("SurfaceVoxels"));
  ASSERT_TRUE(surface);
  EXPECT_TRUE(surface->valueAt(3));

  auto neighbours = boost::dynamic_pointer_cast<NeighborList<uint16_t>>(
      m_Container->getFieldData("NeighborList"));
  ASSERT_TRUE(neighbours);
  // Tuple 0 has an empty list, so the lists after it come out right only if a length of zero takes
  // no values from the flat dataset.
  ASSERT_EQ(4u, neighbours->tupleCount());
  EXPECT_TRUE(neighbours->listAt(0)->empty());
  EXPECT_EQ((std::vector<uint16_t>{2, 3}), *neighbours->listAt(1));
  EXPECT_EQ((std::vector<uint16_t>{1}), *neighbours->listAt(3));
  // The lengths that go with the neighbour lists also show up as an ordinary array of their own.
  EXPECT_TRUE(
      boost::dynamic_pointer_cast<DataArray<int32_t>>(m_Container->getFieldData("NumNeighbors")));

  auto statistics =
      boost::dynamic_pointer_cast<StatsDataArray>(m_Container->getEnsembleData("Statistics"));
  ASSERT_TRUE(statistics);
  // The statistics class follows the file: this one yields PrimaryStatsData where the sample file
  // yields MatrixStatsData.
  auto primary = boost::dynamic_pointer_cast<PrimaryStatsData>(statistics->statsData(1));
  ASSERT_TRUE(primary);
  EXPECT_EQ(2.0f, primary->boundaryArea());
  EXPECT_EQ((GrainPhaseStats::DiameterInfo{0.5f, 2.0f, 1.0f}), primary->grainDiameterInfo());
  ASSERT_EQ(2u, primary->grainSizeDistribution().size());
  EXPECT_EQ(0.125f, primary->grainSizeDistribution()[1]->valueAt(0));
  EXPECT_EQ(3u, primary->binNumbers()->elementCount());
  EXPECT_EQ(3, primary->bOverAKind());
}

// A file of the HDF5 C library alone with the children the reader passes over: no
// "FIELD_DATA" group, a "vector" child, an ensemble child without "ObjectType", and dimensions
// beyond 32 bits.
TEST_F(ReaderTest, SkipsWhatIsNotAnArrayAndTruncatesTheDimensions) {
  const std::string path = m_Directory.file("sparse.h5voxel");
  {
    // Every handle is closed before the reader opens the path. Otherwise the file would still be
    // open for writing, and its contents might not all be on disk.
    const hid_t file = H5Fcreate(path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
    const hid_t container =
        H5Gcreate2(file, "DataContainer", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    // Cut to 32 bits, 2^32 + 3 becomes 3. The volume then reads as 3 x 2 x 1, which fits the six
    // ids below.
    const int64_t dims[3] = {(int64_t(1) << 32) + 3, 2, 1};
    const float spacing[3] = {1.0f, 1.0f, 1.0f};
    h5scratch::writeRaw(container, "DIMENSIONS", H5T_STD_I64LE, H5T_NATIVE_INT64, {3}, dims);
    h5scratch::writeRaw(container, "SPACING", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, {3}, spacing);
    h5scratch::writeRaw(container, "ORIGIN", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, {3}, spacing);
    const int32_t ids[6] = {1, 2, 3, 4, 5, 6};
    const hid_t cells = H5Gcreate2(container, "CELL_DATA", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    // Both datasets get the same values and component count, so the "ObjectType" written
    // afterwards is the one thing that can make the reader keep "GrainIds" and drop "Notes".
    for (const char* name : {"GrainIds", "Notes"}) {
      h5scratch::writeRaw(cells, name, H5T_STD_I32LE, H5T_NATIVE_INT32, {6}, ids);
      h5scratch::writeIntAttribute(cells, name, "NumComponents", 1);
    }
    h5scratch::writeTextAttribute(cells, "GrainIds", "ObjectType", "DataArray<int32_t>");
    h5scratch::writeTextAttribute(cells, "Notes", "ObjectType", "vector");
    const hid_t ensemble =
        H5Gcreate2(container, "ENSEMBLE_DATA", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    h5scratch::writeRaw(ensemble, "Loose", H5T_STD_I32LE, H5T_NATIVE_INT32, {2}, ids);
    H5Gclose(ensemble);
    H5Gclose(cells);
    H5Gclose(container);
    H5Fclose(file);
  }
  // Present before the read, to show that a map whose flag is on is emptied even when the file has
  // no group for it. Compare ReadFlagsKeepTheOtherMaps, where the flag is off.
  m_Container->addFieldData("Old", ramp<int32_t>(2, 1, "Old", 0));
  DataContainerReader::Pointer reader = readerFor(path);
  testing::internal::CaptureStdout();
  reader->execute();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(0, reader->errorCondition());
  EXPECT_TRUE(reader->pipelineMessages().empty());
  // The absent group is noted on standard output and nowhere else. The condition stays 0 and the
  // message list stays empty, so a caller sees a normal read.
  EXPECT_NE(std::string::npos, out.find("Error getting number of objects for group: ")) << out;
  EXPECT_EQ((std::array<uint32_t, 3>{3, 2, 1}), m_Container->dimensions());
  EXPECT_EQ((std::vector<std::string>{"GrainIds"}), m_Container->cellArrayNames());
  EXPECT_TRUE(m_Container->fieldArrayNames().empty());
  EXPECT_TRUE(m_Container->ensembleArrayNames().empty());
}

// A path that is no regular file is refused by what it is, in Preflight and in execute, before
// HDF5 opens it: a FIFO would block the open for ever (the child's time limit shows it does
// not), a directory or a device would fail without a reason.
namespace {

using testsupport::NotAFile;

struct NotAFileCase {
  const char* name;
  const char* device;  // a device given as the input, or null for `kind` made for it
  NotAFile kind;
};

void PrintTo(const NotAFileCase& c, std::ostream* out) { *out << c.name; }

}  // namespace

class ReaderNotAFile : public ReaderTest, public ::testing::WithParamInterface<NotAFileCase> {};

TEST_P(ReaderNotAFile, IsRefusedByWhatItIs) {
  const NotAFileCase& c = GetParam();
  const std::string path = c.device != nullptr ? c.device : m_Directory.file("input.h5voxel");
  if (c.device == nullptr) {
    ASSERT_TRUE(testsupport::makeNotAFile(c.kind, path));
  }
  const std::string what =
      c.device != nullptr ? "a character device" : testsupport::notAFileText(c.kind);
  const std::string text = "The input file '" + path + "' is " + what + ", not a regular file.";
  // Each run, in a child of its own, answers a bit per check that went wrong; 0 when all held.
  const auto check = [&](bool preflight) {
    DataContainerReader::Pointer reader = readerFor(path);
    testing::internal::CaptureStdout();
    if (preflight) {
      reader->Preflight();
    } else {
      reader->execute();
    }
    const std::string printed = testing::internal::GetCapturedStdout();
    int wrong = 0;
    wrong |= reader->errorCondition() == (preflight ? -150 : -1) ? 0 : 1;
    wrong |= reader->pipelineMessages().size() == 1 ? 0 : 2;
    if (!reader->pipelineMessages().empty()) {
      const PipelineMessage& message = reader->pipelineMessages()[0];
      wrong |= message.text() == text ? 0 : 4;
      wrong |= message.kind() == PipelineMessage::InputError && message.code() == -1 ? 0 : 8;
      wrong |= message.origin() == "Read Velmora Data File" ? 0 : 16;
    }
    // HDF5 never saw the path, so it printed nothing.
    wrong |= printed.empty() ? 0 : 32;
    const bool completed =
        !m_Observer.messages().empty() && m_Observer.messages().back().text() == "Complete";
    wrong |= completed == !preflight ? 0 : 64;
    return wrong;
  };
  EXPECT_EQ(0, testsupport::runInChild([&] { return check(true); }, 10)) << "Preflight";
  EXPECT_EQ(0, testsupport::runInChild([&] { return check(false); }, 10)) << "execute";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReaderNotAFile,
                         ::testing::Values(NotAFileCase{"Fifo", nullptr, NotAFile::Fifo},
                                           NotAFileCase{"Directory", nullptr, NotAFile::Directory},
                                           NotAFileCase{"CharacterDevice", "/dev/zero",
                                                        NotAFile::Fifo}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each geometry dataset that cannot be read ends execute with its own text and condition; a
// missing one is reported by the plain read's words, a wrong-sized one is refused unread.
struct GeometryCase {
  const char* broken;  // the dataset that is missing or short
  // True leaves the dataset out. False writes it with four values where the reader wants three.
  bool missing;
  // The whole message text, compared for equality and not searched for.
  const char* text;
};

// Test names and failure messages show the case by its name, not its bytes.
void PrintTo(const GeometryCase& c, std::ostream* out) { *out << c.broken; }

class GeometryFailures : public ::testing::TestWithParam<GeometryCase> {};

// Writes the three geometry datasets with one of them broken as the case says, then runs execute.
// The other two are good, so the message has to come from the broken one.
TEST_P(GeometryFailures, NameTheDatasetAndEndWithMinusOne) {
  const GeometryCase& c = GetParam();
  testsupport::TemporaryDirectory directory;
  const std::string path = directory.file("geometry.h5voxel");
  {
    const hid_t file = H5Fcreate(path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
    const hid_t container =
        H5Gcreate2(file, "DataContainer", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    // Four entries, so that the same buffers can fill both the right shape of 3 and the wrong
    // shape of 4.
    const int64_t dims[4] = {2, 2, 2, 2};
    const float values[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (const char* name : {"DIMENSIONS", "SPACING", "ORIGIN"}) {
      const bool broken = std::string(name) == c.broken;
      if (broken && c.missing) {
        continue;
      }
      const std::vector<hsize_t> shape = {broken ? hsize_t(4) : hsize_t(3)};
      if (std::string(name) == "DIMENSIONS") {
        h5scratch::writeRaw(container, name, H5T_STD_I64LE, H5T_NATIVE_INT64, shape, dims);
      } else {
        h5scratch::writeRaw(container, name, H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, shape, values);
      }
    }
    H5Gclose(container);
    H5Fclose(file);
  }
  DataContainer::Pointer container = DataContainer::make();
  // Set to something other than zero, so the 0, 0, 0 expected below proves that a failed geometry
  // read clears the old dimensions. It does not leave 9, 9, 9 in place.
  container->setDimensions(9, 9, 9);
  DataContainerReader::Pointer reader = DataContainerReader::make();
  reader->setInputFile(path);
  reader->setDataContainer(container.get());
  testing::internal::CaptureStdout();
  reader->execute();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(-1, reader->errorCondition());
  // One message in all: a broken geometry dataset ends the run before anything else is reported.
  ASSERT_EQ(1u, reader->pipelineMessages().size());
  const PipelineMessage& message = reader->pipelineMessages()[0];
  EXPECT_EQ(c.text, message.text());
  EXPECT_EQ(-1, message.code());
  EXPECT_EQ(5, message.kind());
  EXPECT_EQ("Read Velmora Data File", message.origin());
  EXPECT_EQ((std::array<uint32_t, 3>{0, 0, 0}), container->dimensions());
  if (c.missing) {
    // The text ends in a negative number and not in the dataset's name, as the next check
    // confirms. The name reaches the user through the pipeline message.
    EXPECT_NE(std::string::npos, out.find(" Error opening Dataset: -")) << out;
    EXPECT_EQ(std::string::npos, out.find(c.broken)) << out;
  } else {
    EXPECT_NE(std::string::npos, out.find("Error Reading Data.")) << out;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Datasets, GeometryFailures,
    ::testing::Values(
        GeometryCase{"DIMENSIONS", true, "DataContainerReader Error Reading the Dimensions"},
        GeometryCase{"DIMENSIONS", false, "DataContainerReader Error Reading the Dimensions"},
        GeometryCase{"SPACING", true, "DataContainerReader Error Reading the Spacing (Resolution)"},
        GeometryCase{"ORIGIN", false, "DataContainerReader Error Reading the Origin"}),
    [](const ::testing::TestParamInfo<GeometryCase>& info) {
      // DIMENSIONS occurs twice in the table, so the prefix is needed to keep the names apart, as
      // GoogleTest requires: MissingDIMENSIONS and ShortDIMENSIONS.
      return std::string(info.param.missing ? "Missing" : "Short") + info.param.broken;
    });

// Small committed files, each broken in one way; every one ends in a failure status or in the
// array being left out, never in a crash or a huge allocation.
struct MalformedCase {
  const char* file;
  // The condition right after Preflight. It can be 0 for a file that execute then refuses, as with
  // the geometry cases in the table.
  int32_t preflightCondition;
  int32_t executeCondition;
  std::vector<std::string> cellArrays;  // after execute
};

// Test names and failure messages show the case by its name, not its bytes.
void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.file; }

class MalformedFiles : public ::testing::TestWithParam<MalformedCase> {};

// Runs Preflight and then execute on the same reader and container, so the final list of cell
// arrays also shows that none of the preflight's arrays linger.
TEST_P(MalformedFiles, EndWithAStatus) {
  const MalformedCase& c = GetParam();
  const std::string path = kFixtures + c.file;
  // Without this check an absent fixture could pass for a broken one, because execute also ends
  // with -1 when it cannot open the file.
  ASSERT_TRUE(testsupport::fileExists(path)) << path;
  DataContainer::Pointer container = DataContainer::make();
  DataContainerReader::Pointer reader = DataContainerReader::make();
  reader->setInputFile(path);
  reader->setDataContainer(container.get());
  testing::internal::CaptureStdout();
  reader->Preflight();
  // Saved now because execute sets the condition anew on the same reader.
  const int32_t preflight = reader->errorCondition();
  reader->execute();
  // The text is dropped, but the call is still needed: GoogleTest allows one capture of standard
  // output at a time, and the next case starts its own.
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(c.preflightCondition, preflight);
  EXPECT_EQ(c.executeCondition, reader->errorCondition());
  EXPECT_EQ(c.cellArrays, container->cellArrayNames());
}

// The first three files fail both steps, with -150 from Preflight and -1 from execute. The wrong
// types and short geometry pass Preflight and fail in execute. In the remaining files the damage
// costs at most some arrays, and both steps end with 0.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, MalformedFiles,
    ::testing::Values(MalformedCase{"not_hdf5.h5voxel", -150, -1, {}},
                      MalformedCase{"truncated.h5voxel", -150, -1, {}},
                      MalformedCase{"no_container_group.h5voxel", -150, -1, {}},
                      MalformedCase{"array_groups_are_datasets.h5voxel", 0, 0, {}},
                      MalformedCase{"links.h5voxel", 0, 0, {"GrainIds"}},
                      MalformedCase{"wrong_types.h5voxel", 0, -1, {}},
                      MalformedCase{"short_geometry.h5voxel", 0, -1, {}},
                      MalformedCase{"huge_arrays.h5voxel", 0, 0, {"GrainIds", "Hinted"}},
                      MalformedCase{"bad_statistics.h5voxel", 0, 0, {"GrainIds"}}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) {
      // Cuts at the first dot, since GoogleTest accepts only letters, digits and underscores in a
      // name: "links.h5voxel" becomes "links".
      std::string name = info.param.file;
      return name.substr(0, name.find('.'));
    });

}  // namespace
