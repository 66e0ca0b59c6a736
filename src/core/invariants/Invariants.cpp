/*
 * Computes the requested columns for one graph and defines how the resulting values are written
 * and ordered. ComputeInvariants simplifies the graph, then takes one of two routes: a tree is
 * turned into a parent array and filled by TreeRow, while another graph gets its cells from
 * counts, nauty and the graph polynomials. FillGraphColumns serves both routes.
 * ComputeTreeIntegers skips the graph and starts from parents directly. All of them work in the
 * buffers of an InvariantScratch, which carry over from graph to graph, so results are only read
 * for columns that were asked for and computed this time. CompareValues gives the total order over
 * cells of mixed kinds that sorting relies on.
 */
#include "invariants/Invariants.h"

#include <gmpxx.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "graph/SimpleGraph.h"
#include "invariants/GraphColumns.h"
#include "invariants/NautyForm.h"
#include "invariants/Polynomials.h"
#include "invariants/TreeInvariants.h"
#include "text/Text.h"

// The polynomial and chemical columns of one graph.
struct Extras {
  // While this is false, texts may still hold the polynomials of an earlier graph, so ExtraCell
  // checks it before reading them.
  bool polynomials = false;  // computed for this graph
  PolynomialTexts texts;
  unsigned __int128 zagreb1 = 0, zagreb2 = 0;  // trees
  double randic = 0;
};

// Every computation overwrites these buffers, so two computations running at the same time need a
// scratch each.
struct InvariantScratch::Impl {
  Extras extras;
  std::vector<uint64_t> pairs;
  SimpleGraph graph;
  TreeScratch tree;
  TreeValues values;
  NautyResult nauty;
  std::vector<int32_t> stack;
  std::vector<int32_t> component;
  std::unique_ptr<GraphScratch, GraphScratchDeleter> graphs = MakeGraphScratch();
};

// Impl is defined only in this source file, so creation and deletion both have to happen here.
InvariantScratch::InvariantScratch() : impl(new Impl) {}
InvariantScratch::~InvariantScratch() { delete impl; }

namespace {

using enum ColumnType;
// The position of an entry must equal the numeric value of its Column, because InfoOf indexes the
// array directly. A new column goes at the same place in both the enum and this list. The last
// flag of an entry is forEveryGraph, which makes TreeRow leave the cell to FillGraphColumns.
constexpr std::array<ColumnInfo, kColumnCount> kColumns{{
    {Column::Order, "order", Integer, false, false},
    {Column::Size, "size", Integer, false, false},
    {Column::NumberOfComponents, "number_of_components", Integer, false, false},
    {Column::MinDegree, "min_degree", Integer, false, false},
    {Column::MaxDegree, "max_degree", Integer, false, false},
    {Column::CyclomaticNumber, "cyclomatic_number", Integer, false, false},
    {Column::IsTree, "is_tree", Boolean, false, false},
    {Column::Leaves, "leaves", Integer, true, false},
    {Column::Diameter, "diameter", Integer, true, false},
    {Column::Radius, "radius", Integer, true, false},
    {Column::CenterSize, "center_size", Integer, true, false},
    {Column::CentroidSize, "centroid_size", Integer, true, false},
    {Column::Automorphisms, "automorphisms", Integer, false, false},
    {Column::WienerIndex, "wiener_index", Integer, true, false},
    {Column::IndependenceNumber, "independence_number", Integer, true, false},
    {Column::MatchingNumber, "matching_number", Integer, true, false},
    {Column::DominationNumber, "domination_number", Integer, true, false},
    {Column::IndependencePolynomial, "independence_polynomial", Polynomial, false, false},
    {Column::MatchingPolynomial, "matching_polynomial", Polynomial, false, false},
    {Column::IndependenceUnimodal, "independence_unimodal", Boolean, false, false},
    {Column::IndependenceLogConcave, "independence_log_concave", Boolean, false, false},
    {Column::IndependenceLogConcaveBreaks, "independence_log_concave_breaks", Integer, false, false},
    {Column::IndependenceMode, "independence_mode", Integer, false, false},
    {Column::MerrifieldSimmonsIndex, "merrifield_simmons_index", Integer, false, false},
    {Column::HosoyaIndex, "hosoya_index", Integer, false, false},
    {Column::FirstZagrebIndex, "first_zagreb_index", Integer, true, false},
    {Column::SecondZagrebIndex, "second_zagreb_index", Integer, true, false},
    {Column::RandicIndex, "randic_index", Real, true, false},
    {Column::Density, "density", Fraction, false, true},
    {Column::AverageDegree, "average_degree", Fraction, false, true},
    {Column::IsRegular, "is_regular", Boolean, false, true},
    {Column::NumberOfTriangles, "number_of_triangles", Integer, false, true},
    {Column::DegreeSequence, "degree_sequence", Text, false, true},
    {Column::Girth, "girth", Integer, false, true},
    {Column::Circumference, "circumference", Integer, false, true},
    {Column::IsBipartite, "is_bipartite", Boolean, false, true},
    {Column::IsPlanar, "is_planar", Boolean, false, true},
    {Column::IsEulerian, "is_eulerian", Boolean, false, true},
    {Column::IsHamiltonian, "is_hamiltonian", Boolean, false, true},
    {Column::IsClawFree, "is_claw_free", Boolean, false, true},
    {Column::IsChordal, "is_chordal", Boolean, false, true},
    {Column::VertexConnectivity, "vertex_connectivity", Integer, false, true},
    {Column::EdgeConnectivity, "edge_connectivity", Integer, false, true},
    {Column::NumberOfSpanningTrees, "number_of_spanning_trees", Integer, false, true},
    {Column::CliqueNumber, "clique_number", Integer, false, true},
    {Column::ChromaticNumber, "chromatic_number", Integer, false, true},
    {Column::ChromaticIndex, "chromatic_index", Integer, false, true},
    {Column::LongestInducedPath, "longest_induced_path", Integer, false, true},
    {Column::LongestInducedCycle, "longest_induced_cycle", Integer, false, true},
    {Column::SpectralRadius, "spectral_radius", Real, false, true},
    {Column::SecondLargestEigenvalue, "second_largest_eigenvalue", Real, false, true},
    {Column::SmallestEigenvalue, "smallest_eigenvalue", Real, false, true},
    {Column::AlgebraicConnectivity, "algebraic_connectivity", Real, false, true},
    {Column::LaplacianSpectralRadius, "laplacian_spectral_radius", Real, false, true},
    {Column::NumberOfZeroEigenvalues, "number_of_zero_eigenvalues", Integer, false, true},
    {Column::Energy, "energy", Real, false, true},
    {Column::NumberOfVertexOrbits, "number_of_vertex_orbits", Integer, false, true},
    {Column::CanonicalForm, "canonical_form", Text, false, false},
}};

// A tree's value in a whole-number or boolean column (true as 1); false for the canonical form
// and where the value exceeds 64 bits.
bool TreeInteger(Column c, int64_t n, const TreeValues& t, int64_t& value) {
  // Each case assumes that the matching pass was requested through WantedFor; without it the field
  // in t is not a result for this tree.
  switch (c) {
    case Column::Order:
      value = n;
      return true;
    // A tree on n vertices has n - 1 edges, so a single vertex gives 0.
    case Column::Size:
      value = n - 1;
      return true;
    case Column::NumberOfComponents:
    case Column::IsTree:
      value = 1;
      return true;
    case Column::CyclomaticNumber:
      value = 0;
      return true;
    case Column::MinDegree:
      value = t.minDegree;
      return true;
    case Column::MaxDegree:
      value = t.maxDegree;
      return true;
    case Column::Leaves:
      value = t.leaves;
      return true;
    case Column::Diameter:
      value = t.diameter;
      return true;
    case Column::Radius:
      value = t.radius;
      return true;
    case Column::CenterSize:
      value = t.centerSize;
      return true;
    case Column::CentroidSize:
      value = t.centroidSize;
      return true;
    // The value is written even if it did not fit. TreeRow then takes the digits from the text
    // field instead, and ComputeTreeIntegers reports the failure.
    case Column::Automorphisms:
      value = t.automorphisms;
      return t.automorphismsFit;
    case Column::WienerIndex:
      value = t.wiener;
      return t.wienerFits;
    case Column::IndependenceNumber:
      value = t.independence;
      return true;
    case Column::MatchingNumber:
      value = t.matching;
      return true;
    case Column::DominationNumber:
      value = t.domination;
      return true;
    // Both callers handle these columns through ExtraCell before they get here, so false for them
    // never reaches a cell.
    case Column::IndependencePolynomial:
    case Column::MatchingPolynomial:
    case Column::IndependenceUnimodal:
    case Column::IndependenceLogConcave:
    case Column::IndependenceLogConcaveBreaks:
    case Column::IndependenceMode:
    case Column::MerrifieldSimmonsIndex:
    case Column::HosoyaIndex:
    case Column::FirstZagrebIndex:
    case Column::SecondZagrebIndex:
    case Column::RandicIndex:
    default:  // the canonical form and the columns for every graph
      return false;
  }
}

// These columns are filled by ExtraCell, not by TreeInteger. A new one has to be listed here and
// in ExtraCell, and in PolynomialsFor if it is read off a polynomial.
bool IsExtra(Column c) {
  switch (c) {
    case Column::IndependencePolynomial:
    case Column::MatchingPolynomial:
    case Column::IndependenceUnimodal:
    case Column::IndependenceLogConcave:
    case Column::IndependenceLogConcaveBreaks:
    case Column::IndependenceMode:
    case Column::MerrifieldSimmonsIndex:
    case Column::HosoyaIndex:
    case Column::FirstZagrebIndex:
    case Column::SecondZagrebIndex:
    case Column::RandicIndex:
      return true;
    default:
      return false;
  }
}

PolynomialsWanted PolynomialsFor(std::span<const Column> columns) {
  PolynomialsWanted w;
  for (Column c : columns) {
    // Several columns are read off one polynomial, so it is computed once for all of them: asking
    // for the mode and the Merrifield-Simmons index sets only the independence flag.
    w.independence |= c == Column::IndependencePolynomial || c == Column::IndependenceUnimodal ||
                      c == Column::IndependenceLogConcave || c == Column::IndependenceLogConcaveBreaks ||
                      c == Column::IndependenceMode || c == Column::MerrifieldSimmonsIndex;
    w.matching |= c == Column::MatchingPolynomial || c == Column::HosoyaIndex;
  }
  return w;
}

// A whole number given as digits: a 64-bit cell when it fits.
Value WholeCell(const std::string& digits) {
  // Any number of up to 18 digits is below 10^18 and so below 2^63. Longer ones stay as digits.
  if (digits.size() < 19)
    if (const std::optional<int64_t> v = ParseInteger<int64_t>(digits)) return Value::Int(*v);
  return {Value::Kind::BigInteger, 0, digits};
}

Value WholeCell(unsigned __int128 v) {
  if (v <= static_cast<unsigned __int128>(INT64_MAX)) return Value::Int(static_cast<int64_t>(v));
  std::string digits;
  // Digits come out lowest first and are reversed afterwards: 2^63 yields 8, 0, 8, ... and ends as
  // 9223372036854775808.
  do {
    digits += static_cast<char>('0' + static_cast<int>(v % 10));
    v /= 10;
  } while (v != 0);
  std::reverse(digits.begin(), digits.end());
  return {Value::Kind::BigInteger, 0, digits};
}

// The degree indices of a tree given as parents.
void DegreeIndices(std::span<const int32_t> parent, Extras& e, std::vector<int32_t>& degree,
                   std::vector<uint64_t>& pairs) {
  const size_t n = parent.size();
  degree.assign(n, 0);
  // Vertex 0 is the root and has no parent; each later vertex v stands for the edge from v to
  // parent[v], which adds one to the degree at both ends. The path with parents -1, 0, 1 gets
  // degrees 1, 2, 1.
  for (size_t v = 1; v < n; ++v) {
    ++degree[v];
    ++degree[static_cast<size_t>(parent[v])];
  }
  e.zagreb1 = e.zagreb2 = 0;
  // The sum of squared degrees; the path with degrees 1, 2, 1 gives 1 + 4 + 1 = 6.
  for (size_t v = 0; v < n; ++v) e.zagreb1 += static_cast<unsigned __int128>(degree[v]) * degree[v];
  // The Randic index summed by pairs of degrees in ascending order, so that isomorphic trees get
  // the same double however they are numbered.
  pairs.clear();
  for (size_t v = 1; v < n; ++v) {
    // One turn per edge: the path on three vertices has the degree products 1·2 and 2·1, so
    // zagreb2 becomes 4.
    const uint64_t a = static_cast<uint64_t>(degree[v]), b = static_cast<uint64_t>(degree[parent[v]]);
    e.zagreb2 += static_cast<unsigned __int128>(a) * b;
    // The smaller degree goes into the upper half, so an edge gives the same key from either end,
    // and sorting the keys sorts by the smaller degree and then the larger.
    pairs.push_back(std::min(a, b) << 32 | std::max(a, b));
  }
  std::sort(pairs.begin(), pairs.end());
  long double randic = 0;
  // Equal keys form one run from i to j and add (j - i) / sqrt(product) in a single step. The path
  // on three vertices has one run of two edges with product 2 and gives 2 / sqrt(2), about 1.414.
  // A single vertex has no pairs and gives 0.
  for (size_t i = 0; i < pairs.size();) {
    size_t j = i;
    while (j < pairs.size() && pairs[j] == pairs[i]) ++j;
    // Both ends of an edge have degree at least 1, so the product is never zero.
    const long double product =
        static_cast<long double>(pairs[i] >> 32) * static_cast<long double>(pairs[i] & 0xffffffffu);
    randic += static_cast<long double>(j - i) / std::sqrt(product);
    i = j;
  }
  e.randic = static_cast<double>(randic);
}

// A polynomial or chemical cell; tree says whether the degree indices apply.
Value ExtraCell(Column c, const Extras& e, bool tree) {
  const bool polynomial =
      c != Column::FirstZagrebIndex && c != Column::SecondZagrebIndex && c != Column::RandicIndex;
  const bool matching = c == Column::MatchingPolynomial || c == Column::HosoyaIndex;
  // The order of these tests matters. A polynomial that was not computed gives an empty cell
  // before its budget flag is read, since that flag could stem from an earlier graph. The degree
  // indices of a graph that is no tree also stay empty, because e may still hold those of the last
  // tree.
  if (polynomial && !e.polynomials) return {};
  if (polynomial && (matching ? e.texts.matchingOver : e.texts.independenceOver)) return Value::OverBudget();
  if (!polynomial && !tree) return {};
  // The shape describes the independence polynomial only; the cases for the matching polynomial do
  // not touch it.
  const PolynomialShape& shape = e.texts.independenceShape;
  switch (c) {
    case Column::IndependencePolynomial:
      return {Value::Kind::Polynomial, 0, e.texts.independence};
    case Column::MatchingPolynomial:
      return {Value::Kind::Polynomial, 0, e.texts.matching};
    case Column::IndependenceUnimodal:
      return Value::Bool(shape.unimodal);
    case Column::IndependenceLogConcave:
      return Value::Bool(shape.logConcave);
    case Column::IndependenceLogConcaveBreaks:
      return Value::Int(shape.logConcaveBreaks);
    case Column::IndependenceMode:
      return Value::Int(shape.mode);
    case Column::MerrifieldSimmonsIndex:
      return WholeCell(e.texts.independenceSum);
    case Column::HosoyaIndex:
      return WholeCell(e.texts.matchingSum);
    case Column::FirstZagrebIndex:
      return WholeCell(e.zagreb1);
    case Column::SecondZagrebIndex:
      return WholeCell(e.zagreb2);
    case Column::RandicIndex:
      return Value::Real(e.randic);
    default:
      return {};
  }
}

// Fills the polynomial and chemical columns of a tree into e.
void TreeExtras(std::span<const int32_t> parent, std::span<const Column> columns, InvariantScratch::Impl& s) {
  Extras& e = s.extras;
  const PolynomialsWanted wanted = PolynomialsFor(columns);
  // Set for every tree, also to false, so that a stale result from the previous graph is not taken
  // for this one.
  e.polynomials = wanted.independence || wanted.matching;
  if (e.polynomials) TreePolynomials(parent, wanted, e.texts);
  // The indices are computed only if one of their columns is asked for. DegreeIndices borrows
  // s.component for the degrees, which is possible because CountComponents has already returned
  // its count and the component array is not read afterwards.
  if (std::any_of(columns.begin(), columns.end(), [](Column c) {
        return c == Column::FirstZagrebIndex || c == Column::SecondZagrebIndex || c == Column::RandicIndex;
      }))
    DegreeIndices(parent, e, s.component, s.pairs);
}

Value NautyValue(Column c, const NautyResult& r) {
  // Reads what RunNauty left in r, so it may be called only when nauty ran for this graph, and for
  // the canonical form only when that was requested too.
  if (c == Column::CanonicalForm) return {Value::Kind::Text, 0, r.canonicalForm};
  // The digits of the group order: a number when it fits in 63 bits.
  if (r.automorphisms.size() < 19)
    if (const std::optional<int64_t> order = ParseInteger<int64_t>(r.automorphisms))
      return Value::Int(*order);
  return {Value::Kind::BigInteger, 0, r.automorphisms};
}

// A set of columns, one bit each.
using ColumnBits = unsigned __int128;
// A column numbered 128 or higher would shift past the end of the set, which is undefined.
static_assert(kColumnCount <= 128);

constexpr ColumnBits Bits(std::initializer_list<Column> columns) {
  ColumnBits bits = 0;
  // The shifted one must already have the 128-bit type: a plain 1 is an int and could not be
  // shifted to the higher columns.
  for (Column c : columns) bits |= ColumnBits{1} << static_cast<int>(c);
  return bits;
}

// True if at least one of the asked columns is in bits, not only if all are.
bool Wants(std::span<const Column> columns, ColumnBits bits) {
  ColumnBits asked = 0;
  for (Column c : columns) asked |= ColumnBits{1} << static_cast<int>(c);
  return (asked & bits) != 0;
}

// The passes over a tree that these columns need.
TreeWanted WantedFor(std::span<const Column> columns) {
  ColumnBits asked = 0;
  for (Column c : columns) asked |= ColumnBits{1} << static_cast<int>(c);
  using enum Column;
  TreeWanted w;
  // A shared bit switches the pass on, and one pass may serve several columns: the independence
  // number alone sets w.matching. Polynomials and degree indices have no flag here, since
  // TreeExtras looks after them.
  w.degrees = asked & Bits({MinDegree, MaxDegree, Leaves});
  w.sizes = asked & Bits({WienerIndex});
  w.centroids = asked & Bits({CentroidSize});
  w.matching = asked & Bits({IndependenceNumber, MatchingNumber});
  w.domination = asked & Bits({DominationNumber});
  w.distances = asked & Bits({Diameter, Radius, CenterSize});
  w.classes = asked & Bits({Automorphisms});
  w.canonical = asked & Bits({CanonicalForm});
  return w;
}

// A tree's row, from its parents.
void TreeRow(std::span<const int32_t> parent, std::span<const Column> columns, std::vector<Value>& row,
             InvariantScratch::Impl& s) {
  // The passes and the extras must both have run before the loop, which only copies results into
  // cells.
  ComputeTreeValues(parent, WantedFor(columns), s.values, s.tree);
  TreeExtras(parent, columns, s);
  const TreeValues& t = s.values;
  for (size_t i = 0; i < columns.size(); ++i) {
    const Column c = columns[i];
    int64_t v = 0;
    // These cells are left empty here; FillGraphColumns writes them after TreeRow, for trees as
    // for other graphs.
    if (InfoOf(c).forEveryGraph) continue;
    // The order of the branches carries meaning. Extras are taken out first because TreeInteger
    // refuses them as well. What it then still refuses is the canonical form or an automorphism
    // count or Wiener index beyond 64 bits, so the last branch needs to choose between just two
    // texts.
    if (IsExtra(c))
      row[i] = ExtraCell(c, s.extras, true);
    else if (TreeInteger(c, static_cast<int64_t>(parent.size()), t, v))
      row[i] = InfoOf(c).type == ColumnType::Boolean ? Value::Bool(v != 0) : Value::Int(v);
    else if (c == Column::CanonicalForm)
      row[i] = {Value::Kind::Text, 0, t.canonicalForm};
    else
      row[i] = {Value::Kind::BigInteger, 0, c == Column::Automorphisms ? t.automorphismsText : t.wienerText};
  }
}

}  // namespace

std::span<const ColumnInfo> AllColumns() { return kColumns; }

// No range check: c must be one of the columns in the table.
const ColumnInfo& InfoOf(Column c) { return kColumns[static_cast<size_t>(c)]; }

// The name must match exactly, including case.
std::optional<Column> FindColumn(std::string_view name) {
  for (const ColumnInfo& info : kColumns)
    if (name == info.name) return info.column;
  return std::nullopt;
}

// Leaves out the canonical form, the polynomial and chemical columns and those for every graph,
// which keeps the default to the cheaper tree passes and basic counts.
std::vector<Column> DefaultColumns() {
  std::vector<Column> columns;
  for (const ColumnInfo& info : kColumns)
    if (info.column != Column::CanonicalForm && !IsExtra(info.column) && !info.forEveryGraph)
      columns.push_back(info.column);
  return columns;
}

bool ParseColumnList(std::string_view list, std::vector<Column>& columns, std::string& error) {
  columns.clear();
  size_t start = 0;
  // The test is <= so that a name after a trailing comma is still looked at: for "order," the
  // second turn starts at 6, the length of the list, finds an empty name and reports it. An empty
  // list fails in the same way.
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    // Only spaces around a name are dropped, so "order, size" is accepted and a tab is part of the
    // name.
    std::string_view name = list.substr(start, end - start);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    const std::optional<Column> column = FindColumn(name);
    if (!column) {
      error = name.empty() ? "empty column name in '" + std::string(list) + "'"
                           : "unknown column '" + std::string(name) + "'";
      return false;
    }
    // On this and the other failure columns keeps the names read so far, so callers should use it
    // only after true.
    if (std::find(columns.begin(), columns.end(), *column) != columns.end()) {
      error = "column '" + std::string(name) + "' given twice";
      return false;
    }
    columns.push_back(*column);
    // After the last name end is the length of the list, so start passes it and the loop ends.
    start = end + 1;
  }
  return true;
}

Value Value::Fraction(int64_t numerator, int64_t denominator) {
  mpq_class q(mpz_class(static_cast<long>(numerator)), mpz_class(static_cast<long>(denominator)));
  // Brings the fraction to lowest terms with a positive denominator, so equal values get equal
  // texts: 6/4 becomes "3/2" and 4/2 becomes "2". The denominator must not be zero.
  q.canonicalize();
  return {Kind::Fraction, 0, q.get_str()};
}

Value Value::Polynomial(std::span<const int64_t> coefficients) {
  Value v{Kind::Polynomial, 0, {}};
  // Lowest degree first with exactly one space between: 1 + 3x + x² becomes "1 3 1".
  // ComparePolynomials depends on this form.
  for (size_t k = 0; k < coefficients.size(); ++k) {
    if (k > 0) v.text += ' ';
    v.text += std::to_string(coefficients[k]);
  }
  return v;
}

std::string Value::Text() const {
  switch (kind) {
    case Kind::Empty:
      return {};
    case Kind::Integer:
      return std::to_string(integer);
    case Kind::Boolean:
      return integer ? "true" : "false";
    case Kind::BigInteger:
    case Kind::Text:
    case Kind::Fraction:
    case Kind::Polynomial:
      return text;
    case Kind::Real: {
      char digits[32];
      // Gives the shortest digits that read back as the same double, independent of the locale.
      // They take at most 24 characters, and no terminating zero is written, hence the string
      // built from two pointers.
      const auto end = std::to_chars(digits, digits + sizeof digits, real).ptr;
      return std::string(digits, end);
    }
    case Kind::OverBudget:
      return std::string(kOverBudgetText);
  }
  return {};
}

namespace {

// Where a kind sorts among the others.
int Rank(Value::Kind k) {
  using Kind = Value::Kind;
  // All number kinds share rank 0, so an integer, a fraction and a real in one column are compared
  // by value. Over budget and empty come highest and therefore last in ascending order.
  switch (k) {
    case Kind::Integer:
    case Kind::Boolean:
    case Kind::BigInteger:
    case Kind::Real:
    case Kind::Fraction:
      return 0;
    case Kind::Polynomial:
      return 1;
    case Kind::Text:
      return 2;
    case Kind::OverBudget:
      return 3;
    case Kind::Empty:
      return 4;
  }
  return 4;
}

template <typename T>
int Order(const T& a, const T& b) {
  // Uses only <, so values that cannot be ordered count as equal. CompareNumbers keeps NaN away
  // from it for that reason.
  return a < b ? -1 : (b < a ? 1 : 0);
}

// The exact value of a number cell; a real one must be finite.
mpq_class Exact(const Value& v) {
  using Kind = Value::Kind;
  switch (v.kind) {
    case Kind::Real:
      // A double is a binary fraction and converts without rounding; infinity and NaN have no such
      // value.
      return mpq_class(v.real);
    case Kind::BigInteger:
      return mpq_class(mpz_class(v.text));
    case Kind::Fraction: {
      mpq_class q(v.text);
      // GMP does not reduce a fraction read from text, and its comparisons expect reduced ones.
      q.canonicalize();
      return q;
    }
    default:
      // Integers and booleans, with true as 1.
      return mpq_class(mpz_class(static_cast<long>(v.integer)));
  }
}

int CompareNumbers(const Value& a, const Value& b) {
  using Kind = Value::Kind;
  // Two 64-bit values are the common case and are settled without any GMP number.
  const bool aSmall = a.kind == Kind::Integer || a.kind == Kind::Boolean;
  const bool bSmall = b.kind == Kind::Integer || b.kind == Kind::Boolean;
  if (aSmall && bSmall) return Order(a.integer, b.integer);
  // Big integers (no sign) exceed every 64-bit one; among themselves the longer is larger.
  if (a.kind == Kind::BigInteger && b.kind == Kind::BigInteger) {
    // For digits without leading zeros, a greater length means a greater number, and at equal
    // length the order of the characters is the numeric order. Comparing text alone would put
    // "10000000000000000000" before "9223372036854775808".
    if (a.text.size() != b.text.size()) return a.text.size() < b.text.size() ? -1 : 1;
    return Order(a.text, b.text);
  }
  if ((a.kind == Kind::BigInteger && bSmall) || (aSmall && b.kind == Kind::BigInteger))
    return a.kind == Kind::BigInteger ? 1 : -1;
  if (a.kind == Kind::Real && b.kind == Kind::Real && !std::isnan(a.real) && !std::isnan(b.real))
    return Order(a.real, b.real);
  // Infinities and NaN (after every number) before the exact comparison, which takes finite values.
  auto extreme = [](const Value& v) {
    // Maps minus infinity to -1, every finite number of any kind to 0, infinity to 1 and NaN to 2.
    // Minus infinity against 1/2 is thus -1 against 0 and sorts first, and two NaNs are equal,
    // which keeps the order consistent for sorting.
    if (v.kind != Kind::Real || std::isfinite(v.real)) return 0;
    return std::isnan(v.real) ? 2 : (v.real > 0 ? 1 : -1);
  };
  const int ea = extreme(a), eb = extreme(b);
  if (ea != 0 || eb != 0) return Order(ea, eb);
  // Mixed kinds are compared without rounding: the double 0.5 equals 1/2, but the double 0.1 lies
  // slightly above 1/10 and sorts after it.
  const int c = cmp(Exact(a), Exact(b));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Coefficient by coefficient from the lowest degree, as signed decimal whole numbers.
int ComparePolynomials(std::string_view a, std::string_view b) {
  // Cuts the first word off s and returns it; after the last word s is empty, which ends the loop
  // below.
  auto next = [](std::string_view& s) {
    const size_t space = s.find(' ');
    const std::string_view word = s.substr(0, space);
    s = space == std::string_view::npos ? std::string_view() : s.substr(space + 1);
    return word;
  };
  // The first differing coefficient decides: "1 4" comes after "1 3 1" because 4 > 3, whatever
  // follows.
  while (!a.empty() && !b.empty()) {
    const std::string_view x = next(a), y = next(b);
    // With the signs equal, both words carry a minus or neither does, so their lengths can be
    // compared directly. For -12 and -3 the longer word has the larger magnitude, and the result
    // is turned round to put -12 first.
    const bool xNegative = x.starts_with('-'), yNegative = y.starts_with('-');
    if (xNegative != yNegative) return xNegative ? -1 : 1;
    // Of two negative numbers the one of larger magnitude is smaller.
    const int magnitude = x.size() != y.size() ? (x.size() < y.size() ? -1 : 1) : Order(x, y);
    if (magnitude != 0) return xNegative ? -magnitude : magnitude;
  }
  // One ran out with all shared coefficients equal, so the shorter comes first: "1 3" before "1 3
  // 1".
  return a.empty() == b.empty() ? 0 : (a.empty() ? -1 : 1);
}

}  // namespace

// The kinds are ranked first, so the switch only ever meets two cells of the same rank. Two
// over-budget cells, or two empty ones, are equal, and a stable sort keeps them in their given
// order.
int CompareValues(const Value& a, const Value& b) {
  const int ra = Rank(a.kind), rb = Rank(b.kind);
  if (ra != rb) return ra < rb ? -1 : 1;
  switch (ra) {
    case 0:
      return CompareNumbers(a, b);
    case 1:
      return ComparePolynomials(a.text, b.text);
    case 2:
      return Order(a.text, b.text);
    default:
      return 0;
  }
}

void ComputeInvariants(const GraphView& view, std::span<const Column> columns, std::vector<Value>& row,
                       InvariantScratch& scratch) {
  InvariantScratch::Impl& s = *scratch.impl;
  // Every cell starts empty, and a column that cannot be computed for this graph simply stays so.
  row.assign(columns.size(), Value());
  SimpleGraph& g = s.graph;
  MakeSimple(view, g);
  // Filled before the symmetry test, so a graph that is not symmetric still gets its order, and
  // nothing else.
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i] == Column::Order) row[i] = Value::Int(g.n);
  if (!g.symmetric) return;

  const int32_t components = CountComponents(g, s.stack, s.component);
  const int64_t edges = g.EdgeCount();
  int64_t minDegree = INT64_MAX, maxDegree = 0;
  for (int32_t v = 0; v < g.n; ++v) {
    // A loop counts twice towards the degree of its vertex.
    const int64_t d = g.Degree(v) + 2 * g.loop[v];
    minDegree = std::min(minDegree, d);
    maxDegree = std::max(maxDegree, d);
  }
  // Connected with n - 1 edges is exactly a tree. A single vertex qualifies; the graph without
  // vertices does not.
  const bool tree = g.n >= 1 && components == 1 && edges == g.n - 1;
  if (tree) {
    // ParentsOf must run first, as it fills s.tree.parents. TreeRow gets a view of that vector
    // while s.tree also serves as working memory, so the vector must not be resized in between.
    ParentsOf(g, s.tree);
    TreeRow(s.tree.parents, columns, row, s);
  }
  // Vertex orbits come from nauty alone, even for trees. The group order and canonical form of a
  // tree come from the tree passes, so a tree runs nauty for its orbits only. Above
  // kMaxNautyVertices nauty does not run and the cells depending on it stay empty.
  const bool orbits = Wants(columns, Bits({Column::NumberOfVertexOrbits}));
  const bool nauty =
      g.n <= kMaxNautyVertices &&
      (orbits || (!tree && Wants(columns, Bits({Column::Automorphisms, Column::CanonicalForm}))));
  if (nauty) RunNauty(g, !tree && Wants(columns, Bits({Column::CanonicalForm})), s.nauty);
  for (size_t i = 0; i < columns.size(); ++i)
    if (nauty && columns[i] == Column::NumberOfVertexOrbits) row[i] = Value::Int(s.nauty.orbits);
  // Must come before the return for trees, because trees need these columns too.
  FillGraphColumns(g, {components, edges, tree, maxDegree}, columns, row, *s.graphs);
  if (tree) return;
  const PolynomialsWanted polynomials = PolynomialsFor(columns);
  Extras& extras = s.extras;
  // With loops the polynomials are not computed and their cells stay empty. The flag has to be
  // written either way, as the scratch may come from a graph that had them.
  extras.polynomials = (polynomials.independence || polynomials.matching) && g.loopCount == 0;
  if (extras.polynomials) GraphPolynomials(g, polynomials, extras.texts);

  for (size_t i = 0; i < columns.size(); ++i) {
    const Column c = columns[i];
    Value& cell = row[i];
    switch (c) {
      case Column::Order:
        break;
      case Column::Size:
        cell = Value::Int(edges);
        break;
      case Column::NumberOfComponents:
        cell = Value::Int(components);
        break;
      case Column::MinDegree:
        // Without vertices minDegree is still INT64_MAX, so the cell is left empty.
        if (g.n > 0) cell = Value::Int(minDegree);
        break;
      case Column::MaxDegree:
        if (g.n > 0) cell = Value::Int(maxDegree);
        break;
      case Column::CyclomaticNumber:
        // Edges minus vertices plus components: a cycle on four vertices gives 4 - 4 + 1 = 1.
        cell = Value::Int(edges - g.n + components);
        break;
      case Column::IsTree:
        cell = Value::Bool(false);
        break;
      case Column::Automorphisms:
      case Column::CanonicalForm:
        if (nauty) cell = NautyValue(c, s.nauty);
        break;
      default:
        // Zagreb and Randic cells become empty here because the graph is no tree. Other columns
        // are not touched, since FillGraphColumns may already have filled them.
        if (IsExtra(c)) cell = ExtraCell(c, extras, false);
        break;
    }
  }
}

bool ComputeTreeIntegers(std::span<const int32_t> parent, std::span<const Column> columns,
                         std::vector<int64_t>& row, InvariantScratch& scratch) {
  // Zero stands in for each cell that gets no number, so row has its full length even when the
  // function fails early.
  row.assign(columns.size(), 0);
  // The root has to come first and carry a negative parent; sizes beyond 32-bit vertex numbers are
  // refused.
  if (parent.empty() || parent.size() > static_cast<size_t>(INT32_MAX) || parent[0] >= 0) return false;
  InvariantScratch::Impl& s = *scratch.impl;
  if (!ComputeTreeValues(parent, WantedFor(columns), s.values, s.tree)) return false;
  TreeExtras(parent, columns, s);
  bool fits = true;
  for (size_t i = 0; i < columns.size(); ++i) {
    // The loop goes on after a value that does not fit, so the other columns still get theirs and
    // only the result turns false. A column for every graph is refused by TreeInteger, leaving 0.
    if (!IsExtra(columns[i])) {
      fits &= TreeInteger(columns[i], static_cast<int64_t>(parent.size()), s.values, row[i]);
      continue;
    }
    const Value cell = ExtraCell(columns[i], s.extras, true);
    // Polynomials, the Randic index, big integers and over-budget results are not whole 64-bit
    // numbers: they store 0 and make the result false.
    const bool whole = cell.kind == Value::Kind::Integer || cell.kind == Value::Kind::Boolean;
    row[i] = whole ? cell.integer : 0;
    fits &= whole;
  }
  return fits;
}

std::string CanonicalFormOf(const GraphView& g, InvariantScratch& scratch) {
  const Column column = Column::CanonicalForm;
  std::vector<Value> row;
  ComputeInvariants(g, {&column, 1}, row, scratch);
  // Empty if the graph is not symmetric, or if it is no tree and has more than kMaxNautyVertices
  // vertices.
  return row[0].text;
}
