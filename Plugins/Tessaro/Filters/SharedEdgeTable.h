#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Velmora {
namespace meshing {

// The edges of one layer step's triangles, keyed by their unordered node pair, each with the
// numbers of the triangles that contain it in the order they were added. Edges hang in a list
// per lower node index, so a lookup walks the few edges of one node.
class SharedEdgeTable {
 public:
  // Sizes the per-node list heads for node indices 0 to nodeCount - 1; drops every edge.
  void resize(size_t nodeCount);
  // Adds the triangle to the edge of nodes a and b (made when absent); returns the edge's id.
  int32_t add(int32_t a, int32_t b, int32_t triangle);
  // Calls visit(triangle number) for every triangle of the edge, in the order added.
  template <typename Visit>
  void forEachTriangle(int32_t edge, Visit visit) const {
    for (int32_t link = m_Edges[size_t(edge)].firstLink; link >= 0;
         link = m_Links[size_t(link)].next) {
      visit(m_Links[size_t(link)].triangle);
    }
  }
  size_t edgeCount() const { return m_Edges.size(); }
  // Drops every edge, touching only the list heads in use.
  void clear();

 private:
  struct Edge {
    int32_t low;
    int32_t high;
    int32_t nextAtLow;
    int32_t firstLink;
    int32_t lastLink;
  };
  struct Link {
    int32_t triangle;
    int32_t next;
  };
  std::vector<int32_t> m_Heads;
  std::vector<Edge> m_Edges;
  std::vector<Link> m_Links;
};

}  // namespace meshing
}  // namespace Velmora
