#pragma once
// The independence polynomial (s_k: independent sets of k vertices) and the matching polynomial
// (m_k: matchings of k edges), as coefficient lists from the constant term up.
//
// A tree's come from its rooted subtrees: a vertex starts alone and folds in each finished child,
// so a walk over many trees that share a prefix (the census) keeps the folds along the prefix:
//
//   SubtreePolynomials<uint64_t> frame[depth];  // the root path of the walk
//   StartSubtree(frame[d], wanted);             // entering a vertex
//   FoldChild(frame[d - 1], frame[d], scratch, wanted);  // leaving it
//   IndependenceOf(frame[0], s);  // and frame[0].matchings, once the root is left
//
// Coefficients are of type C: uint64_t, exact for every tree of at most kTreeWordVertices
// vertices (every coefficient and every partial sum counts independent sets or matchings of a
// forest of at most 64 vertices, at most 2^63 + 1), or mpz_class at any size. Any other graph's
// come from splitting it into components and branching on a vertex down to forests, within a
// budget.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "graph/SimpleGraph.h"

inline constexpr int32_t kTreeWordVertices = 64;

template <typename C>
struct SubtreePolynomials {
  std::vector<C> without, with;         // independent sets of the subtree: root left out; root in
  std::vector<C> matchings, unmatched;  // matchings of the subtree; those leaving the root unmatched
};

struct PolynomialsWanted {
  bool independence = false;
  bool matching = false;
};

// A single vertex.
template <typename C>
void StartSubtree(SubtreePolynomials<C>& root, PolynomialsWanted wanted);
// Hangs child's subtree from parent's root. scratch: any buffer, reused.
template <typename C>
void FoldChild(SubtreePolynomials<C>& parent, const SubtreePolynomials<C>& child, std::vector<C>& scratch,
               PolynomialsWanted wanted);
// The whole subtree's independence polynomial: without + with.
template <typename C>
void IndependenceOf(const SubtreePolynomials<C>& root, std::vector<C>& out);

// What the columns derived from a list of positive coefficients read.
struct PolynomialShape {
  bool unimodal = true;          // s_0 <= ... <= s_m >= ... >= s_last for some m
  bool logConcave = true;        // s_k^2 >= s_(k-1) s_(k+1) at every inner k, compared exactly
  int64_t logConcaveBreaks = 0;  // the inner k where that fails
  int64_t mode = 0;              // the least k of a largest s_k
};
template <typename C>
PolynomialShape ShapeOf(std::span<const C> s);

// The coefficients in decimal, one space apart (a polynomial cell's text), and their sum.
template <typename C>
std::string CoefficientText(std::span<const C> s);
template <typename C>
std::string CoefficientSumText(std::span<const C> s);

// The polynomials of a graph given as parents in preorder (see ComputeTreeIntegers), or of any
// symmetric graph without loops, as texts of decimal coefficients (the ones wanted), with what is
// read from them. A polynomial whose work would exceed the budget is marked over: coefficient
// products (counted in 64-bit words), subgraphs built and branches taken, or branching nested
// deeper than kPolynomialDepth. Trees of at most kTreeWordVertices vertices always finish.
struct PolynomialTexts {
  bool independenceOver = false, matchingOver = false;
  std::string independence, independenceSum;
  std::string matching, matchingSum;
  PolynomialShape independenceShape;
};
inline constexpr int64_t kPolynomialBudget = int64_t{1} << 26;
inline constexpr int64_t kTreePolynomialBudget = int64_t{1} << 28;  // trees: coefficient products only
inline constexpr int32_t kPolynomialDepth = 1000;
// False when parent is not a preorder.
bool TreePolynomials(std::span<const int32_t> parent, PolynomialsWanted wanted, PolynomialTexts& out,
                     int64_t budget = kTreePolynomialBudget);
void GraphPolynomials(const SimpleGraph& g, PolynomialsWanted wanted, PolynomialTexts& out,
                      int64_t budget = kPolynomialBudget);
