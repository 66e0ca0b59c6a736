/*
 * Fills a row of invariant cells for one graph, column by column. FillGraphColumns skips the
 * columns it does not give, tries the closed forms of TreeCell first when the graph is a tree, and
 * falls back on Cell for the rest. Cell draws on Shared, which computes the bit graph, distances,
 * spectra and circumference on first use and keeps them until the row is done. The buffers behind
 * them live in a GraphScratch that the caller owns and passes in again for the next graph. An
 * empty cell means no value or a graph too large; a search that ran out of steps gives OverBudget
 * instead.
 */
#include "invariants/GraphColumns.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "invariants/BitGraph.h"
#include "invariants/Distances.h"
#include "invariants/HardInvariants.h"
#include "invariants/Spectrum.h"
#include "invariants/Structure.h"
#include "invariants/TreeInvariants.h"

// Buffers that each call overwrites, so one scratch serves one call at a time. Results in it
// belong to the graph last put there.
struct GraphScratch {
  BitGraph bits;
  DistanceScratch distances;
  std::vector<int32_t> side, queue;
  std::vector<uint8_t> mark;
  std::vector<int64_t> degrees;
};

// The header only declares GraphScratch, so the delete has to stand here, where the type is
// complete.
void GraphScratchDeleter::operator()(GraphScratch* s) const { delete s; }
std::unique_ptr<GraphScratch, GraphScratchDeleter> MakeGraphScratch() {
  return std::unique_ptr<GraphScratch, GraphScratchDeleter>(new GraphScratch);
}

namespace {

// The columns that a loop does not change the meaning of (a loop counts twice in a degree).
bool TakesLoops(Column c) {
  switch (c) {
    case Column::DegreeSequence:
    case Column::AverageDegree:
    case Column::IsRegular:
    case Column::IsEulerian:
    case Column::Diameter:
    case Column::Radius:
    case Column::WienerIndex:
      return true;
    default:
      return false;
  }
}

// Eigenvalues to 1e-12: rounding the solver's last bits away shows 2 as 2 and 0 as 0.
Value Eigen(double v) {
  const double rounded = std::round(v * 1e12) / 1e12;
  // The comparison also turns a negative zero into plain zero: -3e-13 scales to -0.3, which rounds
  // to -0.0.
  return Value::Real(rounded == 0 ? 0.0 : rounded);
}

Value Search(int found) { return found == kOverBudget ? Value::OverBudget() : Value::Int(found); }

// What the columns of one graph share, each computed on first use.
struct Shared {
  Shared(const SimpleGraph& graph, const GraphFacts& known, GraphScratch& scratch)
      : g(graph), facts(known), s(scratch) {}
  // References only: the graph, the facts and the scratch must outlive this object.
  const SimpleGraph& g;
  const GraphFacts& facts;
  GraphScratch& s;
  // tried records the attempt and have its success, so a failure is remembered too and not
  // repeated for the next column.
  bool haveBits = false, triedBits = false;
  bool haveDistances = false, triedDistances = false;
  DistanceSummary distances;
  std::vector<double> adjacency, laplacian;
  bool haveAdjacency = false, haveLaplacian = false;
  int circumference = -2;

  bool Connected() const { return facts.components == 1; }
  const BitGraph* Bits() {
    if (!triedBits) haveBits = MakeBits(g, s.bits);
    triedBits = true;
    return haveBits ? &s.bits : nullptr;
  }
  const DistanceSummary* Distances() {
    // The order is tested first, so a graph above the limit never starts the search over all
    // pairs.
    if (!triedDistances)
      haveDistances = g.n <= kMaxSearchedVertices && SummariseDistances(g, distances, s.distances);
    triedDistances = true;
    return haveDistances ? &distances : nullptr;
  }
  const std::vector<double>& Adjacency() {
    if (!haveAdjacency) adjacency = AdjacencyEigenvalues(g);
    haveAdjacency = true;
    return adjacency;
  }
  const std::vector<double>& Laplacian() {
    if (!haveLaplacian) laplacian = LaplacianEigenvalues(g);
    haveLaplacian = true;
    return laplacian;
  }
  int Circumference() {
    // Reads s.bits directly, so Bits() must have returned non-null before this. -2 marks a search
    // not yet made; 0 is a real result, no cycle.
    if (circumference == -2) circumference = LongestCycle(s.bits);
    return circumference;
  }
};

// A hard column by its search on graphs of at most 64 vertices; over budget beyond.
Value Hard(Shared& sh, int (*search)(const BitGraph&)) {
  const BitGraph* bits = sh.Bits();
  return bits ? Search(search(*bits)) : Value::OverBudget();
}

// The cell of column c for a tree, from its shape alone.
Value TreeCell(Column c, const SimpleGraph& g, const GraphFacts& facts) {
  const int64_t n = g.n;
  switch (c) {
    case Column::CliqueNumber:
    case Column::ChromaticNumber:
      // One vertex gives 1; a larger tree has an edge but no triangle or odd cycle, so 2.
      return Value::Int(std::min<int64_t>(n, 2));
    case Column::ChromaticIndex:
      // A tree is bipartite, so by Koenig's theorem its edges need exactly as many colours as the
      // largest degree.
      return Value::Int(facts.maxDegree);
    case Column::LongestInducedPath:
      // Every path in a tree is induced. The length counts edges, one fewer than the vertices.
      return Value::Int(static_cast<int64_t>(LongestPath(g).size()) - 1);
    case Column::Girth:
    case Column::Circumference:
    case Column::LongestInducedCycle:
      return {};
    case Column::IsHamiltonian:
      return Value::Bool(false);
    case Column::IsBipartite:
    case Column::IsPlanar:
    case Column::IsChordal:
      return Value::Bool(true);
    case Column::IsEulerian:
      // A tree with an edge has leaves, whose degree 1 is odd.
      return Value::Bool(n == 1);
    case Column::IsClawFree:
      // With no triangles, any three neighbours of a vertex form a claw with it.
      return Value::Bool(facts.maxDegree <= 2);
    case Column::NumberOfTriangles:
      return Value::Int(0);
    case Column::VertexConnectivity:
    case Column::EdgeConnectivity:
      return Value::Int(n == 1 ? 0 : 1);
    case Column::NumberOfSpanningTrees:
      return Value::Int(1);
    case Column::NumberOfZeroEigenvalues:  // a forest's adjacency rank is twice its matching number
      // A path on 3 vertices has matching number 1, so 3 - 2 = 1 zero eigenvalue.
      return Value::Int(n - 2 * MaximumMatching(g));
    default:
      // Empty here means no short cut for this column; the caller then asks Cell.
      return {};
  }
}

Value Cell(Column c, Shared& sh) {
  const SimpleGraph& g = sh.g;
  const GraphFacts& facts = sh.facts;
  const int32_t n = g.n;
  const int64_t edges = facts.edges - g.loopCount;
  switch (c) {
    case Column::Density:
      // One vertex would divide by zero. The product is taken in 64 bits because n = 50000 already
      // overflows 32.
      return n == 1 ? Value::Fraction(0, 1) : Value::Fraction(2 * edges, int64_t{n} * (n - 1));
    case Column::AverageDegree:
      return Value::Fraction(2 * facts.edges, n);
    case Column::IsRegular: {
      // A loop adds 2 to the degree, here and in the degree sequence.
      const int64_t first = g.Degree(0) + 2 * g.loop[0];
      for (int32_t v = 1; v < n; ++v)
        if (g.Degree(v) + 2 * g.loop[v] != first) return Value::Bool(false);
      return Value::Bool(true);
    }
    case Column::NumberOfTriangles:
      return Value::Int(CountTriangles(g));
    case Column::DegreeSequence: {
      std::vector<int64_t>& d = sh.s.degrees;
      d.clear();
      for (int32_t v = 0; v < n; ++v) d.push_back(g.Degree(v) + 2 * g.loop[v]);
      std::sort(d.begin(), d.end(), std::greater<>());
      std::string text;
      for (int64_t x : d) {
        if (!text.empty()) text += ' ';
        text += std::to_string(x);
      }
      return {Value::Kind::Text, 0, std::move(text)};
    }
    case Column::Diameter:
    case Column::Radius:
    case Column::WienerIndex: {
      const DistanceSummary* d = sh.Distances();
      if (!d) return {};
      return Value::Int(c == Column::Diameter ? d->diameter : (c == Column::Radius ? d->radius : d->wiener));
    }
    case Column::Girth:
      if (n > kMaxSearchedVertices) return {};
      // A girth that is not positive means no cycle, and the cell stays empty.
      if (const int64_t girth = Girth(g, sh.s.distances); girth > 0) return Value::Int(girth);
      return {};
    case Column::Circumference:
      // This call also fills the bit graph that Circumference() searches, so it has to come first.
      if (!sh.Bits()) return Value::OverBudget();
      return sh.Circumference() == 0 ? Value() : Search(sh.Circumference());
    case Column::IsHamiltonian: {
      if (n < 3) return Value::Bool(false);
      if (!sh.Bits()) return Value::OverBudget();
      // A search of its own, not the shared circumference: asking for length n cuts every path
      // that can no longer reach all vertices and tries only vertex 0 as the start.
      const int found = LongestCycle(sh.s.bits, n);
      return found == kOverBudget ? Value::OverBudget() : Value::Bool(found == n);
    }
    case Column::IsBipartite:
      return Value::Bool(::IsBipartite(g, sh.s.side, sh.s.queue));
    case Column::IsPlanar:
      return Value::Bool(::IsPlanar(g));
    case Column::IsEulerian: {
      // Every vertex must be in the one component: a triangle beside an isolated vertex gives
      // false.
      if (!sh.Connected()) return Value::Bool(false);
      for (int32_t v = 0; v < n; ++v)
        if (g.Degree(v) % 2 != 0) return Value::Bool(false);
      return Value::Bool(true);
    }
    case Column::IsClawFree:
      return n > kMaxSearchedVertices ? Value() : Value::Bool(::IsClawFree(g, sh.s.mark));
    case Column::IsChordal:
      return n > kMaxSearchedVertices ? Value() : Value::Bool(::IsChordal(g));
    case Column::VertexConnectivity:
      return n > kMaxSearchedVertices ? Value() : Value::Int(::VertexConnectivity(g));
    case Column::EdgeConnectivity:
      return n > kMaxSearchedVertices ? Value() : Value::Int(::EdgeConnectivity(g));
    case Column::NumberOfSpanningTrees: {
      if (n > kMaxMatrixVertices) return {};
      std::string digits = SpanningTreeCount(g);
      // Up to 18 digits always fit in 64 bits; some 19-digit numbers do not, and std::stoll would
      // throw on them.
      if (digits.size() < 19) return Value::Int(std::stoll(digits));
      return {Value::Kind::BigInteger, 0, std::move(digits)};
    }
    case Column::CliqueNumber:
      return Hard(sh, ::CliqueNumber);
    case Column::IndependenceNumber:
      return Hard(sh, ::IndependenceNumber);
    case Column::ChromaticNumber:
      return Hard(sh, ::ChromaticNumber);
    case Column::ChromaticIndex:
      return Hard(sh, ::ChromaticIndex);
    case Column::DominationNumber:
      return Hard(sh, ::DominationNumber);
    case Column::MatchingNumber:
      return Value::Int(MaximumMatching(g));
    case Column::LongestInducedPath:
      return Hard(sh, ::LongestInducedPath);
    case Column::LongestInducedCycle: {
      // Edges - vertices + components counts independent cycles: 3 - 3 + 1 = 1 for a triangle, 0
      // for a forest. A forest so gets an empty cell at any order, without a search.
      if (edges - n + facts.components == 0) return {};
      return Hard(sh, ::LongestInducedCycle);
    }
    case Column::SpectralRadius:
    case Column::SecondLargestEigenvalue:
    case Column::SmallestEigenvalue:
    case Column::Energy: {
      if (n > kMaxMatrixVertices || (c == Column::SecondLargestEigenvalue && n < 2)) return {};
      const std::vector<double>& values = sh.Adjacency();
      // The eigenvalues are read as ascending. No adjacency eigenvalue exceeds the largest in
      // absolute value, so the last is the spectral radius.
      if (c == Column::SpectralRadius) return Eigen(values.back());
      if (c == Column::SecondLargestEigenvalue) return Eigen(values[values.size() - 2]);
      if (c == Column::SmallestEigenvalue) return Eigen(values.front());
      double sum = 0;
      for (double v : values) sum += std::abs(v);
      return Eigen(sum);
    }
    case Column::AlgebraicConnectivity:
      if (n > kMaxMatrixVertices || n < 2) return {};
      // The second smallest Laplacian eigenvalue is zero exactly when the graph is disconnected,
      // so that case gives a clean 0 and needs no spectrum.
      return sh.Connected() ? Eigen(sh.Laplacian()[1]) : Value::Real(0);
    case Column::LaplacianSpectralRadius:
      if (n > kMaxMatrixVertices) return {};
      return Eigen(sh.Laplacian().back());
    case Column::NumberOfZeroEigenvalues:
      if (n > kMaxMatrixVertices) return {};
      return Value::Int(AdjacencyNullity(g));
    default:
      return {};
  }
}

}  // namespace

bool FilledForGraphs(Column c, bool tree) {
  switch (c) {
    case Column::Diameter:
    case Column::Radius:
    case Column::WienerIndex:
    case Column::IndependenceNumber:
    case Column::MatchingNumber:
    case Column::DominationNumber:
      return !tree;
    default:
      return InfoOf(c).forEveryGraph && c != Column::NumberOfVertexOrbits;
  }
}

void FillGraphColumns(const SimpleGraph& g, const GraphFacts& facts, std::span<const Column> columns,
                      std::vector<Value>& row, GraphScratch& scratch) {
  // Cell divides by n and reads vertex 0, so the graph without vertices must end here.
  if (g.n == 0) {
    for (size_t i = 0; i < columns.size(); ++i)
      if (columns[i] == Column::NumberOfTriangles) row[i] = Value::Int(0);
    return;
  }
  Shared shared(g, facts, scratch);
  for (size_t i = 0; i < columns.size(); ++i) {
    const Column c = columns[i];
    if (!FilledForGraphs(c, facts.tree) || (g.loopCount > 0 && !TakesLoops(c))) continue;
    // A tree's cells that follow from its shape, whatever its size.
    if (facts.tree) {
      row[i] = TreeCell(c, g, facts);
      // An empty result from TreeCell is ambiguous. For these three it is the answer, as a tree
      // has no cycle; for others, such as Density, Cell still has to fill it.
      if (!row[i].Empty() || c == Column::Girth || c == Column::Circumference ||
          c == Column::LongestInducedCycle)
        continue;
    }
    row[i] = Cell(c, shared);
  }
}
