#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Velmora {

// The smoothing system's matrix, three rows and columns per mesh node, held as 3x3 blocks:
// one per pair of nodes that share a triangle, and a diagonal block for every node. The pattern
// is built once from the triangles; a node's blocks stand in the order in which a loop over the
// triangles (in file order, each triangle's corners in order) first pairs the node with each
// column node. That is the order in which a row-wise matrix would append its entries on first
// use, so summing a row block by block gives every product the same bits as that form.
class BlockSparseMatrix {
 public:
  // cornerNodes holds three node ids per triangle, each in 0 to nodeCount - 1. Builds the pattern
  // with every value 0; false (and a message) when it would not fit 32-bit indices.
  bool buildPattern(size_t nodeCount, const std::vector<int32_t>& cornerNodes, std::string& error);

  size_t nodeCount() const { return m_RowStart.empty() ? 0 : m_RowStart.size() - 1; }
  // Rows, and columns: three per node.
  size_t size() const { return 3 * nodeCount(); }
  size_t blockCount() const { return m_Columns.size(); }

  // The block in the rows of triangle t's corner rowCorner and the columns of its corner
  // columnCorner.
  uint32_t triangleBlock(size_t t, int rowCorner, int columnCorner) const {
    return m_TriangleBlocks[9 * t + 3 * size_t(rowCorner) + size_t(columnCorner)];
  }
  uint32_t diagonalBlock(size_t node) const { return m_DiagonalBlocks[node]; }
  // Nine values, row-major: entry (k, l) couples axis k of the row node with axis l of the
  // column node.
  double* blockValues(uint32_t block) { return &m_Values[9 * size_t(block)]; }
  const double* blockValues(uint32_t block) const { return &m_Values[9 * size_t(block)]; }

  // y = M x (y is resized to size()); returns x . y, summed from index 0 up.
  double multiply(const std::vector<double>& x, std::vector<double>& y) const;

 private:
  std::vector<uint32_t> m_RowStart;  // per node, its first block; one more at the end
  std::vector<uint32_t> m_Columns;   // column node of each block
  std::vector<uint32_t> m_DiagonalBlocks;
  std::vector<uint32_t> m_TriangleBlocks;  // nine per triangle
  std::vector<double> m_Values;
};

}  // namespace Velmora
