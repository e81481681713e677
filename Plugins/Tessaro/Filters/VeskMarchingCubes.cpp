/*
 * Meshes the boundaries of a grain-id volume one layer step at a time and writes them as a VTK
 * PolyData file and, on request, one STL file per grain. execute checks the inputs and hands the
 * work to a Run, whose loop loads a layer, meshes it against the one before, appends the new nodes
 * and triangles to two temporary files and adds facets to the STL files. Node and triangle ids run
 * on through all steps, so the steps must be done in order. After the last one SMVtkPolyDataWriter
 * turns the temporary files into the PolyData file. A false result from a stage means that the
 * error is already reported, and it ends the run.
 */
#include "Plugins/Tessaro/Filters/VeskMarchingCubes.h"

#include <algorithm>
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
#include "Plugins/Tessaro/Filters/SMVtkPolyDataWriter.h"
#include "Plugins/Tessaro/Filters/SliceSlab.h"
#include "Tavo/TavoFileSystem.h"
#include "VelmoraLib/Common/Constants.h"
#include "VelmoraLib/DataContainers/DataContainer.h"

namespace Velmora {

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
  // Cleared first, so a failed check cannot leave the array pointer of an earlier run in place.
  m_GrainIds = nullptr;
  const std::string label = filterLabel();
  meshing::checkGrainIdsArrayName(*this, m_GrainIdsArrayName);
  noteRequiredCellArray(CellData::GrainIds);
  m_GrainIds = meshing::requireGrainIds(*this, dataContainer(), m_GrainIdsArrayName, voxels, this);
  // The checks do not stop at the first problem, so one call can report several. A later code
  // replaces an earlier one: with both the prefix and the VTK file missing, the condition ends as
  // -387, not -388.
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

// The meshing state of one execute: the slab, the step's triangles and the per-grain outputs.
// It lives only for the run, so a finished run holds no slab memory.
class VeskMarchingCubes::Run {
 public:
  explicit Run(VeskMarchingCubes& filter) : f(filter) {}

  // Error condition -1 and the error broadcast; the run stops.
  bool fail(const std::string& text) {
    // Returning false lets a stage report and stop in one statement, return fail(...).
    f.setErrorCondition(-1);
    f.notifyError(text, -1);
    return false;
  }

  bool setUp(const DataContainer& container);
  // One layer step (the closing step is step Z, meshed against padding).
  bool meshStep(int64_t step, bool triangulate);
  bool appendNodesTempFile(int64_t step);
  bool appendTrianglesTempFile();
  // Appends the step's triangles to the files of their grains; the OR of the append results.
  int32_t writeStlForLayer(int64_t step);
  bool finishStlFiles();
  bool writePolyData();
  bool execute(const DataContainer& container);

 private:
  VeskMarchingCubes& f;
  meshing::SliceSlab slab;
  meshing::StepTriangles triangles;
  meshing::PatchOrientation orientation;
  GrainChecker::Pointer checker;
  // A null entry marks a grain whose file could not be made; code that walks the map has to test
  // for it.
  std::map<int32_t, meshing::SMStlWriter::Pointer> stlWriters;
  std::string stlFolder;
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

bool VeskMarchingCubes::Run::setUp(const DataContainer& container) {
  // Without an STL folder the temporary files go beside the VTK file, never into '/'.
  std::string folder = f.m_StlOutputDirectory;
  if (folder.empty()) {
    folder = TAVO_FILESYSTEM_BASE_CLASS::parentFolder(f.m_VtkOutputFile);
    if (!TAVO_FILESYSTEM_BASE_CLASS::pathExists(folder) &&
        !TAVO_FILESYSTEM_BASE_CLASS::createDirectoryPath(folder, true)) {
      return fail("Error creating path '" + folder + "'");
    }
  }
  // The temporary files belong to the filter and not to the Run, so they outlast it. Assigning a
  // new object here releases the one a failed earlier run may have left, before the new file is
  // first opened.
  f.m_NodesTempFile = SMTempFile::make();
  f.m_NodesTempFile->setFilePath(folder + "/" + f.m_StlFilePrefix + DefaultFileNames::nodes_bin);
  f.m_NodesTempFile->setAutoDelete(f.m_DeleteTempFiles);
  f.m_TrianglesTempFile = SMTempFile::make();
  f.m_TrianglesTempFile->setFilePath(folder + "/" + f.m_StlFilePrefix +
                                     DefaultFileNames::triangles_bin);
  f.m_TrianglesTempFile->setAutoDelete(f.m_DeleteTempFiles);

  if (f.m_WriteSTLFile && !f.m_StlOutputDirectory.empty() &&
      !TAVO_FILESYSTEM_BASE_CLASS::pathExists(f.m_StlOutputDirectory) &&
      !TAVO_FILESYSTEM_BASE_CLASS::createDirectoryPath(f.m_StlOutputDirectory, true)) {
    return fail("Error creating path '" + f.m_StlOutputDirectory + "'");
  }
  // With directory "out" and prefix "run_", the file of grain 7 becomes
  // out/run_STL_Files/run_7.stl.
  stlFolder = f.m_StlOutputDirectory + "/" + f.m_StlFilePrefix + "STL_Files/";
  if (f.m_WriteSTLFile) {
    // Made only when STL files are written; the loop relies on the same flag before using it, and
    // the final report tests the pointer.
    checker = GrainChecker::make();
  }
  const std::array<uint32_t, 3>& dims = container.dimensions();
  const std::array<float, 3>& spacing = container.resolution();
  layers = dims[2];
  if (!slab.setUp(dims[0], dims[1], dims[2], spacing[0], spacing[1], spacing[2])) {
    return fail("The layers of " + std::to_string(dims[0]) + " x " + std::to_string(dims[1]) +
                " voxels are too large to mesh");
  }
  // The edge table is indexed by slab node number, so it needs a list head for every node before
  // any triangle is added.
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
  // openForAppend gives null when the file cannot be opened; isOpen below catches that.
  out.attach(f.m_NodesTempFile->openForAppend());
  const std::string path = f.m_NodesTempFile->FilePath();
  if (!out.isOpen()) {
    return fail("Error writing nodes file '" + path + "'");
  }
  uint8_t record[SMTempFile::NodeRecordSize];
  float position[3];
  // Only nodes first numbered in this step are written, in id order. Nodes shared with the step
  // before are already in the file, so record number and node id agree through the whole run, as
  // SMVtkPolyDataWriter needs.
  for (int32_t node : slab.newNodes()) {
    slab.nodePosition(node, step, position);
    SMTempFile::encodeNode(record, slab.newId(node), slab.kind(node), position);
    out.put(record, sizeof record);
  }
  // A failed write shows up in the result of close, so the records are not tested one by one.
  if (!out.close()) {
    std::cout << "Not enough data written to the Nodes file." << std::endl;
    return fail("Error writing nodes file '" + path + "'");
  }
  return true;
}

bool VeskMarchingCubes::Run::appendTrianglesTempFile() {
  meshing::BufferedFileWriter out;
  out.attach(f.m_TrianglesTempFile->openForAppend());
  const std::string path = f.m_TrianglesTempFile->FilePath();
  if (!out.isOpen()) {
    return fail("Error writing triangles file '" + path + "'");
  }
  uint8_t record[SMTempFile::TriangleRecordSize];
  // Counts in a local copy; execute moves triangleBase on once the step is complete.
  int64_t id = triangleBase;
  for (const meshing::Patch& p : triangles.patches) {
    // Slab node numbers are reused in every step, so the file gets the lasting ids instead.
    // Lower-layer nodes still have the ids from the step before.
    const int32_t nodes[3] = {slab.newId(p.node[0]), slab.newId(p.node[1]), slab.newId(p.node[2])};
    SMTempFile::encodeTriangle(record, int32_t(id++), nodes, p.leftGrain, p.rightGrain);
    out.put(record, sizeof record);
  }
  if (!out.close()) {
    // Reports how far the last, incomplete record got: 60 bytes are 2 whole records and 12 more
    // bytes, so 3 of 6 words.
    std::cout << "Error Writing Triangles Temp File. Not enough elements written. Wrote "
              << (out.written() % SMTempFile::TriangleRecordSize) / 4 << " of 6." << std::endl;
    return fail("Error writing triangles file '" + path + "'");
  }
  return true;
}

int32_t VeskMarchingCubes::Run::writeStlForLayer(int64_t step) {
  const std::vector<meshing::Patch>& patches = triangles.patches;
  // (grain, triangle): each triangle once for its left and once for its right grain.
  std::vector<std::pair<int32_t, int32_t>> byGrain;
  byGrain.reserve(2 * patches.size());
  // Results are 0 or -1, and -1 has all bits set, so one failure stays visible whatever is ORed in
  // later.
  int32_t result = 0;
  for (size_t t = 0; t < patches.size(); ++t) {
    for (int32_t grain : {patches[t].leftGrain, patches[t].rightGrain}) {
      if (stlWriters.count(grain) == 0) {
        TAVO_FILESYSTEM_BASE_CLASS::createDirectoryPath(stlFolder, true);
        const std::string path =
            stlFolder + f.m_StlFilePrefix + meshing::SMStlWriter::numberToText(grain) + ".stl";
        meshing::SMStlWriter::Pointer writer = meshing::SMStlWriter::make(grain, path);
        // A file that cannot be made stays missing for the whole run: later steps do not try
        // again with the earlier facets lost.
        if (!writer) {
          std::cout << "SMStlWriter: Could not create file: '" << path << "'" << std::endl;
          result |= -1;
        }
        stlWriters[grain] = writer;
      }
      // Triangle 5 between grains 3 and 8 yields the pairs (3, 5) and (8, 5).
      byGrain.emplace_back(grain, int32_t(t));
    }
  }
  // Sorting puts the triangles of a grain side by side, in ascending order, so each grain's file
  // gets a single append per step.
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
        // The stored winding suits the left grain. For the right grain the last two nodes change
        // places, so nodes 10, 11, 12 are written as 10, 12, 11 and the normal computed from them
        // turns round.
        const bool reversed = p.leftGrain != grain;
        const int32_t order[3] = {p.node[0], reversed ? p.node[2] : p.node[1],
                                  reversed ? p.node[1] : p.node[2]};
        for (int32_t node : order) {
          float position[3];
          // The position depends on the step, because the same slab node number means another
          // place in the volume one step later.
          slab.nodePosition(node, step, position);
          vertices.insert(vertices.end(), position, position + 3);
        }
      }
      // The facet count must match the buffer, which holds 9 floats for each triangle of the
      // group.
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
  writer->setNodesFile(f.m_NodesTempFile->FilePath());
  writer->setTrianglesFile(f.m_TrianglesTempFile->FilePath());
  writer->setWriteBinaryFile(f.m_WriteBinaryVTKFiles);
  writer->setWriteConformalMesh(f.m_WriteConformalMesh);
  // Both temporary files were closed after their last append, so the writer reads complete files.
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
  // There is one step more than there are layers. With 3 layers, step 0 meshes padding against
  // layer 0, steps 1 and 2 mesh neighbouring layers, and step 3 meshes layer 2 against padding.
  for (int64_t a = 0; a <= layers; ++a) {
    const bool closing = a == layers;
    if (closing) {
      f.notifyProgress(90);
      f.notifyStatus("Marching Cubes Between Layers " + std::to_string(layers - 1) + " and " +
                     std::to_string(layers) + of);
    } else {
      // Layer steps share the range below 90: 4 layers report 0, 22, 45 and 67. The division is
      // sound because slab.setUp refuses a volume without layers.
      f.notifyProgress(int32_t((90 * a) / layers));
      f.notifyStatus(" Layers " + std::to_string(a) + " and " + std::to_string(a + 1) + of);
      // A cancel ends the run here: no closing step, no PolyData file.
      if (f.cancelRequested()) {
        // Going through fail leaves error condition -1 after a cancel, and execute then skips its
        // completion message.
        return fail("Cancelling filter");
      }
    }
    slab.loadLayer(closing ? nullptr : f.m_GrainIds, a);
    // The closing step makes triangles only if the step before it made some. The order of the
    // tests matters: nothing is appended unless meshing succeeded, and triangles only after their
    // nodes.
    if (!meshStep(a, !closing || lastCount > 0) || !appendNodesTempFile(a) ||
        !appendTrianglesTempFile()) {
      return false;
    }
    if (f.m_WriteSTLFile) {
      checker->addTriangles(triangles.patches, slab, previousFirstNodeId);
      stlResult |= writeStlForLayer(a);
    }
    // Advanced only now, since the triangle records of this step were numbered from the old value.
    triangleBase += int64_t(triangles.patches.size());
    lastCount = triangles.patches.size();
  }
  if (f.m_WriteSTLFile && !finishStlFiles()) {
    return false;
  }
  if (checker) {
    checker->report(std::cout);
  }
  return writePolyData();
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
  // checkInputs has already reported the problem, so nothing more is said here.
  if (errorCondition() < 0) {
    return;
  }
  bool done = false;
  try {
    Run run(*this);
    done = run.execute(*container);
  } catch (const std::bad_alloc&) {
    // Reached when an allocation outside slab.setUp fails, as that method catches its own. The Run
    // is already destroyed here, so its memory is free again.
    setErrorCondition(-1);
    notifyError("Not enough memory to mesh the volume", -1);
  }
  if (!done) {
    return;
  }
  // Released only after the PolyData file is complete, because with auto-delete set this removes
  // the files it was read from. After a failed run they stay until the next run replaces them or
  // the filter is destroyed.
  m_TrianglesTempFile.reset();
  m_NodesTempFile.reset();
  setErrorCondition(0);
  notifyStatus("Surface Meshing Complete");
}

}  // namespace Velmora
