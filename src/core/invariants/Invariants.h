#pragma once
// Invariants of one graph by stable machine name (networkx's and SageMath's spelling where they
// have one), computed on demand into a row of values. Free functions over the caller's data: no
// shared state, so any number of threads may compute at once, each with its own scratch.
//
//   std::vector<Column> columns;
//   std::string error;
//   if (!ParseColumnList("diameter,leaves,automorphisms", columns, error)) fail(error);
//   InvariantScratch scratch;  // one per thread, reused from graph to graph
//   std::vector<Value> row;
//   ComputeInvariants(ViewOf(tree), columns, row, scratch);  // row[i] belongs to columns[i]
//   std::cout << row[0].Text();
//
// A graph whose lists are not symmetric has only its order; a graph that is not a tree leaves
// the tree-only columns empty. Empty means "not defined here", never a guess.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graph/Graph.h"
#include "graph/SimpleGraph.h"

// Real: a double. Fraction: an exact rational. Polynomial: a list of exact whole coefficients,
// lowest degree first.
enum class ColumnType : uint8_t {
  Integer,
  Boolean,
  Text,
  // Kinds of the polynomial and chemical columns.
  Real,
  Fraction,
  Polynomial,
};

// Every column, in the order the table shows them.
enum class Column : uint8_t {
  Order,               // vertices
  Size,                // edges: each listed pair once, each loop once
  NumberOfComponents,  // connected components
  MinDegree,           // a loop counts twice, as networkx counts it; empty without vertices
  MaxDegree,
  CyclomaticNumber,  // size - order + components
  IsTree,            // connected, at least one vertex, no cycle, no loop
  Leaves,            // trees: vertices of degree 1
  Diameter,          // connected graphs: the largest eccentricity
  Radius,            // connected graphs: the least eccentricity
  CenterSize,        // trees: vertices of least eccentricity (1 or 2)
  CentroidSize,      // trees: vertices whose largest branch is smallest (1 or 2)
  Automorphisms,     // exact order of the automorphism group (nauty for graphs that are not trees)
  WienerIndex,       // connected graphs: sum of the distances of all pairs, exact
  IndependenceNumber,
  MatchingNumber,
  DominationNumber,
  // The polynomial and chemical columns, not among the default columns. The polynomials and what
  // is read from them are for every graph without loops; the indices of degrees are for trees.
  IndependencePolynomial,        // s_k: independent sets of k vertices
  MatchingPolynomial,            // m_k: matchings of k edges
  IndependenceUnimodal,          // of the independence polynomial
  IndependenceLogConcave,        // s_k^2 >= s_(k-1) s_(k+1) at every inner k
  IndependenceLogConcaveBreaks,  // the inner k where it fails
  IndependenceMode,              // the least k of a largest s_k
  MerrifieldSimmonsIndex,        // independent sets
  HosoyaIndex,                   // matchings
  FirstZagrebIndex,              // trees: sum of the squared degrees
  SecondZagrebIndex,             // trees: sum over edges of the product of the two degrees
  RandicIndex,                   // trees: sum over edges of 1/sqrt(product of the two degrees)
  // The columns for every graph (forEveryGraph): not among the default columns.
  Density,        // exact fraction
  AverageDegree,  // exact fraction
  IsRegular,
  NumberOfTriangles,
  DegreeSequence,  // text: the degrees, non-increasing, a space apart
  Girth,           // a shortest cycle; empty for a forest
  Circumference,   // a longest cycle; empty for a forest
  IsBipartite,
  IsPlanar,
  IsEulerian,  // connected, every degree even
  IsHamiltonian,
  IsClawFree,
  IsChordal,
  VertexConnectivity,
  EdgeConnectivity,
  NumberOfSpanningTrees,  // exact
  CliqueNumber,
  ChromaticNumber,
  ChromaticIndex,
  LongestInducedPath,   // edges
  LongestInducedCycle,  // vertices; empty for a forest
  SpectralRadius,
  SecondLargestEigenvalue,
  SmallestEigenvalue,
  AlgebraicConnectivity,  // 0 for a disconnected graph
  LaplacianSpectralRadius,
  NumberOfZeroEigenvalues,  // exact, from the rank over the rationals
  Energy,
  NumberOfVertexOrbits,  // nauty
  CanonicalForm,         // equal exactly for isomorphic graphs; see CanonicalFormOf
};
inline constexpr int kColumnCount = static_cast<int>(Column::CanonicalForm) + 1;

struct ColumnInfo {
  Column column;
  const char* name;  // the machine name: command lines, filter expressions, table headers
  ColumnType type;
  bool treeOnly;       // the tree walk's own columns: empty for other graphs unless the README says
  bool forEveryGraph;  // added for every graph: not in the default columns nor in the tree walk
};
// All columns in enum order.
std::span<const ColumnInfo> AllColumns();
const ColumnInfo& InfoOf(Column c);
std::optional<Column> FindColumn(std::string_view name);
// Every column but the canonical form, which is long and serves the duplicates search, and the
// polynomial and chemical columns and the columns for every graph, which are chosen by name.
std::vector<Column> DefaultColumns();
// "a,b,c" (spaces around names allowed); false with a message naming an unknown or repeated name.
bool ParseColumnList(std::string_view list, std::vector<Column>& columns, std::string& error);

// One cell. Integers are exact: those beyond 64 bits (automorphisms, Wiener indices of huge
// trees) are kept as decimal digits. A fraction is exact too, kept as its lowest terms; a real
// number is a double; a polynomial is its whole coefficients, lowest degree first. A cell whose
// computation went over its budget is marked so: it is neither empty nor a value.
struct Value {
  enum class Kind : uint8_t {
    Empty,
    Integer,
    Boolean,
    BigInteger,
    Text,
    // Kinds of the polynomial and chemical columns.
    Real,
    Fraction,
    Polynomial,
    OverBudget,
  };
  Kind kind = Kind::Empty;
  int64_t integer = 0;  // Integer; Boolean as 0 or 1
  // BigInteger (digits, no sign), Text, Fraction ("p/q" in lowest terms, q > 1, or "p" when the
  // value is whole; a leading '-' when negative), Polynomial (decimal coefficients, one space apart)
  std::string text;
  double real = 0;  // Real

  static Value Int(int64_t v) { return {Kind::Integer, v, {}}; }
  static Value Bool(bool v) { return {Kind::Boolean, v ? 1 : 0, {}}; }
  static Value Real(double v) { return {Kind::Real, 0, {}, v}; }
  // numerator / denominator in lowest terms; denominator must not be 0.
  static Value Fraction(int64_t numerator, int64_t denominator);
  static Value Polynomial(std::span<const int64_t> coefficients);
  static Value OverBudget() { return {Kind::OverBudget, 0, {}}; }
  bool Empty() const { return kind == Kind::Empty; }
  // "" when empty, "true"/"false", the digits, the text, a real number in the shortest form that
  // reads back to the same double, the fraction, the coefficients, or kOverBudgetText.
  std::string Text() const;
};
// What a cell over its budget shows.
inline constexpr std::string_view kOverBudgetText = "over budget";
// A total order for sorting: numbers of every kind by exact value (a real number as the exact
// value of its double; NaN after every number), then polynomials (coefficient by coefficient from
// the lowest degree, a shorter list before its extensions), then texts by bytes, then cells over
// budget, then empty cells.
int CompareValues(const Value& a, const Value& b);

// Buffers of one thread, kept between graphs so that a batch allocates little.
struct InvariantScratch {
  struct Impl;
  InvariantScratch();
  ~InvariantScratch();
  InvariantScratch(const InvariantScratch&) = delete;
  InvariantScratch& operator=(const InvariantScratch&) = delete;
  Impl* impl;
};

// Fills row with one value per column, in the order of columns. Linear time per tree for every
// column; for other graphs the automorphisms and canonical form run nauty (empty above
// kMaxNautyVertices vertices, where nauty's time is not bounded well enough). The polynomials of
// graphs that are not trees, and of large trees, are exact within kPolynomialBudget (Polynomials.h)
// and over budget beyond it.
void ComputeInvariants(const GraphView& g, std::span<const Column> columns, std::vector<Value>& row,
                       InvariantScratch& scratch);
inline constexpr int32_t kMaxNautyVertices = 100'000;

// The row of integer and boolean columns (true as 1) for input known to be a tree, given as
// parents in preorder: parent[0] < 0 for the root, and every other vertex's parent is the vertex
// before it or one of that vertex's ancestors (a depth-first numbering, as an enumerator of trees
// gives). No cells are built, each column does only its own part of one walk, and a scratch takes
// over the walk of the tree before as far as the two trees' parents agree from vertex 0, so that
// walking millions of trees in order stays cheap. False when parent is not of that form (a row of
// zeros), or when a column is text or a value exceeds 64 bits (those cells zero).
bool ComputeTreeIntegers(std::span<const int32_t> parent, std::span<const Column> columns,
                         std::vector<int64_t>& row, InvariantScratch& scratch);

// For a tree: nested parentheses, one pair per vertex, hung from the centre (the two halves of the
// central edge one after the other when there are two centres), the children of each vertex in a
// fixed order of rooted trees. For any other symmetric graph: the graph6 text (sparse6 when it has
// loops) of nauty's canonical labelling. Empty for asymmetric lists and, outside trees, above
// kMaxNautyVertices vertices.
std::string CanonicalFormOf(const GraphView& g, InvariantScratch& scratch);
