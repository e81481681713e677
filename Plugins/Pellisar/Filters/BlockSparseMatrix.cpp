/*
 * Turns a triangle list into a sparse pattern of 3x3 blocks and multiplies the resulting matrix by
 * a vector. buildPattern has to run before multiply: it collects the triangles around each node,
 * derives each row's columns from them, and records where the diagonal and triangle blocks landed.
 * One index serves a block throughout, so block b has its column node in m_Columns[b] and its nine
 * values from m_Values[9 * b].
 */
#include "Plugins/Pellisar/Filters/BlockSparseMatrix.h"

#include <limits>

namespace Velmora {

namespace {

// Position of column in the blocks [first, last), or last.
uint32_t findColumn(const std::vector<uint32_t>& columns, uint32_t first, uint32_t last,
                    uint32_t column) {
  for (uint32_t b = first; b < last; ++b) {
    if (columns[b] == column) {
      return b;
    }
  }
  return last;
}

}  // namespace

bool BlockSparseMatrix::buildPattern(size_t nodeCount, const std::vector<int32_t>& cornerNodes,
                                     std::string& error) {
  constexpr size_t limit = std::numeric_limits<uint32_t>::max();
  // The tests below divide instead of multiplying, so they cannot overflow, and the first one
  // keeps limit - nodeCount from wrapping.
  const size_t triangleCount = cornerNodes.size() / 3;
  // Each triangle adds at most three blocks to each of its three rows.
  if (nodeCount > limit / 3 || cornerNodes.size() > limit ||
      triangleCount > (limit - nodeCount) / 9) {
    error = "The mesh is too large for the smoothing system (" + std::to_string(nodeCount) +
            " nodes, " + std::to_string(triangleCount) + " triangles).";
    return false;
  }

  // The triangles around each node, in file order (once per corner the node occupies).
  std::vector<uint32_t> incidenceStart(nodeCount + 1, 0);
  for (int32_t node : cornerNodes) {
    // Counting one slot ahead lets the running sum below yield start positions: triangles (0, 1,
    // 2) and (2, 1, 3) count to 0, 1, 2, 2, 1 and sum to 0, 1, 3, 5, 6.
    ++incidenceStart[size_t(node) + 1];
  }
  for (size_t n = 0; n < nodeCount; ++n) {
    incidenceStart[n + 1] += incidenceStart[n];
  }
  std::vector<uint32_t> incidence(cornerNodes.size());
  {
    // The fill advances a copy, because the row loop below still needs the starts.
    std::vector<uint32_t> next(incidenceStart.begin(), incidenceStart.end() - 1);
    for (size_t c = 0; c < cornerNodes.size(); ++c) {
      incidence[next[size_t(cornerNodes[c])]++] = uint32_t(c / 3);
    }
  }

  m_RowStart.assign(nodeCount + 1, 0);
  m_Columns.clear();
  m_Columns.reserve(incidence.size() + nodeCount);
  m_DiagonalBlocks.resize(nodeCount);
  for (size_t node = 0; node < nodeCount; ++node) {
    const uint32_t first = uint32_t(m_Columns.size());
    for (uint32_t i = incidenceStart[node]; i < incidenceStart[node + 1]; ++i) {
      const int32_t* corners = &cornerNodes[3 * size_t(incidence[i])];
      for (int c = 0; c < 3; ++c) {
        const uint32_t column = uint32_t(corners[c]);
        // A miss returns the end bound, here the current size, so a column shared by several
        // triangles is stored once. With the two triangles above, node 1 gets columns 0, 1, 2, 3
        // as blocks 3 to 6, and its diagonal is block 4.
        if (findColumn(m_Columns, first, uint32_t(m_Columns.size()), column) == m_Columns.size()) {
          m_Columns.push_back(column);
        }
      }
    }
    // A node of no triangle only gets its diagonal.
    if (m_Columns.size() == first) {
      m_Columns.push_back(uint32_t(node));
    }
    m_RowStart[node + 1] = uint32_t(m_Columns.size());
    m_DiagonalBlocks[node] = findColumn(m_Columns, first, m_RowStart[node + 1], uint32_t(node));
  }
  m_Columns.shrink_to_fit();
  // Frees the memory before the nine entries per triangle are allocated.
  incidence = std::vector<uint32_t>();
  incidenceStart = std::vector<uint32_t>();

  m_TriangleBlocks.resize(9 * triangleCount);
  for (size_t t = 0; t < triangleCount; ++t) {
    const int32_t* corners = &cornerNodes[3 * t];
    for (int row = 0; row < 3; ++row) {
      const size_t rowNode = size_t(corners[row]);
      for (int column = 0; column < 3; ++column) {
        // The search succeeds because the row loop added all three corners to each corner's row.
        m_TriangleBlocks[9 * t + 3 * size_t(row) + size_t(column)] = findColumn(
            m_Columns, m_RowStart[rowNode], m_RowStart[rowNode + 1], uint32_t(corners[column]));
      }
    }
  }
  m_Values.assign(9 * m_Columns.size(), 0.0);
  return true;
}

double BlockSparseMatrix::multiply(const std::vector<double>& x, std::vector<double>& y) const {
  const size_t nodes = nodeCount();
  // y must not be the same vector as x, since later rows still read x after y is written.
  y.resize(3 * nodes);
  double xy = 0.0;
  for (size_t node = 0; node < nodes; ++node) {
    double y0 = 0.0, y1 = 0.0, y2 = 0.0;
    for (uint32_t b = m_RowStart[node]; b < m_RowStart[node + 1]; ++b) {
      const double* v = &m_Values[9 * size_t(b)];
      const double* xc = &x[3 * size_t(m_Columns[b])];
      // Adding the products one at a time fixes the rounding order; adding a sum of three could
      // change the last bits.
      y0 += v[0] * xc[0];
      y0 += v[1] * xc[1];
      y0 += v[2] * xc[2];
      y1 += v[3] * xc[0];
      y1 += v[4] * xc[1];
      y1 += v[5] * xc[2];
      y2 += v[6] * xc[0];
      y2 += v[7] * xc[1];
      y2 += v[8] * xc[2];
    }
    y[3 * node] = y0;
    y[3 * node + 1] = y1;
    y[3 * node + 2] = y2;
    xy += x[3 * node] * y0;
    xy += x[3 * node + 1] * y1;
    xy += x[3 * node + 2] * y2;
  }
  return xy;
}

}  // namespace Velmora
