#pragma once
// The invariants of a tree, each in linear time apart from sorting children by class. The tree is
// given as parents (parent[0] < 0, 0 <= parent[v] < v otherwise: a breadth-first or preorder
// numbering), or as a SimpleGraph for which IsSimpleTree holds, numbered so by ParentsOf. The
// lists of vertices are 0-based.

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "graph/SimpleGraph.h"

struct TreeScratch;

// A longest path, from the farthest vertex from vertex 0's farthest vertex, written from its end
// of lower number. Neighbours are taken in ascending order, so the path depends only on the lists.
std::vector<int32_t> LongestPath(const SimpleGraph& tree);
// The middle vertex or the two middle vertices of a longest path, ascending.
std::vector<int32_t> CentresOnPath(const std::vector<int32_t>& path);
// The vertices whose largest branch is smallest, ascending.
std::vector<int32_t> Centroids(const SimpleGraph& tree);
// Sum of the distances of all pairs, in decimal.
std::string WienerIndexText(const SimpleGraph& tree);
// The order of the automorphism group, in decimal.
std::string AutomorphismCountText(const SimpleGraph& tree);
// See CanonicalFormOf in Invariants.h.
std::string TreeCanonicalForm(const SimpleGraph& tree);

// All tree columns at once, for the batch: the values that fit in 64 bits as numbers, and
// the automorphism count and Wiener index also as decimal text when they do not.
struct TreeValues {
  int64_t minDegree = 0, maxDegree = 0;
  int64_t leaves = 0, diameter = 0, radius = 0, centerSize = 0, centroidSize = 0;
  int64_t independence = 0, matching = 0, domination = 0;
  bool wienerFits = true, automorphismsFit = true;
  int64_t wiener = 0, automorphisms = 0;
  std::string wienerText, automorphismsText;  // only where they do not fit
  std::string canonicalForm;                  // only when asked for
};
struct TreeWanted {
  bool distances = false;  // diameter, radius, centre
  bool branches = false;   // centroid, Wiener, matching, independence, domination
  bool classes = false;    // automorphisms
  bool canonical = false;  // canonical form
};
void ComputeTreeValues(const SimpleGraph& tree, const TreeWanted& wanted, TreeValues& out,
                       TreeScratch& scratch);
// The same from parents; centroids (when given) receives the centroids, ascending.
void ComputeTreeValues(std::span<const int32_t> parent, const TreeWanted& wanted, TreeValues& out,
                       TreeScratch& scratch, std::vector<int32_t>* centroids = nullptr);
// The tree's parents in breadth-first order from vertex 0, into scratch.parents, and the vertex of
// tree at each place into scratch.label.
void ParentsOf(const SimpleGraph& tree, TreeScratch& scratch);

// Buffers of one thread for the functions above.
struct TreeScratch {
  std::vector<int32_t> parents, label;                 // ParentsOf
  std::vector<int32_t> children, second, deepest;      // per vertex, from the parents
  std::vector<int32_t> adjOffsets, adj;                // the lists, for rerooting at the centre
  std::vector<int32_t> dist, parent, order;            // breadth-first search
  std::vector<int32_t> height, byHeight, heightStart;  // rooted at the centre
  std::vector<int32_t> type, keys, keyLength, representative;
  std::vector<std::pair<int32_t, int32_t>> stack;
  std::vector<int64_t> size;
  std::vector<uint8_t> matched, dominated, chosen;
};
