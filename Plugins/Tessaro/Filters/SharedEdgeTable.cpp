/*
 * Finds or creates the edge of a node pair by walking the list kept under its lower node, and
 * chains each added triangle to that edge, using vector indices as links and -1 as the end.
 */
#include "Plugins/Tessaro/Filters/SharedEdgeTable.h"

#include <algorithm>

namespace Velmora {
namespace meshing {

void SharedEdgeTable::resize(size_t nodeCount) {
  m_Heads.assign(nodeCount, -1);
  m_Edges.clear();
  m_Links.clear();
}

int32_t SharedEdgeTable::add(int32_t a, int32_t b, int32_t triangle) {
  // Ordering the pair makes add(7, 3, t) and add(3, 7, t) meet at the same edge, under node 3.
  const int32_t low = std::min(a, b);
  const int32_t high = std::max(a, b);
  int32_t edge = m_Heads[size_t(low)];
  while (edge >= 0 && m_Edges[size_t(edge)].high != high) {
    edge = m_Edges[size_t(edge)].nextAtLow;
  }
  if (edge < 0) {
    edge = int32_t(m_Edges.size());
    // The new edge goes in front of the list, with the former head as its successor.
    m_Edges.push_back(Edge{low, high, m_Heads[size_t(low)], -1, -1});
    m_Heads[size_t(low)] = edge;
  }
  const int32_t link = int32_t(m_Links.size());
  m_Links.push_back(Link{triangle, -1});
  Edge& e = m_Edges[size_t(edge)];
  // Appending at the tail keeps triangles in the order added; only the first one sets firstLink.
  if (e.lastLink >= 0) {
    m_Links[size_t(e.lastLink)].next = link;
  } else {
    e.firstLink = link;
  }
  e.lastLink = link;
  return edge;
}

void SharedEdgeTable::clear() {
  for (const Edge& e : m_Edges) {
    m_Heads[size_t(e.low)] = -1;
  }
  m_Edges.clear();
  m_Links.clear();
}

}  // namespace meshing
}  // namespace Velmora
