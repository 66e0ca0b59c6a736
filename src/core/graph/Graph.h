#pragma once
// The in-memory graph record.
// Vertices are numbered 1..n; per-vertex tables are indexed with v-1,
// except offsets, which is indexed with v itself.

#include <cstdint>
#include <string>
#include <vector>

struct VertexTag {
  int32_t depth = 0;   // edges from the root
  int32_t height = 0;  // vertices on the longest path down to a leaf: 1 for a leaf
  int32_t degree = 0;  // entries in the vertex's list
  int32_t column = 0;  // horizontal slot in the layered layout
  int32_t x = 0;       // place in the picture, in pixels
  int32_t y = 0;
};

enum class Shape : uint8_t { None = 0, Point = 1, Chain = 2, Star = 3, Tree = 4 };

struct TreeTag {
  std::vector<int32_t> offsets;     // n+1 entries; empty when n is 0
  std::vector<int32_t> neighbours;  // the lists of vertices 1..n, one after another
  std::vector<VertexTag> vertices;  // vertex v is element v-1
  int32_t vertexCount = 0;
  int32_t edgeCount = 0;
  int32_t componentCount = 0;
  int32_t cyclomaticNumber = 0;
  int32_t root = 0;
  Shape shape = Shape::None;
  // One list per depth 0..height(root)-1, each in left-to-right order;
  // empty while absent.
  std::vector<std::vector<int32_t>> levels;
  int32_t maxLevelWidth = 0;
  int32_t isTree = 0;
  std::string name;
};

// Releases what the record owns; the record may be reused or dropped afterwards.
void FreeGraph(TreeTag& g);
