#include "Plugins/Tessaro/Filters/SMVtkPolyDataWriter.h"

#include <sys/types.h>

#include <cstring>
#include <limits>
#include <vector>

#include "Plugins/Shared/Meshing/BufferedFileWriter.h"
#include "Plugins/Shared/Meshing/ByteOrder.h"
#include "Plugins/Shared/Meshing/PolyDataSections.h"
#include "Plugins/Tessaro/Filters/SMTempFile.h"
#include "Tavo/TavoOutputFile.h"
#include "Tavo/TavoPathCheck.h"
#include "VelmoraLib/Common/Constants.h"

namespace Velmora {

using meshing::bitsToFloat;
using meshing::loadLittle32;

namespace {

// Reads a file of fixed-size records in large chunks.
class RecordReader {
 public:
  explicit RecordReader(size_t recordSize) : m_RecordSize(recordSize) {}
  ~RecordReader() { close(); }
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  // Never waits on a FIFO: anything but a regular file fails the open.
  bool open(const std::string& path) {
    close();
    m_Used = m_Filled = 0;
    std::string problem;
    m_File = tavoOpenRegularInputStream(path, &problem);
    return m_File != nullptr;
  }
  void close() {
    if (m_File != nullptr) {
      std::fclose(m_File);
      m_File = nullptr;
    }
  }
  // Whole records in the file (a partial last record is ignored); -1 when the file cannot be
  // measured or does not rewind to its start.
  int64_t countRecords() {
    if (fseeko(m_File, 0, SEEK_END) != 0) {
      return -1;
    }
    const off_t size = ftello(m_File);
    if (size < 0 || fseeko(m_File, 0, SEEK_SET) != 0 || ftello(m_File) != 0) {
      return -1;
    }
    return int64_t(size) / int64_t(m_RecordSize);
  }
  // The next record, or null when the file ends before it.
  const uint8_t* next() {
    if (m_Used + m_RecordSize > m_Filled) {
      const size_t left = m_Filled - m_Used;
      if (m_Buffer.empty()) {
        m_Buffer.resize(m_RecordSize * 32768);
      }
      std::memmove(m_Buffer.data(), m_Buffer.data() + m_Used, left);
      m_Filled = left + std::fread(m_Buffer.data() + left, 1, m_Buffer.size() - left, m_File);
      m_Used = 0;
      if (m_Filled < m_RecordSize) {
        return nullptr;
      }
    }
    const uint8_t* record = m_Buffer.data() + m_Used;
    m_Used += m_RecordSize;
    return record;
  }

 private:
  size_t m_RecordSize;
  std::FILE* m_File = nullptr;
  std::vector<uint8_t> m_Buffer;
  size_t m_Used = 0;
  size_t m_Filled = 0;
};

// Words are counted from 0 in steps of 4 bytes, so word 3 of a record starts at byte 12.
int32_t word(const uint8_t* record, int index) { return int32_t(loadLittle32(record + 4 * index)); }

// Coordinate c of a node record (words 2 to 4).
float coordinate(const uint8_t* record, int c) {
  return bitsToFloat(loadLittle32(record + 8 + 4 * c));
}

}  // namespace

// One execute: the open files and the failure report they share.
class SMVtkPolyDataWriter::Run {
 public:
  explicit Run(SMVtkPolyDataWriter& writer)
      : w(writer),
        nodes(SMTempFile::NodeRecordSize),
        triangles(SMTempFile::TriangleRecordSize),
        vtk(out, writer.m_WriteBinaryFile, writer.m_WriteConformalMesh) {}

  // Error condition -1 and one message, kept and broadcast.
  void fail(const std::string& text) {
    PipelineMessage message = w.refuse(text);
    w.broadcastMessage(message);
  }

  // The output's file, made in the writer's set or as its own; null, with *why set, when it
  // cannot be made.
  TavoOutputFile* makeOutput(std::string* why) {
    TavoOutputFile* output = nullptr;
    if (w.m_OutputSet != nullptr) {
      output = w.m_OutputSet->create(w.m_OutputVtkFile);
      *why = w.m_OutputSet->error();
    } else {
      output = own.create(w.m_OutputVtkFile) ? &own : nullptr;
      *why = own.error();
    }
    return output;
  }

  // Hands each of count records to write; false after a short read.
  template <typename Write>
  static bool eachRecord(RecordReader& reader, int64_t count, Write write) {
    // Reads no further than count, so the number of records handed on matches the count given to
    // the section's begin call. A short read leaves the output file partly written.
    for (int64_t i = 0; i < count; ++i) {
      const uint8_t* record = reader.next();
      if (record == nullptr) {
        return false;
      }
      write(record);
    }
    return true;
  }

  SMVtkPolyDataWriter& w;
  RecordReader nodes;
  RecordReader triangles;
  // The writer's own output when it has no set; removed unless committed.
  TavoOutputFile own;
  // Declared before vtk, whose constructor receives it; members are built in declaration order, so
  // swapping the two would pass an unbuilt writer.
  meshing::BufferedFileWriter out;
  meshing::PolyDataSections vtk;
};

SMVtkPolyDataWriter::SMVtkPolyDataWriter() { declareFilterParameters(); }

SMVtkPolyDataWriter::~SMVtkPolyDataWriter() = default;

SMVtkPolyDataWriter::Pointer SMVtkPolyDataWriter::make() {
  return Pointer(new SMVtkPolyDataWriter());
}

bool SMVtkPolyDataWriter::matchesClassTag(const char* name) {
  return name != nullptr && std::strcmp(name, "SMVtkPolyDataWriter") == 0;
}

std::string SMVtkPolyDataWriter::classTag() const { return "SMVtkPolyDataWriter"; }

bool SMVtkPolyDataWriter::isKindOf(const char* name) const { return matchesClassTag(name); }

std::string SMVtkPolyDataWriter::filterGroup() const { return FilterGroupNames::Surface_Meshing; }

std::string SMVtkPolyDataWriter::filterLabel() const { return "Write VTK PolyData File"; }

void SMVtkPolyDataWriter::declareFilterParameters() {
  using P = FilterParameter;
  setFilterParameterList({
      P::make("Nodes File", "NodesFile", P::InputFile, "string"),
      P::make("Triangles File", "TrianglesFile", P::InputFile, "string"),
      P::make("Output Vtk File", "OutputVtkFile", P::OutputFile, "string"),
      P::make("Write Binary Vtk File", "WriteBinaryFile", P::CheckBox, "bool"),
      P::make("Write Conformal Mesh", "WriteConformalMesh", P::CheckBox, "bool"),
  });
}

void SMVtkPolyDataWriter::writeFilterParameters(FilterParametersWriter* writer) {
  if (writer == nullptr) {
    return;
  }
  writer->writeTextValue("NodesFile", m_NodesFile);
  writer->writeTextValue("TrianglesFile", m_TrianglesFile);
  writer->writeTextValue("OutputVtkFile", m_OutputVtkFile);
  writer->writeIntegerValue("WriteBinaryFile", m_WriteBinaryFile ? 1 : 0);
  writer->writeIntegerValue("WriteConformalMesh", m_WriteConformalMesh ? 1 : 0);
}

std::string SMVtkPolyDataWriter::pathProblem() const {
  TavoPathCheck check;
  check.addInput("NodesFile", m_NodesFile);
  check.addInput("TrianglesFile", m_TrianglesFile);
  check.addOutput("OutputVtkFile", m_OutputVtkFile);
  return check.problem();
}

PipelineMessage SMVtkPolyDataWriter::refuse(const std::string& text) {
  setErrorCondition(-1);
  PipelineMessage message(filterLabel(), text, -1, PipelineMessage::InputError, -1);
  appendPipelineMessage(message);
  return message;
}

void SMVtkPolyDataWriter::Preflight() {
  setErrorCondition(0);
  const std::string problem = pathProblem();
  if (!problem.empty()) {
    refuse(problem);
  }
}

void SMVtkPolyDataWriter::execute() {
  setErrorCondition(0);
  Run run(*this);
  const std::string tag = classTag();
  const std::string nodesError = tag + ": Error reading nodes file '" + m_NodesFile + "'";
  const std::string trianglesError =
      tag + ": Error reading Triangles file '" + m_TrianglesFile + "'";

  const std::string problem = pathProblem();
  if (!problem.empty()) {
    return run.fail(problem);
  }
  if (!run.nodes.open(m_NodesFile)) {
    return run.fail("Error opening nodes file '" + m_NodesFile + "'");
  }
  const int64_t nodeCount = run.nodes.countRecords();
  if (nodeCount < 0) {
    return run.fail(tag + ": Error Could not rewind to beginning of file after nodes count.'" +
                    m_NodesFile + "'");
  }
  notifyStatus("Calc Node Count from Nodes.bin File: " + std::to_string(nodeCount));
  if (!run.triangles.open(m_TrianglesFile)) {
    return run.fail(tag + ": Error opening Triangles file '" + m_TrianglesFile + "'");
  }
  const int64_t triangleCount = run.triangles.countRecords();
  if (triangleCount < 0) {
    return run.fail(tag + ": Error Could not rewind to beginning of file after triangles count.'" +
                    m_TrianglesFile + "'");
  }
  notifyStatus("Calc Triangle Count from Triangles.bin File: " + std::to_string(triangleCount));

  meshing::PolyDataSections& vtk = run.vtk;
  // The counts are written as 32-bit numbers ("POLYGONS %d %d" holds 4 values per cell).
  constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
  if (nodeCount > kLargest || vtk.cellCount(triangleCount) > kLargest / 4) {
    return run.fail(tag + ": Error the mesh is too large for a VTK PolyData file '" +
                    m_OutputVtkFile + "'");
  }
  std::string why;
  TavoOutputFile* output = run.makeOutput(&why);
  if (output == nullptr || !run.out.open(*output)) {
    return run.fail(tag + ": Error creating Triangles VTK Visualization '" + m_OutputVtkFile +
                    "': " + why);
  }
  vtk.beginPoints(nodeCount);
  if (!Run::eachRecord(run.nodes, nodeCount, [&vtk](const uint8_t* record) {
        vtk.point(coordinate(record, 0), coordinate(record, 1), coordinate(record, 2));
      })) {
    return run.fail(nodesError);
  }
  run.nodes.close();

  vtk.beginPolygons(triangleCount);
  if (!Run::eachRecord(run.triangles, triangleCount, [&vtk](const uint8_t* record) {
        vtk.triangle(word(record, 1), word(record, 2), word(record, 3));
      })) {
    return run.fail(trianglesError);
  }
  run.triangles.close();

  // Grain labels are record words 4 and 5, the triangle id word 0, the node kind word 1.
  if (!run.triangles.open(m_TrianglesFile)) {
    return run.fail(tag + ": Error opening Triangles file '" + m_TrianglesFile + "'");
  }
  vtk.beginGrainIds(triangleCount);
  if (!Run::eachRecord(run.triangles, triangleCount, [&vtk](const uint8_t* record) {
        vtk.grainIds(word(record, 4), word(record, 5));
      })) {
    return run.fail(trianglesError);
  }
  if (m_WriteBinaryFile) {
    if (!run.triangles.open(m_TrianglesFile)) {
      return run.fail(tag + ": Error opening Triangles file '" + m_TrianglesFile + "'");
    }
    vtk.beginTriangleIds();
    if (!Run::eachRecord(run.triangles, triangleCount,
                         [&vtk](const uint8_t* record) { vtk.triangleId(word(record, 0)); })) {
      return run.fail(trianglesError);
    }
  }
  run.triangles.close();

  if (!run.nodes.open(m_NodesFile)) {
    return run.fail("Error opening nodes file '" + m_NodesFile + "'");
  }
  vtk.beginNodeKinds(nodeCount);
  if (!Run::eachRecord(run.nodes, nodeCount,
                       [&vtk](const uint8_t* record) { vtk.nodeKind(word(record, 1)); })) {
    return run.fail(nodesError);
  }
  run.nodes.close();
  vtk.finish();
  const std::string writeError =
      tag + ": Error writing Triangles VTK Visualization '" + m_OutputVtkFile + "'";
  if (!run.out.close()) {
    return run.fail(writeError);
  }
  if (m_OutputSet == nullptr && !output->commit()) {
    return run.fail(writeError + ": " + output->error());
  }
  setErrorCondition(0);
  notifyStatus("Vtk PolyData File Writing Complete");
}

}  // namespace Velmora
