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
// What to compute: each flag costs only its own pass over the parents.
struct TreeWanted {
  bool degrees = false;     // leaves, least and largest degree
  bool sizes = false;       // Wiener index
  bool centroids = false;   // centroid
  bool matching = false;    // matching and independence
  bool domination = false;  // domination
  bool distances = false;   // diameter, radius, centre
  bool classes = false;     // automorphisms
  bool canonical = false;   // canonical form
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
  // What one walk back over the parents keeps per vertex.
  struct Walked {
    int32_t children = 0, size = 1, height = 0, deepest = -1;
    uint8_t matched = 0, dominated = 0, chosen = 0;
  };
  std::vector<Walked> walked;
  int32_t bend = 0, arm = -1, shorter = 0;             // a longest path, as Walk found it
  std::vector<int32_t> parents, label;                 // ParentsOf
  std::vector<int32_t> adjOffsets, adj;                // the lists, for rerooting at the centre
  std::vector<int32_t> dist, parent, order;            // breadth-first search
  std::vector<int32_t> height, byHeight, heightStart;  // rooted at the centre
  std::vector<int32_t> type, keys, keyLength, representative;
  std::vector<std::pair<int32_t, int32_t>> stack;
};
