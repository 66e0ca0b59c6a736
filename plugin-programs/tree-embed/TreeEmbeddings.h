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
// it is taken, so the search never enters a branch without a line at its end.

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
  template <typename Number>
  struct CellTable;
  // Which host edges a subtree of class t fits below (down > 0): a bit per edge position, or
  // the positions themselves when they are few.
  struct FitTable {
    std::vector<bool> bits;
    std::vector<int32_t> cells;  // ascending
    bool dense = false;
    bool Has(int32_t position) const {
      return dense ? bits[position] : std::binary_search(cells.begin(), cells.end(), position);
    }
  };
  // Sizes and heights of both sides of every host edge, and the edges ordered by them.
  void MeasureSides();
  const std::vector<int32_t>& SortedEdges(const std::vector<int32_t>& key, const std::vector<int32_t>& from,
                                          std::vector<int32_t>& sorted) const;
  // The edge positions where class t may have a cell, ascending; false (and no list) when they
  // are so many that the class takes every edge.
  bool CellsOf(int32_t t, std::vector<int32_t>& cells) const;
  // Fills count_, fits_ and rootCandidates_; false when the numbers outgrew the arithmetic or
  // the tables would not fit (counted_ false).
  template <typename Arithmetic>
  bool CountAll(Arithmetic&& arithmetic);
  template <typename Arithmetic, typename Number>
  bool CountClass(int32_t t, Arithmetic& a, std::vector<CellTable<Number>>& down, Number& total);
  // The neighbours of h where a subtree of class t fits (below h), ascending; in scratch, or
  // kept for the program's run when h has many neighbours.
  std::span<const int32_t> Fitting(int32_t t, int32_t h, std::vector<int32_t>& scratch);
  bool Matchable(int32_t u);
  bool MatchAll(int32_t hu);
  void MakeFrame(Frame& f, int32_t v);
  bool PlaceNext(Frame& f);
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
  std::vector<int32_t> rootCandidates_;  // host vertices that vertex 1 can take, ascending

  // Listing state.
  std::vector<int32_t> image_;
  std::vector<int32_t> owner_;
  std::unordered_map<int64_t, std::vector<int32_t>> fitting_;
  std::vector<int32_t> free_;
  std::vector<int32_t> matchScratch_;
  std::vector<std::vector<int32_t>> childScratch_, farScratch_;
  std::vector<std::span<const int32_t>> childLists_, farLists_;
  std::vector<size_t> farAt_;
  std::vector<std::pair<int32_t, size_t>> matchStack_;
  std::vector<uint32_t> matchStamp_, visitStamp_;
  std::vector<int32_t> matchedChild_;
  uint32_t match_ = 0, visit_ = 0;
};
