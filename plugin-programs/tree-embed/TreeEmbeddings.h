#pragma once
// Embeddings of a tree pattern into a forest host.
//
// Counting: the pattern hangs from vertex 1. For every class t of isomorphic pattern subtrees
// and every host edge (p, h), down(t, h, p) counts the embeddings of such a subtree with its
// root on h and nothing on p's side. Only the edges where it can be part of a whole embedding
// get a cell: h's side must hold the subtree (as many vertices, as tall) and p's side the rest
// of the pattern. A long pattern thus has few cells per class (a path in itself: two), a short
// one in a large host about one per edge, kept then in a plain table. Its children go to distinct neighbours
// of h other than p; grouping the children by class turns the choice into the coefficient of x^m (m: how many
// children of each class) in the product over the neighbours j of (1 + sum_s down(s, j, h) x_s),
// truncated to degrees <= m. The product over all neighbours is built once per host vertex and
// divided by one factor for each p, so the work per host vertex is linear in its degree.
//
// Listing: vertices 1, 2, ... are placed in turn. In a tree host, placing a vertex fixes the
// images of its ancestors too (the path up to the placed part is the unique host path), so the
// placed part stays a subtree hanging from vertex 1. It extends to a full embedding exactly when
// at every placed vertex the unplaced children can be given distinct free neighbours where
// their subtrees fit (down > 0): a small bipartite matching. Every candidate is checked before
// it is taken, so the search never enters a branch without a line at its end. Which vertices
// each step places and which checks follow depend on the pattern alone and are worked out once;
// the last step checks nothing, so each of its candidates is a line.

#include <gmpxx.h>

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "EmbeddingLines.h"
#include "GraphTools.h"

class TreeEmbeddings {
 public:
  // pattern: a tree; host: a forest once loops are left out. Counts at once; keeps what List
  // needs only when forListing.
  TreeEmbeddings(const SimpleGraph& pattern, const SimpleGraph& host, bool forListing);
  // False when a pattern vertex has children of so many different kinds that the tables
  // would not fit; then nothing else here may be called.
  bool Counted() const { return counted_; }
  const mpz_class& Count() const { return count_; }
  void List(EmbeddingLines& lines);

 private:
  struct Frame;
  // Host vertices of more neighbours keep the lists of those that fit each class.
  static constexpr int32_t kCachedDegree = 16;
  // One step of the listing: the lowest vertex not yet placed, placed together with its unplaced
  // ancestors (their images follow from its own in a tree host).
  struct Step {
    int32_t vertex = 0;
    int32_t top = -1;                 // the placed vertex above the path; -1 for the root
    int32_t pathBegin = 0, size = 0;  // in planVertices_: the unplaced ancestors from the top, then vertex
    int32_t checks = 0;               // placing path vertex j is checked by checks_[checks + j]
    int32_t labelsEnd = 0;            // once placed, vertex .. labelsEnd - 1 all are
    int32_t far = -1;                 // a longer path: its blocks in far_
  };

  // After a placement, the unplaced children of one placed vertex u must still find distinct free
  // neighbours of u's image where their subtrees fit.
  struct Check {
    int32_t vertex = 0;
    int32_t freeBegin = 0, freeEnd = 0;      // in planVertices_: u's unplaced children
    int32_t placedBegin = 0, placedEnd = 0;  // in planVertices_: u's placed neighbours
    int32_t oneClass = -1;                   // the class of all unplaced children, if they share one
  };
  template <typename Number>
  struct CellTable;
  template <typename Number>
  struct CellTables;
  // The host edges (h -> j) where a subtree of class t fits below j, away from h (down(t, j, h)
  // > 0): a bit per position of the edge in h's list, in fitBits_, or the positions themselves,
  // in fitCells_, when they are few. By h's own positions, so that h's neighbours are looked up
  // side by side.
  struct FitTable {
    int64_t bits = -1;                // where its words start in fitBits_; -1: it has positions
    int32_t cells = 0, cellsEnd = 0;  // its positions in fitCells_, ascending
  };
  bool Fits(int32_t t, int32_t position) const {
    const FitTable& fit = fits_[t];
    if (fit.bits >= 0) return (fitBits_[fit.bits + (position >> 6)] >> (position & 63)) & 1;
    return std::binary_search(fitCells_.begin() + fit.cells, fitCells_.begin() + fit.cellsEnd, position);
  }
  // Sizes and heights of both sides of every host edge, and the edges ordered by them.
  void MeasureSides();
  const std::vector<int32_t>& SortedEdges(const std::vector<int32_t>& key, const std::vector<int32_t>& from,
                                          std::vector<int32_t>& sorted) const;
  // The edge positions where class t may have a cell, ascending; false (and no list) when they
  // are so many that the class takes every edge.
  bool CellsOf(int32_t t, std::vector<int32_t>& cells) const;
  // Fills count_, fits_ and rootCandidates_; false when the numbers outgrew the arithmetic or
  // the tables would not fit (counted_ false).
  // The classes in the order they are counted.
  std::vector<int32_t> CountingOrder() const;
  template <typename Arithmetic>
  bool CountAll(Arithmetic&& arithmetic);
  template <typename Arithmetic, typename Number>
  bool CountClass(int32_t t, Arithmetic& a, CellTables<Number>& down, Number& total);
  // The neighbours of h where a subtree of class t fits (below h), ascending, kept for the
  // program's run: for host vertices of many neighbours.
  std::span<const int32_t> Fitting(int32_t t, int32_t h);
  // The neighbours of h to try for a vertex of class t: all of them, filtered as they come when
  // fit is set (few neighbours), or the kept list of those that fit.
  struct Candidates {
    std::span<const int32_t> list;
    int32_t filter = -1;  // the class whose fit is checked per entry; -1: none
    int32_t edges = 0;    // where h's edges start, for the filter
    bool Fits(const TreeEmbeddings& e, size_t at) const {
      return filter < 0 || e.Fits(filter, edges + static_cast<int32_t>(at));
    }
  };
  Candidates CandidatesFor(int32_t t, int32_t h) {
    if (types_.ChildTypes(t).empty()) return {host_.Neighbours(h)};
    // Few neighbours are checked as they come; many are picked out once.
    if (host_.Degree(h) > kCachedDegree) return {Fitting(t, h)};
    return {host_.Neighbours(h), t, host_.offsets[h]};
  }
  void MakePlan();
  bool Passes(const Check& c) { return c.freeBegin == c.freeEnd || RoomForChildren(c); }
  bool RoomForChildren(const Check& c);
  bool MatchAll(int32_t hu, std::span<const int32_t> children);
  void MakeFrame(Frame& f, const Step& step);
  bool PlaceNext(Frame& f, const Step& step);
  void Place(int32_t v, int32_t h) {
    image_[v] = h;
    owner_[h] = v;
  }
  void Unplace(int32_t v) {
    owner_[image_[v]] = -1;
    image_[v] = -1;
  }

  const SimpleGraph& pattern_;
  const SimpleGraph& host_;
  RootedTree tree_;
  SubtreeTypes types_;
  bool counted_ = true;
  mpz_class count_;
  bool forListing_;
  std::vector<int32_t> reverse_;  // host edge position (h -> j) to the position of (j -> h)
  // Per host edge position (h -> p): the vertices on h's side, and the longest path from h there.
  std::vector<int32_t> sideSize_, sideHeight_;
  std::vector<int32_t> componentSize_;              // per host vertex
  mutable std::vector<int32_t> bySize_, byHeight_;  // edge positions by side size, by height
  std::vector<int32_t> sizeFrom_, heightFrom_;      // where each value starts in bySize_, byHeight_
  int32_t slack_ = -1;                              // largest component's size minus the pattern's
  std::vector<int32_t> classSize_;                  // per class: vertices of its subtrees
  // Per class: where down(t, h, p) > 0; empty for leaves, which fit everywhere. Only for listing.
  std::vector<FitTable> fits_;
  std::vector<uint64_t> fitBits_;
  std::vector<int32_t> fitCells_;
  std::vector<int32_t> rootCandidates_;  // host vertices that vertex 1 can take, ascending

  // Listing: the order of placing, the same for every host (MakePlan).
  std::vector<Step> plan_;
  std::vector<Check> checks_;
  std::vector<int32_t> planVertices_;  // the steps' paths and the checks' vertex lists
  // Per step of a longer path: the path's images, one block per candidate, and the blocks by
  // ascending image of the step's vertex.
  struct FarBlocks {
    std::vector<int32_t> images, order;
  };
  std::vector<FarBlocks> far_;
  // Listing state.
  std::vector<int32_t> image_;
  std::vector<int32_t> owner_;
  std::unordered_map<int64_t, std::vector<int32_t>> fitting_;
  std::vector<Candidates> childLists_, farLists_;
  std::vector<size_t> farAt_;
  std::vector<std::pair<int32_t, size_t>> matchStack_;
  std::vector<uint32_t> matchStamp_, visitStamp_;
  std::vector<int32_t> matchedChild_;
  uint32_t match_ = 0, visit_ = 0;
};
