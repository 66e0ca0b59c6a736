#pragma once
// Embeddings of any pattern graph into any host graph by backtracking: pattern vertices are
// placed one by one, each on a free host vertex of sufficient degree that is joined to the
// images of the pattern neighbours placed before it (and has a loop where the pattern has one).

#include <gmpxx.h>

#include <cstdint>
#include <span>
#include <vector>

#include "EmbeddingLines.h"
#include "graph/SimpleGraph.h"

class GeneralEmbeddings {
 public:
  GeneralEmbeddings(const SimpleGraph& pattern, const SimpleGraph& host);
  // Searches in an order that keeps the placed part connected; isolated pattern vertices are
  // not searched but counted as the ways to pick them from the free host vertices.
  mpz_class Count();
  // Places vertices 1, 2, ... in turn, each on its candidates in ascending order, which gives
  // the lines in ascending order of the images.
  void List(EmbeddingLines& lines);

 private:
  // Runs the search over order; complete() is called for each full placement and returns
  // false to stop.
  template <typename Complete>
  void Search(const std::vector<int32_t>& order, Complete complete);
  bool Fits(int32_t v, int32_t h, std::span<const int32_t> placedNeighbours) const;
  bool CannotFit() const;

  void Place(int32_t v, int32_t h);
  void Free(int32_t v);

  // The free host vertices as bits, with a level above for each word that has one set, and so
  // on: the first free vertex from a place on is found in a few steps, however many are taken
  // (a pattern vertex without placed neighbours takes the free ones in turn).
  class FreeVertices {
   public:
    explicit FreeVertices(int32_t n);
    int32_t NextFrom(int32_t x) const;  // the first free vertex >= x, or -1
    void Set(int32_t h, bool free);

   private:
    int64_t Next(size_t level, int64_t x) const;
    std::vector<std::vector<uint64_t>> levels_;
  };

  const SimpleGraph& pattern_;
  const SimpleGraph& host_;
  std::vector<int32_t> image_;  // per pattern vertex; -1 while unplaced
  std::vector<int32_t> owner_;  // per host vertex; -1 while free
  FreeVertices free_;
};
