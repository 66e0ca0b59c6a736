#pragma once
// The invariants of a tree, each in linear time apart from sorting children by class. The tree is
// given as parents in preorder (parent[0] < 0; every other vertex's parent is the vertex before it
// or one of that vertex's ancestors: a depth-first numbering), or as a SimpleGraph for which
// IsSimpleTree holds, numbered so by ParentsOf. The lists of vertices are 0-based.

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
// What to compute: each flag costs only its own part of one walk over the parents.
struct TreeWanted {
  bool degrees = false;     // leaves, least and largest degree
  bool sizes = false;       // Wiener index
  bool centroids = false;   // centroid
  bool matching = false;    // matching and independence
  bool domination = false;  // domination
  bool distances = false;   // diameter, radius, centre
  bool classes = false;     // automorphisms
  bool canonical = false;   // canonical form
  bool operator==(const TreeWanted&) const = default;
};
void ComputeTreeValues(const SimpleGraph& tree, const TreeWanted& wanted, TreeValues& out,
                       TreeScratch& scratch);
// The same from parents; centroids (when given) receives the centroids, ascending. False when the
// parents are not in preorder. A scratch that walked the tree before takes over the part of the
// walk that the two trees' parents share from vertex 0 on.
bool ComputeTreeValues(std::span<const int32_t> parent, const TreeWanted& wanted, TreeValues& out,
                       TreeScratch& scratch, std::vector<int32_t>* centroids = nullptr);
// The tree's parents in preorder from vertex 0 (neighbours ascending), into scratch.parents, and
// the vertex of tree at each place into scratch.label.
void ParentsOf(const SimpleGraph& tree, TreeScratch& scratch);

// Buffers of one thread for the functions above.
struct TreeScratch {
  // A vertex on the walk's root path: what its subtree gave so far.
  struct Frame {
    int32_t vertex = 0, children = 0, size = 1, height = 0, deepest = -1;
    uint8_t matched = 0, dominated = 0, chosen = 0;
  };
  // What the finished subtrees gave.
  struct Totals {
    unsigned __int128 wiener = 0;
    int32_t leaves = 0, least = INT32_MAX, most = 0, matching = 0, domination = 0;
    int32_t longest = 0, bend = 0, arm = -1, shorter = 0;  // a longest path: where it bends, its arms
  };
  // The last walk, kept for the next tree to take over what they share.
  std::vector<int32_t> walkedParents;
  TreeWanted walkedFor;
  int32_t walked = -1;        // vertices walked; -1 when there is nothing to take over
  std::vector<Frame> frames;  // the root path, by depth
  int32_t top = 0;            // the depth of the last vertex
  Totals totals;
  std::vector<int32_t> depthOf;
  // Before each vertex entered: the totals, the depth of the root path, and where its changed
  // records begin in the path and in the undo log.
  std::vector<Totals> totalsAt;
  std::vector<int32_t> topAt, lowAt, undoAt;
  std::vector<Frame> undo;
  std::vector<int32_t> sizeOf, deepestOf;    // per vertex once finished, for the centroids and centres
  int32_t bend = 0, arm = -1, shorter = 0;   // the longest path of the last tree
  std::vector<int32_t> parents, label;       // ParentsOf
  std::vector<int32_t> adjOffsets, adj;      // the lists, for rerooting at the centre
  std::vector<int32_t> dist, parent, order;  // searches
  std::vector<int32_t> height, byHeight, heightStart;  // rooted at the centre
  std::vector<int32_t> type, keys, keyLength, representative;
  std::vector<std::pair<int32_t, int32_t>> stack;
};
