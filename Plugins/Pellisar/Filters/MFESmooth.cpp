#include "Plugins/Pellisar/Filters/MFESmooth.h"

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <locale>
#include <memory>
#include <new>
#include <sstream>

#include "Plugins/Pellisar/Filters/MFEMesh.h"
#include "Plugins/Pellisar/Filters/MFEMeshFiles.h"
#include "Plugins/Pellisar/Filters/MFESmoothingStep.h"
#include "Tavo/TavoOutputFile.h"

namespace Velmora {

namespace {

// An absolute distance in the units of the coordinates, not a fraction of the box: with a face at
// 10, a node at 9.999995 counts as lying on it, one at 9.9999 does not.
constexpr double BoxTolerance = 0.00001;
constexpr int SnapshotInterval = 10;
// The rolling average covers the largest qualities of this many steps.
constexpr int QualityWindow = 10;
constexpr double Pi = 3.14159265;  // the printed angles use this value

// Dot-separated parts of text[first, end); leading, trailing and repeated dots make none.
size_t countDotTokens(const std::string& text, size_t first) {
  size_t tokens = 0;
  bool inToken = false;
  for (size_t i = first; i < text.size(); ++i) {
    const bool dot = text[i] == '.';
    if (!dot && !inToken) {
      ++tokens;
    }
    inToken = !dot;
  }
  return tokens;
}

struct FolderCloser {
  void operator()(DIR* folder) const { ::closedir(folder); }
};

}  // namespace

MFESmooth::MFESmooth() = default;

MFESmooth::~MFESmooth() = default;

// Returns -1 so that a caller can report and leave in one statement. The message goes both to the
// console and to m_ErrorMessage, so it remains available when the console is muted.
int MFESmooth::fail(std::ostream& console, const std::string& message, bool concernsFile) {
  console << message << "\n" << std::flush;
  m_ErrorMessage = message;
  m_ErrorConcernsFile = concernsFile;
  return -1;
}

bool MFESmooth::snapshotBaseName(const std::string& outputNodesFile, std::string& base,
                                 bool& multipleDots) {
  // Only the last path component is searched for dots, so a directory such as "run.1/" cannot cut
  // the base short. For "out/mesh.v2.txt" the base is "out/mesh" and the three tokens set
  // multipleDots; for "out/.mesh.txt" the base is "out/.mesh" and the two tokens do not.
  const size_t slash = outputNodesFile.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // Leading dots belong to the name (hidden files); the extension starts at the next dot.
  const size_t stem = outputNodesFile.find_first_not_of('.', nameStart);
  multipleDots = false;
  // Reached by "out/" as well as by "out/..", since neither has a character other than a dot after
  // the slash. base is left as the caller passed it.
  if (stem == std::string::npos) {
    return false;
  }
  // Without a further dot find returns npos, and substr then takes the whole path, so a name
  // without an extension is its own base.
  base = outputNodesFile.substr(0, outputNodesFile.find('.', stem));
  multipleDots = countDotTokens(outputNodesFile, stem) > 2;
  return true;
}

std::string MFESmooth::snapshotName(const std::string& base, int64_t step) {
  return base + "_" + std::to_string(step) + ".inp";
}

std::vector<std::string> MFESmooth::existingSnapshots(const std::string& outputNodesFile,
                                                      int64_t iterationSteps) {
  std::vector<std::string> names;
  std::string base;
  bool multipleDots = false;
  if (iterationSteps < SnapshotInterval || !snapshotBaseName(outputNodesFile, base, multipleDots)) {
    return names;
  }
  const size_t slash = base.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : base.substr(0, slash);
  const std::string prefix = (slash == std::string::npos ? base : base.substr(slash + 1)) + "_";
  const std::string suffix = ".inp";
  const std::unique_ptr<DIR, FolderCloser> listing(::opendir(folder.c_str()));
  if (listing == nullptr) {
    return names;
  }
  // Step numbers as the names carry them: decimal without leading zeros, at most ten digits.
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string name = entry->d_name;
    if (name.size() <= prefix.size() + suffix.size() ||
        name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
      continue;
    }
    const std::string digits =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.size() > 10 || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    const int64_t step = std::stoll(digits);
    if (step % SnapshotInterval == 0 && step <= iterationSteps) {
      names.push_back(snapshotName(base, step));
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

void MFESmooth::boundingBox(const MFEMesh& mesh, double minimum[3], double maximum[3]) {
  // From the first node, so that no coordinate range is assumed.
  for (size_t k = 0; k < 3; ++k) {
    minimum[k] = maximum[k] = mesh.coordinates[k];
  }
  // Coordinates are stored as x, y, z per node, so i % 3 is the axis; the scan starts at 3 because
  // node 0 already supplied the starting values.
  for (size_t i = 3; i < mesh.coordinates.size(); ++i) {
    const double value = mesh.coordinates[i];
    minimum[i % 3] = std::min(minimum[i % 3], value);
    maximum[i % 3] = std::max(maximum[i % 3], value);
  }
}

void MFESmooth::assignConstraintCodes(MFEMesh& mesh, const double minimum[3],
                                      const double maximum[3], bool nodeConstraints,
                                      bool constrainSurfaceNodes, bool constrainQuadPoints,
                                      std::ostream& console) {
  for (size_t node = 0; node < mesh.nodeCount(); ++node) {
    const double* p = &mesh.coordinates[3 * node];
    const int32_t type = mesh.types[node];
    uint8_t code = 0;
    if (nodeConstraints) {
      for (int k = 0; k < 3; ++k) {
        // Each axis contributes its bit at most once, even in a flat mesh whose minimum and
        // maximum coincide. A node on an x face and a z face gets 1 + 4 = 5 and stays free along
        // y.
        if (std::fabs(p[k] - maximum[k]) < BoxTolerance ||
            std::fabs(p[k] - minimum[k]) < BoxTolerance) {
          code += uint8_t(1 << k);
        }
      }
      // This is a report only: the code stays 0 and the run goes on with the node free to move.
      if (type > MFEMesh::SurfaceKindOffset && code == 0) {
        console << "ID " << node << " Coords: " << p[0] << " " << p[1] << " " << p[2] << "\n";
        const char* labels[3] = {
            " Coord. Diffs. for X: ", " Coord. Diffs. for Y: ", " Coord. Diffs. for Z: "};
        for (int k = 0; k < 3; ++k) {
          console << labels[k] << std::fabs(p[k] - maximum[k]) << " "
                  << std::fabs(p[k] - minimum[k]) << "\n";
        }
        console << "Type, Constraint: " << type << " " << int(code) << "\n"
                << "Check whether there is a problem with applying constraints ... \n";
      }
      if (constrainSurfaceNodes && code != 0) {
        code = 7;
      }
    }
    // Outside the nodeConstraints branch on purpose of the rule: quadruple points are pinned by
    // their own option even when the faces of the box are not.
    if (type == MFEMesh::QuadruplePoint && constrainQuadPoints) {
      code = 7;
    }
    mesh.constraints[node] = code;
  }
}

int MFESmooth::smooth(const std::string& nodesFile, const std::string& trianglesFile,
                      const std::string& edgesFile, int32_t iterationSteps, bool nodeConstraints,
                      bool constrainSurfaceNodes, bool constrainQuadPoints, bool smoothTripleLines,
                      const std::string& outputNodesFile) {
  // Cleared before any file is read, so the accessors never mix the results of two runs.
  m_Cancel = false;
  m_ErrorMessage.clear();
  m_ErrorConcernsFile = false;
  m_SolverIterations.clear();
  // A stream of its own on standard output: its numbers stay in the C locale.
  std::ostream console(m_Verbose ? std::cout.rdbuf() : nullptr);
  // With m_Verbose off the stream has no buffer, and everything inserted into it is discarded; the
  // code below can print without testing the flag.
  console.imbue(std::locale::classic());
  try {
    return run(console, nodesFile, trianglesFile, edgesFile, iterationSteps, nodeConstraints,
               constrainSurfaceNodes, constrainQuadPoints, smoothTripleLines, outputNodesFile);
  } catch (const std::bad_alloc&) {
    // The mesh and the system are released by now.
    m_SolverIterations = std::vector<int>();
    return fail(console, "Not enough memory to smooth the mesh of " + nodesFile, false);
  }
}

int MFESmooth::run(std::ostream& console, const std::string& nodesFile,
                   const std::string& trianglesFile, const std::string& edgesFile,
                   int32_t iterationSteps, bool nodeConstraints, bool constrainSurfaceNodes,
                   bool constrainQuadPoints, bool smoothTripleLines,
                   const std::string& outputNodesFile) {
  auto cancelled = [this]() {
    m_ErrorMessage = "The smoothing was cancelled.";
    m_ErrorConcernsFile = false;
    return -1;
  };

  std::string snapshotBase;
  bool multipleDots = false;
  if (!snapshotBaseName(outputNodesFile, snapshotBase, multipleDots)) {
    return fail(console, "The output nodes file '" + outputNodesFile + "' names no file.", true);
  }

  std::string error;
  meshing::MeshTextReader nodesReader;
  meshing::MeshTextReader trianglesReader;
  if (!nodesReader.open(nodesFile)) {
    return fail(console, "Cannot open the nodes file: " + nodesReader.error(), true);
  }
  if (!trianglesReader.open(trianglesFile)) {
    return fail(console, "Cannot open the triangles file: " + trianglesReader.error(), true);
  }
  int64_t nodeCount = 0;
  int64_t triangleCount = 0;
  if (!MFEMeshFiles::readRecordCount(nodesReader, meshing::kNodeRecord, nodeCount, error) ||
      !MFEMeshFiles::readRecordCount(trianglesReader, meshing::kTriangleRecord, triangleCount,
                                     error)) {
    return fail(console, error, true);
  }
  console << "Number of nodes: " << nodeCount << "\n"
          << "Number of triangles: " << triangleCount << "\n\n";
  if (nodeCount == 0) {
    return fail(console, nodesFile + ": the mesh has no nodes.", true);
  }

  MFEMesh mesh;
  console << "reading nodes \n";
  if (!MFEMeshFiles::readNodes(nodesReader, nodeCount, mesh, error)) {
    return fail(console, error, true);
  }
  console << "end reading nodes\n";
  nodesReader.close();
  if (m_Cancel) {
    return cancelled();
  }
  if (smoothTripleLines) {
    console << "reading edges \n";
    if (!MFEMeshFiles::readEdges(edgesFile, mesh, console, error)) {
      return fail(console, error, true);
    }
  }
  if (m_Cancel) {
    return cancelled();
  }
  console << "reading triangles: \n";
  if (!MFEMeshFiles::readTriangles(trianglesReader, triangleCount, mesh, error)) {
    return fail(console, error, true);
  }
  console << "end reading triangles\n";
  trianglesReader.close();
  if (m_Cancel) {
    return cancelled();
  }

  double minimum[3], maximum[3];
  boundingBox(mesh, minimum, maximum);
  console << "Model Dimensions as Min, Max: \n";
  const char* axisNames[3] = {"X (0): ", "Y (1): ", "Z (2): "};
  for (int k = 0; k < 3; ++k) {
    console << axisNames[k] << minimum[k] << " " << maximum[k] << "\n";
  }
  if (!(maximum[1] > 0.0)) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << "The largest y coordinate of the mesh is " << maximum[1]
         << "; the time step needs it above 0.";
    return fail(console, text.str(), true);
  }
  const double dt = 10.0 / maximum[1] * 0.00004;
  if (!std::isfinite(dt)) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << "The largest y coordinate of the mesh is " << maximum[1] << "; the time step 10 / "
         << maximum[1] << " * 0.00004 is not a finite number.";
    return fail(console, text.str(), true);
  }
  assignConstraintCodes(mesh, minimum, maximum, nodeConstraints, constrainSurfaceNodes,
                        constrainQuadPoints, console);

  // Snapshots and the smoothed nodes are renamed onto their names only once the whole run has
  // succeeded; a failed or cancelled run removes them with the set.
  TavoOutputSet outputs;
  MFESmoothingStep steps(mesh, smoothTripleLines, console);
  if (iterationSteps >= 1 && !steps.buildSystem(error)) {
    return fail(console, error, false);
  }
  double window[QualityWindow] = {};
  double rollingAverage = 10.0;
  const double triangles = double(mesh.triangleCount());
  // 64-bit, so that the last of INT32_MAX steps does not overflow the counter.
  for (int64_t s = 1; s <= iterationSteps; ++s) {
    if (m_Cancel) {
      return cancelled();
    }
    console << "Update loop: " << s << "\n";
    const MFEStepStatistics statistics =
        steps.assemble(MFESmoothingStep::qualityWeight(s, iterationSteps));
    if (nodeConstraints || constrainQuadPoints) {
      steps.fixConstrainedRows();
    }
    if (const int64_t row = MFESmoothingStep::firstNonFinite(steps.rhs()); row >= 0) {
      return fail(console,
                  "Step " + std::to_string(s) + ": the force on node " + std::to_string(row / 3) +
                      " is not finite.",
                  false);
    }
    const int iterations = steps.solve();
    m_SolverIterations.push_back(iterations);
    console << iterations << " iterations ... \n";
    if (const int64_t row = MFESmoothingStep::firstNonFinite(steps.velocity()); row >= 0) {
      return fail(console,
                  "Step " + std::to_string(s) + ": the velocity of node " +
                      std::to_string(row / 3) + " is not finite.",
                  false);
    }

    if (s - 1 < QualityWindow) {
      window[s - 1] = statistics.largestQuality;
    } else {
      double sum = 0.0;
      for (int w = 0; w + 1 < QualityWindow; ++w) {
        window[w] = window[w + 1];
      }
      window[QualityWindow - 1] = statistics.largestQuality;
      for (double value : window) {
        sum += value;
      }
      rollingAverage = sum / QualityWindow;
    }
    console << "Maximum circularity quality ... " << statistics.largestQuality
            << "   - high is bad, low is good\n"
            << "Rolling Average circularity quality ... " << rollingAverage << "\n"
            << "Average circularity quality ... " << statistics.qualitySum / triangles << "\n"
            << "Smallest min. dihedral angle ... " << statistics.smallestAngle * 180 / Pi
            << "   - low is bad, high is good\n"
            << "Average min. dihedral angle ... " << statistics.angleSum / triangles * 180 / Pi
            << "\n"
            << "Largest min. dihedral angle ... " << statistics.largestAngle * 180 / Pi << "\n\n";

    if (multipleDots) {
      console << "WARNING: multiple \".\" in file name: " << outputNodesFile << "\n"
              << "\t Using: ." << snapshotBase << "As basename\n";
    }
    steps.moveNodes(dt, nodeConstraints);
    if (s % SnapshotInterval == 0 &&
        !MFEMeshFiles::writeUcdSnapshot(outputs, snapshotName(snapshotBase, s), mesh, error)) {
      return fail(console, error, true);
    }
    console << std::flush;
  }

  if (!MFEMeshFiles::writeSmoothedNodes(outputs, outputNodesFile, mesh, error) ||
      !MFEMeshFiles::commitOutputs(outputs, error)) {
    return fail(console, error, true);
  }
  console << "Finished the smoothing \n"
          << "You can combine the nodes and triangles to do further analysis or smoothing\n"
          << "Look for " << outputNodesFile << "\n"
          << std::flush;
  return 0;
}

}  // namespace Velmora
