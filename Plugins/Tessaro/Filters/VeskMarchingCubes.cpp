#include "Plugins/Tessaro/Filters/VeskMarchingCubes.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iostream>
#include <limits>
#include <map>
#include <new>
#include <vector>

#include "Plugins/Shared/Meshing/BufferedFileWriter.h"
#include "Plugins/Shared/Meshing/GrainIdsInput.h"
#include "Plugins/Shared/Meshing/VolumeSize.h"
#include "Plugins/Tessaro/Filters/CubeTriangulation.h"
#include "Plugins/Tessaro/Filters/GrainChecker.h"
#include "Plugins/Tessaro/Filters/PatchOrientation.h"
#include "Plugins/Tessaro/Filters/SMStlWriter.h"
#include "Plugins/Tessaro/Filters/SMTempFile.h"
#include "Plugins/Tessaro/Filters/SMVtkPolyDataWriter.h"
#include "Plugins/Tessaro/Filters/SliceSlab.h"
#include "Tavo/TavoFileSystem.h"
#include "Tavo/TavoOutputFile.h"
#include "Tavo/TavoPathCheck.h"
#include "VelmoraLib/Common/Constants.h"
#include "VelmoraLib/DataContainers/DataContainer.h"

namespace Velmora {

namespace {

// Shortest text that reads back as the value, whatever the process locale.
std::string numberText(float value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// prefix, an int32 in decimal, ".stl": the name of a grain's STL file.
bool isGrainFileName(const std::string& name, const std::string& prefix) {
  const std::string suffix = ".stl";
  if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return false;
  }
  const std::string number =
      name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  int32_t grain = 0;
  const auto parsed = std::from_chars(number.data(), number.data() + number.size(), grain);
  return parsed.ec == std::errc() && parsed.ptr == number.data() + number.size() &&
         meshing::SMStlWriter::numberToText(grain) == number;
}

// The text of a short write of fixed-size records: how many 4-byte values of the first record
// not written whole reached the file, and that record's id (records are numbered from firstId).
std::string shortWriteText(uint64_t written, size_t recordSize, const char* what, int64_t firstId) {
  return "Wrote " + std::to_string((written % recordSize) / 4) + " of " +
         std::to_string(recordSize / 4) + " of the record of " + what + " " +
         std::to_string(firstId + int64_t(written / recordSize)) + ".";
}

}  // namespace

VeskMarchingCubes::VeskMarchingCubes() : m_GrainIdsArrayName(CellData::GrainIds) {
  declareFilterParameters();
}

VeskMarchingCubes::~VeskMarchingCubes() = default;

VeskMarchingCubes::Pointer VeskMarchingCubes::make() { return Pointer(new VeskMarchingCubes()); }

bool VeskMarchingCubes::matchesClassTag(const char* name) {
  // Names accepted by the base class match too, so isKindOf also answers for AbstractFilter.
  return (name != nullptr && std::strcmp(name, "VeskMarchingCubes") == 0) ||
         AbstractFilter::matchesClassTag(name);
}

std::string VeskMarchingCubes::classTag() const { return "VeskMarchingCubes"; }

bool VeskMarchingCubes::isKindOf(const char* name) const { return matchesClassTag(name); }

std::string VeskMarchingCubes::filterGroup() const { return FilterGroupNames::Surface_Meshing; }

std::string VeskMarchingCubes::filterLabel() const { return "Marching Cubes (Slice at a time)"; }

void VeskMarchingCubes::declareFilterParameters() {
  using P = FilterParameter;
  setFilterParameterList({
      P::make("Vtk PolyData Output File", "VtkOutputFile", P::OutputFile, "string"),
      P::make("Write STL Files", "WriteSTLFile", P::CheckBox, "bool"),
      P::make("STL Output Directory", "StlOutputDirectory", P::OutputFile, "string"),
      P::make("STL Output Prefix", "StlFilePrefix", P::TextLine, "string"),
      P::make("Delete Temp Files", "DeleteTempFiles", P::CheckBox, "bool"),
      P::make("Write Binary Vtk File", "WriteBinaryVTKFiles", P::CheckBox, "bool"),
      P::make("Write Conformal Mesh", "WriteConformalMesh", P::CheckBox, "bool"),
  });
}

void VeskMarchingCubes::writeFilterParameters(FilterParametersWriter* writer) {
  if (writer == nullptr) {
    return;
  }
  writer->writeIntegerValue("DeleteTempFiles", m_DeleteTempFiles ? 1 : 0);
  writer->writeIntegerValue("WriteSTLFile", m_WriteSTLFile ? 1 : 0);
  writer->writeTextValue("StlOutputDirectory", m_StlOutputDirectory);
  writer->writeTextValue("StlFilePrefix", m_StlFilePrefix);
  writer->writeTextValue("VtkOutputFile", m_VtkOutputFile);
  writer->writeIntegerValue("WriteBinaryVTKFiles", m_WriteBinaryVTKFiles ? 1 : 0);
  writer->writeIntegerValue("WriteConformalMesh", m_WriteConformalMesh ? 1 : 0);
}

void VeskMarchingCubes::checkInputs(bool /*preflight*/, int64_t voxels, int64_t /*fields*/,
                                    int64_t /*ensembles*/) {
  setErrorCondition(0);
  m_GrainIds = nullptr;
  const std::string label = filterLabel();
  meshing::checkGrainIdsArrayName(*this, m_GrainIdsArrayName);
  noteRequiredCellArray(CellData::GrainIds);
  m_GrainIds = meshing::requireGrainIds(*this, dataContainer(), m_GrainIdsArrayName, voxels, this);
  if (m_WriteSTLFile) {
    if (m_StlOutputDirectory.empty()) {
      appendPipelineMessage(label, label + " needs the STL Output directory set", -387);
      setErrorCondition(-387);
    }
    if (m_StlFilePrefix.empty()) {
      appendPipelineMessage(label, label + " needs the STL File Prefix set", -388);
      setErrorCondition(-388);
    }
  }
  if (m_VtkOutputFile.empty()) {
    appendPipelineMessage(label, label + " needs the VTK output file set", -387);
    setErrorCondition(-387);
  }
  const std::string paths = outputProblem();
  if (!paths.empty()) {
    appendPipelineMessage(label, paths, -389);
    setErrorCondition(-389);
  }
  const std::string spacing = spacingProblem();
  if (!spacing.empty()) {
    appendPipelineMessage(label, spacing, -390);
    setErrorCondition(-390);
  }
}

// Without an STL folder the temporary files go beside the VTK file, never into '/'.
std::string VeskMarchingCubes::temporaryFolder() const {
  return m_StlOutputDirectory.empty() ? TAVO_FILESYSTEM_BASE_CLASS::parentFolder(m_VtkOutputFile)
                                      : m_StlOutputDirectory;
}

std::string VeskMarchingCubes::temporaryFilePath(const std::string& name) const {
  return temporaryFolder() + "/" + m_StlFilePrefix + name;
}

std::string VeskMarchingCubes::stlFolder() const {
  return m_StlOutputDirectory + "/" + m_StlFilePrefix + "STL_Files/";
}

std::string VeskMarchingCubes::outputProblem() const {
  if (m_VtkOutputFile.empty()) {
    return std::string();
  }
  const std::string is = "' is ";
  TavoPathCheck check;
  check.addOutputFolder("StlOutputDirectory", m_StlOutputDirectory);
  const std::string folderRole =
      m_StlOutputDirectory.empty() ? "the folder of VtkOutputFile" : "StlOutputDirectory";
  for (const std::string* name : {&DefaultFileNames::nodes_bin, &DefaultFileNames::triangles_bin}) {
    const std::string role = folderRole + " + StlFilePrefix + " + *name;
    const std::string path = temporaryFilePath(*name);
    // The run's temporary file is made by this name whether it is kept or not.
    const TavoPathKind kind = tavoPathKind(path);
    if (kind != TavoPathKind::Missing && kind != TavoPathKind::Regular) {
      return role + " '" + path + is + tavoPathKindText(kind) +
             "; the temporary file of that name must be a file";
    }
    if (!m_DeleteTempFiles) {
      check.addOutput(role, path);
    }
  }
  check.addOutput("VtkOutputFile", m_VtkOutputFile);
  const std::string problem = check.problem();
  if (!problem.empty() || !m_WriteSTLFile) {
    return problem;
  }
  // The grain ids are not known before the run: any name a grain's file may take is refused.
  const std::string folder = stlFolder();
  const std::string folderText =
      "the STL folder StlOutputDirectory + StlFilePrefix + STL_Files '" + folder + "'";
  const std::string target = tavoLinkTarget(m_VtkOutputFile);
  const std::string vtk = "VtkOutputFile '" + m_VtkOutputFile + is;
  if (tavoSameFile(target, folder)) {
    return vtk + folderText + "; each output needs a file of its own";
  }
  const size_t slash = target.rfind('/');
  if (isGrainFileName(slash == std::string::npos ? target : target.substr(slash + 1),
                      m_StlFilePrefix) &&
      tavoSameFile(TAVO_FILESYSTEM_BASE_CLASS::parentFolder(target), folder)) {
    return vtk + "named like a grain's STL file in " + folderText +
           "; each output needs a file of its own";
  }
  return std::string();
}

std::string VeskMarchingCubes::spacingProblem() const {
  const DataContainer* container = dataContainer();
  if (container == nullptr) {
    return std::string();
  }
  static const char* const kAxes[3] = {"x", "y", "z"};
  for (int a = 0; a < 3; ++a) {
    const float d = container->resolution()[size_t(a)];
    const std::string axis = std::string("The voxel spacing in ") + kAxes[a];
    if (!std::isfinite(d)) {
      return axis + " is " + numberText(d) + "; it must be a finite number";
    }
    // Nodes lie up to half a step past the padded voxel centre at (dimension + 1) · spacing,
    // computed in float as the mesher places them.
    const int64_t voxels = int64_t(container->dimensions()[size_t(a)]);
    const float last = float(voxels + 1) * d;
    if (!std::isfinite(last + d / 2)) {
      return axis + ", " + numberText(d) + ", is too large: the nodes of " +
             std::to_string(voxels) + " voxel(s) in " + kAxes[a] +
             " would lie beyond the range of float";
    }
  }
  return std::string();
}

void VeskMarchingCubes::Preflight() {
  setErrorCondition(0);
  if (dataContainer() == nullptr) {
    setErrorCondition(-999);
    notifyError("The DataContainer Object was NULL", -999);
    return;
  }
  checkInputs(true, 1, 1, 1);
}

// The meshing state of one execute: the slab, the step's triangles and the run's files. It lives
// only for the run, so a finished run holds no slab memory, and a run that did not commit its
// files leaves none: they are removed with it, then the folders it made.
class VeskMarchingCubes::Run {
 public:
  explicit Run(VeskMarchingCubes& filter) : f(filter) {}
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // Error condition -1 and the error broadcast; the run stops.
  bool fail(const std::string& text) {
    // Returning false lets a stage report and stop in one statement, return fail(...).
    f.setErrorCondition(-1);
    f.notifyError(text, -1);
    return false;
  }

  SMTempFile::Pointer makeTemporaryFile(const std::string& name, const std::string& what);
  bool setUp(const DataContainer& container);
  // One layer step (the closing step is step Z, meshed against padding).
  bool meshStep(int64_t step, bool triangulate);
  bool appendNodesTempFile(int64_t step);
  bool appendTrianglesTempFile();
  // Appends the step's triangles to the files of their grains; the OR of the append results.
  int32_t writeStlForLayer(int64_t step);
  bool finishStlFiles();
  bool writePolyData();
  // Renames every file of the run onto its name, the kept temporary files last.
  bool commit();
  bool execute(const DataContainer& container);

 private:
  VeskMarchingCubes& f;
  meshing::SliceSlab slab;
  meshing::StepTriangles triangles;
  meshing::PatchOrientation orientation;
  GrainChecker::Pointer checker;
  // The per-grain STL files, then the PolyData file: committed together.
  TavoOutputSet outputs;
  SMTempFile::Pointer nodesFile;
  SMTempFile::Pointer trianglesFile;
  std::map<int32_t, meshing::SMStlWriter::Pointer> stlWriters;
  std::string stlFolder;
  bool stlFolderMade = false;
  bool committed = false;
  int64_t layers = 0;
  // The next free node id, which is also the number of nodes numbered so far.
  int64_t nodeCounter = 0;
  int64_t stepFirstNodeId = 0;
  // Nodes carried down from the step before were numbered from this id on, so no triangle of the
  // current step uses a smaller one.
  int64_t previousFirstNodeId = 0;
  // The id of the current step's first triangle.
  int64_t triangleBase = 0;
  // The OR of all STL results so far: 0 while everything succeeded, negative once anything failed.
  int32_t stlResult = 0;
};

VeskMarchingCubes::Run::~Run() {
  if (committed) {
    return;
  }
  // The temporary files first, so that the folders the run made are empty when the set removes
  // them.
  stlWriters.clear();
  nodesFile.reset();
  trianglesFile.reset();
  outputs.discardAll();
}

SMTempFile::Pointer VeskMarchingCubes::Run::makeTemporaryFile(const std::string& name,
                                                              const std::string& what) {
  SMTempFile::Pointer file = SMTempFile::make();
  file->setFilePath(f.temporaryFilePath(name));
  file->setAutoDelete(f.m_DeleteTempFiles);
  if (!file->create()) {
    fail("Error writing " + what + " file '" + file->FilePath() + "': " + file->error());
    return SMTempFile::Pointer();
  }
  return file;
}

bool VeskMarchingCubes::Run::setUp(const DataContainer& container) {
  const std::string folder = f.temporaryFolder();
  if (f.m_StlOutputDirectory.empty() && !outputs.makeFolder(folder)) {
    return fail("Error creating path '" + folder + "'");
  }
  if (f.m_WriteSTLFile && !f.m_StlOutputDirectory.empty() &&
      !outputs.makeFolder(f.m_StlOutputDirectory)) {
    return fail("Error creating path '" + f.m_StlOutputDirectory + "'");
  }
  nodesFile = makeTemporaryFile(DefaultFileNames::nodes_bin, "nodes");
  trianglesFile = nodesFile ? makeTemporaryFile(DefaultFileNames::triangles_bin, "triangles")
                            : SMTempFile::Pointer();
  if (!trianglesFile) {
    return false;
  }
  stlFolder = f.stlFolder();
  if (f.m_WriteSTLFile) {
    checker = GrainChecker::make();
  }
  const std::array<uint32_t, 3>& dims = container.dimensions();
  const std::array<float, 3>& spacing = container.resolution();
  layers = dims[2];
  if (!slab.setUp(dims[0], dims[1], dims[2], spacing[0], spacing[1], spacing[2])) {
    return fail("The layers of " + std::to_string(dims[0]) + " x " + std::to_string(dims[1]) +
                " voxels are too large to mesh");
  }
  triangles.edges.resize(slab.nodeCount());
  return true;
}

bool VeskMarchingCubes::Run::meshStep(int64_t step, bool triangulate) {
  constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
  const std::string between = "layers " + std::to_string(step - 1) + " and " + std::to_string(step);
  // Must come before the squares are searched: it moves the shared layer's nodes down and empties
  // the upper half that the search fills.
  slab.initializeNodes(step);
  // Segment ids are 32-bit numbers.
  if (slab.findFaceSegments() > size_t(kLargest)) {
    return fail("The squares between " + between + " have too many boundary segments to mesh");
  }
  triangles.clear();
  if (triangulate) {
    switch (meshing::triangulateCubes(slab, triangles)) {
      case meshing::Triangulation::Done:
        break;
      case meshing::Triangulation::BrokenChain:
        return fail("The boundary segments of a cube between " + between + " do not form chains");
      case meshing::Triangulation::TooManyTriangles:
        return fail("The cubes between " + between + " have too many triangles to mesh");
    }
    meshing::PatchOrientation::assignNormalsAndGrains(slab, step, triangles.patches);
  } else {
    // Without triangles the segments have no use, but the nodes touched by the search are still
    // numbered and written below.
    slab.segments().clear();
  }
  // Both marks move before new ids are handed out. If step 0 made nodes 0 to 99 and step 1 makes
  // 100 to 149, then during step 1 the previous mark is 0, the step's mark 100 and the counter
  // ends at 150.
  previousFirstNodeId = stepFirstNodeId;
  stepFirstNodeId = nodeCounter;
  nodeCounter = slab.renumberNodes(nodeCounter);
  // Node and triangle ids are written as 32-bit numbers.
  if (nodeCounter - 1 > kLargest ||
      triangleBase + int64_t(triangles.patches.size()) - 1 > kLargest) {
    return fail("The mesh has too many nodes or triangles for 32-bit ids");
  }
  // Runs after the grains are assigned and before any output, so the temporary file and the STL
  // files both see the final node order.
  orientation.fixWinding(triangles);
  return true;
}

bool VeskMarchingCubes::Run::appendNodesTempFile(int64_t step) {
  meshing::BufferedFileWriter out;
  out.attach(nodesFile->openForAppend());
  const std::string path = nodesFile->FilePath();
  if (!out.isOpen()) {
    return fail("Error writing nodes file '" + path + "'");
  }
  uint8_t record[SMTempFile::NodeRecordSize];
  float position[3];
  for (int32_t node : slab.newNodes()) {
    slab.nodePosition(node, step, position);
    SMTempFile::encodeNode(record, slab.newId(node), slab.kind(node), position);
    out.put(record, sizeof record);
  }
  if (!out.close()) {
    std::cout << "Not enough data written to the Nodes file. "
              << shortWriteText(out.written(), SMTempFile::NodeRecordSize, "node", stepFirstNodeId)
              << std::endl;
    return fail("Error writing nodes file '" + path + "'");
  }
  return true;
}

bool VeskMarchingCubes::Run::appendTrianglesTempFile() {
  meshing::BufferedFileWriter out;
  out.attach(trianglesFile->openForAppend());
  const std::string path = trianglesFile->FilePath();
  if (!out.isOpen()) {
    return fail("Error writing triangles file '" + path + "'");
  }
  uint8_t record[SMTempFile::TriangleRecordSize];
  int64_t id = triangleBase;
  for (const meshing::Patch& p : triangles.patches) {
    const int32_t nodes[3] = {slab.newId(p.node[0]), slab.newId(p.node[1]), slab.newId(p.node[2])};
    SMTempFile::encodeTriangle(record, int32_t(id++), nodes, p.leftGrain, p.rightGrain);
    out.put(record, sizeof record);
  }
  if (!out.close()) {
    std::cout << "Error Writing Triangles Temp File. Not enough elements written. "
              << shortWriteText(out.written(), SMTempFile::TriangleRecordSize, "triangle",
                                triangleBase)
              << std::endl;
    return fail("Error writing triangles file '" + path + "'");
  }
  return true;
}

int32_t VeskMarchingCubes::Run::writeStlForLayer(int64_t step) {
  const std::vector<meshing::Patch>& patches = triangles.patches;
  // (grain, triangle): each triangle once for its left and once for its right grain.
  std::vector<std::pair<int32_t, int32_t>> byGrain;
  byGrain.reserve(2 * patches.size());
  int32_t result = 0;
  for (size_t t = 0; t < patches.size(); ++t) {
    for (int32_t grain : {patches[t].leftGrain, patches[t].rightGrain}) {
      if (stlWriters.count(grain) == 0) {
        // A folder that cannot be made fails each file's creation below.
        if (!stlFolderMade) {
          outputs.makeFolder(stlFolder);
          stlFolderMade = true;
        }
        const std::string path =
            stlFolder + f.m_StlFilePrefix + meshing::SMStlWriter::numberToText(grain) + ".stl";
        TavoOutputFile* output = outputs.create(path);
        meshing::SMStlWriter::Pointer writer;
        if (output != nullptr) {
          writer = meshing::SMStlWriter::make(grain, *output);
        }
        // A file that cannot be made stays missing for the whole run: later steps do not try
        // again with the earlier facets lost.
        if (!writer) {
          std::cout << "SMStlWriter: Could not create file: '" << path << "'"
                    << (output == nullptr ? ": " + outputs.error() : std::string()) << std::endl;
          result |= -1;
        }
        stlWriters[grain] = writer;
      }
      byGrain.emplace_back(grain, int32_t(t));
    }
  }
  std::sort(byGrain.begin(), byGrain.end());
  std::vector<float> vertices;
  for (size_t begin = 0; begin < byGrain.size();) {
    const int32_t grain = byGrain[begin].first;
    size_t end = begin;
    while (end < byGrain.size() && byGrain[end].first == grain) {
      ++end;
    }
    const meshing::SMStlWriter::Pointer& writer = stlWriters[grain];
    if (writer) {
      // Facets face the grain's own side: a triangle behind which it lies is written reversed.
      vertices.clear();
      for (size_t k = begin; k < end; ++k) {
        const meshing::Patch& p = patches[size_t(byGrain[k].second)];
        const bool reversed = p.leftGrain != grain;
        const int32_t order[3] = {p.node[0], reversed ? p.node[2] : p.node[1],
                                  reversed ? p.node[1] : p.node[2]};
        for (int32_t node : order) {
          float position[3];
          slab.nodePosition(node, step, position);
          vertices.insert(vertices.end(), position, position + 3);
        }
      }
      result |= writer->appendTriangles(uint32_t(end - begin), vertices.data());
    }
    begin = end;
  }
  return result;
}

bool VeskMarchingCubes::Run::finishStlFiles() {
  for (const auto& entry : stlWriters) {
    if (entry.second) {
      // Every existing writer is visited even after a failure, so one bad file does not keep the
      // others from getting their count.
      stlResult |= entry.second->writeTriangleCount();
    }
  }
  // STL failures during the steps do not stop the meshing. They end the run here, before the
  // PolyData file is written.
  if (stlResult < 0) {
    return fail("Error writing STL file");
  }
  return true;
}

bool VeskMarchingCubes::Run::writePolyData() {
  SMVtkPolyDataWriter::Pointer writer = SMVtkPolyDataWriter::make();
  writer->setOutputVtkFile(f.m_VtkOutputFile);
  writer->setNodesFile(nodesFile->writtenPath());
  writer->setTrianglesFile(trianglesFile->writtenPath());
  writer->setOutputSet(&outputs);
  writer->setWriteBinaryFile(f.m_WriteBinaryVTKFiles);
  writer->setWriteConformalMesh(f.m_WriteConformalMesh);
  writer->execute();
  if (writer->errorCondition() < 0) {
    // The writer has no observers: its errors reach the host through this filter.
    for (const PipelineMessage& message : writer->pipelineMessages()) {
      f.notifyError(message.text(), message.code());
    }
    f.setErrorCondition(writer->errorCondition());
    return false;
  }
  return true;
}

bool VeskMarchingCubes::Run::execute(const DataContainer& container) {
  if (!setUp(container)) {
    return false;
  }
  const std::string of = " of " + std::to_string(layers);
  size_t lastCount = 0;
  for (int64_t a = 0; a <= layers; ++a) {
    const bool closing = a == layers;
    if (closing) {
      f.notifyProgress(90);
      f.notifyStatus("Marching Cubes Between Layers " + std::to_string(layers - 1) + " and " +
                     std::to_string(layers) + of);
    } else {
      f.notifyProgress(int32_t((90 * a) / layers));
      f.notifyStatus(" Layers " + std::to_string(a) + " and " + std::to_string(a + 1) + of);
      // A cancel ends the run here: no closing step, no PolyData file.
      if (f.cancelRequested()) {
        return fail("Cancelling filter");
      }
    }
    slab.loadLayer(closing ? nullptr : f.m_GrainIds, a);
    if (!meshStep(a, !closing || lastCount > 0) || !appendNodesTempFile(a) ||
        !appendTrianglesTempFile()) {
      return false;
    }
    if (f.m_WriteSTLFile) {
      checker->addTriangles(triangles.patches, slab, previousFirstNodeId);
      stlResult |= writeStlForLayer(a);
    }
    triangleBase += int64_t(triangles.patches.size());
    lastCount = triangles.patches.size();
  }
  if (f.m_WriteSTLFile && !finishStlFiles()) {
    return false;
  }
  if (checker) {
    checker->report(std::cout);
  }
  return writePolyData() && commit();
}

bool VeskMarchingCubes::Run::commit() {
  if (!outputs.commitAll()) {
    return fail("Error writing the outputs: " + outputs.error());
  }
  for (const SMTempFile::Pointer& file : {nodesFile, trianglesFile}) {
    if (!file->commit()) {
      return fail("Error writing temporary file '" + file->FilePath() + "': " + file->error());
    }
  }
  committed = true;
  return true;
}

void VeskMarchingCubes::execute() {
  // A cancel request left from an earlier run must not stop this one.
  requestCancel(false);
  setErrorCondition(0);
  DataContainer* container = dataContainer();
  if (container == nullptr) {
    setErrorCondition(-999);
    notifyError("The DataContainer Object was NULL", -999);
    return;
  }
  checkInputs(false, voxelCount(container->dimensions()), container->fieldCount(),
              container->ensembleCount());
  if (errorCondition() < 0) {
    return;
  }
  bool done = false;
  try {
    Run run(*this);
    done = run.execute(*container);
  } catch (const std::bad_alloc&) {
    setErrorCondition(-1);
    notifyError("Not enough memory to mesh the volume", -1);
  }
  if (!done) {
    return;
  }
  setErrorCondition(0);
  notifyStatus("Surface Meshing Complete");
}

}  // namespace Velmora
