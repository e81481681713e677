// Cube triangulation: the face edges of every cube grouped by grain pair, each group ordered
// into a chain and the chain closed into triangles. Both passes group and order alike and store
// the edges back turned as the ordering left them, so the triangulation pass sees the edges as
// the counting pass and the cubes before it left them.
#include "Plugins/Vorlund/Filters/CubeTriangulation.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace Velmora {
namespace VolumeMesh {

namespace {

bool sameGrains(const FaceEdge& a, const FaceEdge& b) {
  return (a.grain[0] == b.grain[0] && a.grain[1] == b.grain[1]) ||
         (a.grain[0] == b.grain[1] && a.grain[1] == b.grain[0]);
}

void turnRound(FaceEdge& edge) {
  std::swap(edge.node[0], edge.node[1]);
  std::swap(edge.grain[0], edge.grain[1]);
}

bool sharesOneNode(const FaceEdge& a, const FaceEdge& b) {
  const int32_t shared = int32_t(a.node[0] == b.node[0]) + int32_t(a.node[0] == b.node[1]) +
                         int32_t(a.node[1] == b.node[0]) + int32_t(a.node[1] == b.node[1]);
  return shared == 1;
}

// Seed-and-queue grouping. Closed loops (case 0) follow node 1 of each edge forward, turning an
// edge round when it meets head to head; the other cases take every edge that shares one node
// and turn nothing.
void groupEdges(Cube& cube, CubeCase cubeCase, CubeChains& chains) {
  bool assigned[kMaxCubeEdges] = {};
  int32_t queued = 0;
  chains.count = 0;
  for (int32_t seed = 0; seed < cube.edgeCount; ++seed) {
    if (assigned[seed]) {
      continue;
    }
    const int32_t begin = queued;
    chains.order[queued++] = seed;
    assigned[seed] = true;
    for (int32_t q = begin; q < queued; ++q) {
      const FaceEdge& current = cube.edges[chains.order[q]];
      for (int32_t e = 0; e < cube.edgeCount; ++e) {
        FaceEdge& edge = cube.edges[e];
        if (assigned[e] || !sameGrains(edge, current)) {
          continue;
        }
        bool joins = false;
        if (cubeCase != LoopCase) {
          joins = sharesOneNode(edge, current);
        } else if (edge.node[0] == current.node[1] && edge.node[1] != current.node[0]) {
          joins = true;
        } else if (edge.node[1] == current.node[1] && edge.node[0] != current.node[0]) {
          turnRound(edge);
          joins = true;
        }
        if (joins) {
          assigned[e] = true;
          chains.order[queued++] = e;
        }
      }
    }
    chains.chains[chains.count++] = CubeChain{begin, queued - begin, false};
  }
}

// Orders one group of a path or fan cube into a chain: from its edge at a face centre when it
// has one (case 1 looks at the first centre only, case 2 at all; the last match counts), else
// from its first edge as a closed loop; each following edge continues at node 1 of the last.
// False when a whole scan finds no edge to continue with.
bool orderChain(Cube& cube, CubeCase cubeCase, CubeChains& chains, CubeChain& chain) {
  int32_t* group = chains.order + chain.begin;
  const int32_t k = chain.length;
  const int32_t centresToTry = cubeCase == PathCase ? 1 : cube.centreCount;
  int32_t start = -1;
  bool startAtNode1 = false;
  for (int32_t i = 0; i < k; ++i) {
    const FaceEdge& edge = cube.edges[group[i]];
    for (int32_t c = 0; c < centresToTry; ++c) {
      if (edge.node[0] == cube.centres[c]) {
        start = i;
        startAtNode1 = false;
      } else if (edge.node[1] == cube.centres[c]) {
        start = i;
        startAtNode1 = true;
      }
    }
  }
  int32_t members[kMaxCubeEdges] = {};
  std::copy(group, group + k, members);
  chain.fromCentre = start >= 0;
  if (start < 0) {
    start = 0;
  } else if (startAtNode1) {
    turnRound(cube.edges[members[start]]);
  }
  int32_t length = 0;
  group[length++] = members[start];
  while (length < k) {
    const int32_t last = group[length - 1];
    const int64_t end = cube.edges[last].node[1];
    const int32_t before = length;
    for (int32_t i = 0; i < k && length < k; ++i) {
      FaceEdge& edge = cube.edges[members[i]];
      if (members[i] == last) {
        continue;
      }
      if (edge.node[0] == end) {
        group[length++] = members[i];
      } else if (edge.node[1] == end) {
        turnRound(edge);
        group[length++] = members[i];
      }
    }
    if (length == before) {
      return false;
    }
  }
  return true;
}

int32_t loopTriangleCount(int32_t k) { return k < 3 ? 0 : (k == 3 ? 1 : k - 2); }

}  // namespace

CubeCase cubeCaseOf(int32_t centres) {
  switch (centres) {
    case 0:
      return LoopCase;
    case 1:
      return NoCase;
    case 2:
      return PathCase;
    default:
      return FanCase;
  }
}

bool arrangeCubeChains(Cube& cube, CubeCase cubeCase, CubeChains& chains) {
  groupEdges(cube, cubeCase, chains);
  if (cubeCase == LoopCase) {
    return true;
  }
  for (int32_t c = 0; c < chains.count; ++c) {
    if (!orderChain(cube, cubeCase, chains, chains.chains[c])) {
      return false;
    }
  }
  return true;
}

int32_t chainTriangleCount(const CubeChain& chain, CubeCase cubeCase) {
  const int32_t k = chain.length;
  if (!chain.fromCentre) {
    return loopTriangleCount(k);
  }
  if (cubeCase == FanCase) {
    return k;
  }
  return k == 1 ? 0 : (k == 2 ? 1 : k - 1);
}

int32_t triangulateChain(const Cube& cube, const CubeChains& chains, int32_t chainIndex,
                         CubeCase cubeCase, CubeTriangle* out) {
  const CubeChain& chain = chains.chains[chainIndex];
  const int32_t* e = chains.order + chain.begin;
  const int32_t k = chain.length;
  int32_t made = 0;
  auto from = [&](int32_t i) { return cube.edges[e[i]].node[0]; };
  auto to = [&](int32_t i) { return cube.edges[e[i]].node[1]; };
  auto emit = [&](int64_t a, int64_t b, int64_t c, int32_t edgeOfGrains) {
    const FaceEdge& source = cube.edges[e[edgeOfGrains]];
    out[made++] = CubeTriangle{{a, b, c}, {source.grain[0], source.grain[1]}, chainIndex};
  };
  if (chain.fromCentre && cubeCase == FanCase) {
    const int64_t centre = 7 * (cube.site - 1) + 6;
    for (int32_t i = 0; i < k; ++i) {
      emit(centre, from(i), to(i), i);
    }
    return made;
  }
  if (!chain.fromCentre) {
    if (k == 3) {
      emit(from(0), from(1), from(2), 0);
      return made;
    }
    if (k < 4) {
      return made;
    }
  } else if (k == 2) {
    emit(from(0), from(1), to(1), 0);
    return made;
  } else if (k < 3) {
    return made;
  }
  // A strip from both ends of the chain towards its middle: a loop closes on from(e(k-1)) and
  // takes its back edges from e(k-2), a path closes on to(e(k-1)) and takes them from e(k-1).
  int64_t apex = chain.fromCentre ? to(k - 1) : from(k - 1);
  emit(from(0), to(0), apex, 0);
  int32_t front = 1;
  int32_t back = chain.fromCentre ? k - 1 : k - 2;
  const int32_t steps = chain.fromCentre ? k - 2 : k - 3;
  for (int32_t w = 1; w <= steps; ++w) {
    const int32_t i = (w % 2 == 1) ? front++ : back--;
    emit(from(i), to(i), apex, i);
    apex = (w % 2 == 1) ? to(i) : from(i);
  }
  return made;
}

namespace {

// Number of different grain ids among the cube's eight corners.
int32_t cornerGrainCount(const Lattice& lattice, int64_t site) {
  const int64_t offsets[8] = {0,
                              1,
                              1 + lattice.X,
                              lattice.X,
                              lattice.L,
                              1 + lattice.L,
                              1 + lattice.X + lattice.L,
                              lattice.X + lattice.L};
  int32_t seen[8];
  int32_t count = 0;
  for (int64_t offset : offsets) {
    const int32_t id = lattice.grain(site + offset);
    if (std::find(seen, seen + count, id) == seen + count) {
      seen[count++] = id;
    }
  }
  return count;
}

// Visits every cube that has a face edge, in site order, leaving out the cubes of the last row,
// column and layer (which would reach past the lattice). The first face-edge id of each face
// comes from running sums of the square counts at s, s + X and s + L.
template <typename Visit>
bool forEachCube(MeshData& mesh, Visit&& visit) {
  const Lattice& lattice = mesh.lattice;
  if (lattice.X < 2 || lattice.Y < 2 || lattice.Z < 2) {
    return true;
  }
  const uint8_t* squares = mesh.squares.data();
  auto edgesOn = [squares](int64_t site, int32_t orientation) {
    return int64_t(squareEdgeCount(squares[3 * (site - 1) + orientation]));
  };
  auto edgesAt = [&edgesOn](int64_t site) {
    return edgesOn(site, 0) + edgesOn(site, 1) + edgesOn(site, 2);
  };
  int64_t base = 0;
  int64_t baseX = 0;
  int64_t baseL = 0;
  for (int64_t t = 1; t <= lattice.L; ++t) {
    baseL += edgesAt(t);
    if (t == lattice.X) {
      baseX = baseL;
    }
  }
  Cube cube;
  int64_t site = 1;
  for (int64_t z = 0; z + 1 < lattice.Z; ++z) {
    for (int64_t y = 0; y < lattice.Y; ++y) {
      for (int64_t x = 0; x < lattice.X; ++x, ++site) {
        const int64_t here = edgesAt(site);
        if (x + 1 < lattice.X && y + 1 < lattice.Y) {
          const int64_t faceSite[6] = {
              site, site, site, site + 1, site + lattice.X, site + lattice.L};
          const int32_t faceOrientation[6] = {0, 1, 2, 2, 1, 0};
          const int64_t first[6] = {base,
                                    base + edgesOn(site, 0),
                                    base + edgesOn(site, 0) + edgesOn(site, 1),
                                    base + here + edgesOn(site + 1, 0) + edgesOn(site + 1, 1),
                                    baseX + edgesOn(site + lattice.X, 0),
                                    baseL};
          cube.site = site;
          cube.edgeCount = 0;
          cube.centreCount = 0;
          for (int32_t f = 0; f < 6; ++f) {
            const uint8_t square = squares[3 * (faceSite[f] - 1) + faceOrientation[f]];
            for (int32_t j = 0; j < squareEdgeCount(square); ++j) {
              cube.edgeIds[cube.edgeCount] = int32_t(first[f] + j);
              cube.edges[cube.edgeCount] = mesh.faceEdges[size_t(first[f] + j)];
              ++cube.edgeCount;
            }
            if (squareHasCentre(squareCode(square))) {
              cube.centres[cube.centreCount++] = squareCentreNode(faceSite[f], faceOrientation[f]);
            }
          }
          if (cube.edgeCount > 0) {
            if (!visit(cube)) {
              return false;
            }
            for (int32_t i = 0; i < cube.edgeCount; ++i) {
              mesh.faceEdges[size_t(cube.edgeIds[i])] = cube.edges[i];
            }
          }
        }
        base += here;
        baseX += edgesAt(site + lattice.X);
        baseL += edgesAt(site + lattice.L);
      }
    }
  }
  return true;
}

void failOpenChain(MeshData& mesh, int64_t site) {
  mesh.failureStatus = VolumeMeshOpenChain;
  mesh.failure = "The face edges of cube " + std::to_string(site) +
                 " do not close into chains; the volume cannot be meshed";
}

}  // namespace

bool countTriangles(MeshData& mesh) {
  int64_t byCase[3] = {0, 0, 0};
  const bool complete = forEachCube(mesh, [&mesh, &byCase](Cube& cube) {
    if (cube.edgeCount <= 2) {
      std::printf("\t? cube id = %lld, # face edges %d --> cannot form any loop!\n",
                  static_cast<long long>(cube.site), cube.edgeCount);
      return true;
    }
    const CubeCase cubeCase = cubeCaseOf(cube.centreCount);
    if (cubeCase == NoCase) {
      return true;
    }
    if (cube.centreCount > 2) {
      mesh.nodeKinds[size_t(7 * (cube.site - 1) + 6)] =
          int8_t(cornerGrainCount(mesh.lattice, cube.site));
    }
    CubeChains chains;
    if (!arrangeCubeChains(cube, cubeCase, chains)) {
      failOpenChain(mesh, cube.site);
      return false;
    }
    for (int32_t c = 0; c < chains.count; ++c) {
      const CubeChain& chain = chains.chains[c];
      if (cubeCase == LoopCase && chain.length < 3) {
        std::printf("\tsomething wrong in counting # case 0 triangles...%d %d\n", chain.length,
                    cube.edgeCount);
      }
      byCase[cubeCase] += chainTriangleCount(chain, cubeCase);
    }
    return true;
  });
  if (!complete) {
    return false;
  }
  std::printf("\tnumber of triangles for case 0, case 1 and case 2 = %lld %lld %lld\n",
              static_cast<long long>(byCase[0]), static_cast<long long>(byCase[1]),
              static_cast<long long>(byCase[2]));
  mesh.countedTriangles = byCase[0] + byCase[1] + byCase[2];
  return true;
}

bool findTriangles(MeshData& mesh) {
  const bool complete = forEachCube(mesh, [&mesh](Cube& cube) {
    if (cube.edgeCount <= 2) {
      return true;
    }
    const CubeCase cubeCase = cubeCaseOf(cube.centreCount);
    if (cubeCase == NoCase) {
      std::printf("Somthing's wrong in counting face centers turned on...\n");
      std::printf("%5d %10lld\n\n", cube.centreCount, static_cast<long long>(cube.site));
      return true;
    }
    CubeChains chains;
    if (!arrangeCubeChains(cube, cubeCase, chains)) {
      failOpenChain(mesh, cube.site);
      return false;
    }
    CubeTriangle triangles[kMaxCubeTriangles];
    int32_t made = 0;
    for (int32_t c = 0; c < chains.count; ++c) {
      made += triangulateChain(cube, chains, c, cubeCase, triangles + made);
    }
    return made == 0 || finishCubeTriangles(mesh, cube, triangles, made);
  });
  if (complete) {
    std::printf("\tnumber of triangles found = %5lld\n",
                static_cast<long long>(mesh.triangles.size()));
  }
  return complete;
}

}  // namespace VolumeMesh
}  // namespace Velmora
