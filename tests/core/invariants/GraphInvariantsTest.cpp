// The columns for every graph against networkx, numpy and brute force over vertex sets (every
// graph of 1..7 vertices, the Petersen graph, random graphs of 8..12 vertices), each also on a
// relabelled copy; loops, repeated entries, sizes past the searches, and the budget marker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "invariants/Filter.h"
#include "invariants/Invariants.h"
#include "support/RunProgram.h"

namespace {

using Json = nlohmann::json;
using Edges = std::vector<std::pair<int32_t, int32_t>>;

// Builds a record directly from an edge list. Edges number vertices from 0, while the stored
// neighbours count from 1, hence the + 1.
TreeTag Record(int32_t n, const Edges& edges) {
  std::vector<std::vector<int32_t>> lists(n);
  for (auto [u, v] : edges) {
    lists[u].push_back(v + 1);
    // An ordinary edge is entered at both ends, but a loop goes into its vertex's list once.
    if (u != v) lists[v].push_back(u + 1);
  }
  TreeTag g;
  g.vertexCount = n;
  g.offsets.push_back(0);
  for (const auto& list : lists) {
    g.neighbours.insert(g.neighbours.end(), list.begin(), list.end());
    // Offsets get one entry more than there are vertices, so vertex v owns the entries from
    // offsets[v] up to, but not including, offsets[v + 1].
    g.offsets.push_back(static_cast<int32_t>(g.neighbours.size()));
  }
  return g;
}

// Takes the columns flagged for every graph and adds six more by name, so that the tests below
// cover these on general graphs too.
std::vector<Column> EveryGraphColumns() {
  std::vector<Column> columns;
  for (const ColumnInfo& info : AllColumns())
    if (info.forEveryGraph) columns.push_back(info.column);
  for (Column c : {Column::Diameter, Column::Radius, Column::WienerIndex, Column::IndependenceNumber,
                   Column::MatchingNumber, Column::DominationNumber})
    columns.push_back(c);
  return columns;
}

// ComputeInvariants fills the row in the order of the requested columns, and this pairs them up
// again by index. The scratch object comes from the caller and is reused for graphs of different
// sizes, so data left over from an earlier graph would show up as a wrong cell.
std::map<Column, Value> Cells(const TreeTag& g, InvariantScratch& scratch) {
  const std::vector<Column> columns = EveryGraphColumns();
  std::vector<Value> row;
  ComputeInvariants(ViewOf(g), columns, row, scratch);
  std::map<Column, Value> cells;
  for (size_t i = 0; i < columns.size(); ++i) cells[columns[i]] = row[i];
  return cells;
}

// The cell against the oracle's value: reals to 1e-9, the rest by their text.
void ExpectCell(const Value& got, const Json& want, const std::string& what) {
  // Null in the oracle's record means that the value does not exist for this graph, and the cell
  // must then be empty. The type of the JSON value picks the comparison, so floats have to be
  // caught before the last branch, which reads an integer.
  if (want.is_null()) {
    EXPECT_TRUE(got.Empty()) << what << ": " << got.Text();
  } else if (want.is_boolean()) {
    EXPECT_EQ(got.Text(), want.get<bool>() ? "true" : "false") << what;
  } else if (want.is_number_float()) {
    // A failed ASSERT leaves this helper but not the calling test, so the remaining columns are
    // still compared.
    ASSERT_EQ(got.kind, Value::Kind::Real) << what;
    EXPECT_NEAR(got.real, want.get<double>(), 1e-9) << what;
  } else if (want.is_string()) {
    EXPECT_EQ(got.Text(), want.get<std::string>()) << what;
  } else {
    EXPECT_EQ(got.Text(), std::to_string(want.get<int64_t>())) << what;
  }
}

// The oracle program prints one JSON record per line, holding n, the edges, a kind, and a field
// named after each column. Each graph is computed twice, as given and with its vertices renamed,
// and both results must match the same record.
TEST(GraphInvariants, AgreeWithNetworkxAndBruteForce) {
  const ProgramRun run = RunProgram("/usr/bin/python3", {NETWORKX_GRAPH_ORACLE});
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream lines(run.out);
  InvariantScratch scratch;
  std::mt19937 random(26);
  std::map<std::string, int> countByKind;
  for (std::string line; std::getline(lines, line);) {
    const Json rec = Json::parse(line);
    const int32_t n = rec["n"];
    Edges edges;
    for (const auto& e : rec["edges"]) edges.emplace_back(e[0], e[1]);
    const std::map<Column, Value> cells = Cells(Record(n, edges), scratch);
    // The same graph renamed at random gives the same cells.
    std::vector<int32_t> name(n);
    // Shuffling 0..n-1 gives a permutation, so mapping both ends of each edge keeps the graph's
    // structure and changes just the numbers.
    std::iota(name.begin(), name.end(), 0);
    std::shuffle(name.begin(), name.end(), random);
    Edges renamed;
    for (auto [u, v] : edges) renamed.emplace_back(name[u], name[v]);
    const std::map<Column, Value> copy = Cells(Record(n, renamed), scratch);
    const std::string where = rec["kind"].get<std::string>() + " " + rec["edges"].dump();
    for (const auto& [column, cell] : cells) {
      const char* columnName = InfoOf(column).name;
      // Looking up a missing key in a const JSON object is undefined, so its presence is asserted
      // before it is read.
      ASSERT_TRUE(rec.contains(columnName)) << columnName;
      ExpectCell(cell, rec[columnName], std::string(columnName) + " of " + where);
      ExpectCell(copy.at(column), rec[columnName], std::string(columnName) + " of the copy of " + where);
    }
    ++countByKind[rec["kind"]];
  }
  // The count is 1 + 2 + 4 + 11 + 34 + 156 + 1044 for 1 to 7 vertices. Without these totals, an
  // oracle that printed nothing would let the loop pass with no comparison made.
  EXPECT_EQ(countByKind["geng"], 1252);  // graphs of 1..7 vertices
  EXPECT_EQ(countByKind["named"], 1);
  EXPECT_EQ(countByKind["random"], 50);
}

// A loop leaves only the columns it does not change; a repeated entry is one edge.
TEST(GraphInvariants, LoopsAndRepeatedEntries) {
  InvariantScratch scratch;
  const Edges square{{0, 1}, {1, 2}, {2, 3}, {3, 0}};
  Edges looped = square;
  // The loop adds 2 to the degree of its vertex, giving 4 2 2 2 and an average of 10/4 = 5/2.
  // Distances do not change: four pairs at 1 and two at 2 sum to a Wiener index of 8. The vertices
  // split into three orbits: the looped one, its two neighbours and the one opposite.
  looped.emplace_back(2, 2);
  const std::map<Column, Value> plain = Cells(Record(4, square), scratch);
  const std::map<Column, Value> loop = Cells(Record(4, looped), scratch);
  const std::map<Column, std::string> kept{
      {Column::DegreeSequence, "4 2 2 2"},
      {Column::AverageDegree, "5/2"},
      {Column::IsRegular, "false"},
      {Column::IsEulerian, "true"},
      {Column::Diameter, "2"},
      {Column::Radius, "2"},
      {Column::WienerIndex, "8"},
      {Column::NumberOfVertexOrbits, "3"},
  };
  // Walks over all computed columns, not just the kept ones, so a column that wrongly keeps a
  // value despite the loop is caught as well.
  for (const auto& [column, cell] : loop) {
    const auto found = kept.find(column);
    if (found == kept.end())
      EXPECT_TRUE(cell.Empty()) << InfoOf(column).name << " with a loop: " << cell.Text();
    else
      EXPECT_EQ(cell.Text(), found->second) << InfoOf(column).name;
  }
  // The square's lists with every entry given twice.
  TreeTag twice = Record(4, square);
  TreeTag doubled;
  doubled.vertexCount = 4;
  doubled.offsets.push_back(0);
  // Each list is copied twice in a row before its offset is stored, so segments have 4 entries
  // instead of 2 and the offsets run 0, 4, 8, 12, 16.
  for (int v = 0; v < 4; ++v) {
    for (int k = 0; k < 2; ++k)
      doubled.neighbours.insert(doubled.neighbours.end(), twice.neighbours.begin() + twice.offsets[v],
                                twice.neighbours.begin() + twice.offsets[v + 1]);
    doubled.offsets.push_back(static_cast<int32_t>(doubled.neighbours.size()));
  }
  const std::map<Column, Value> repeated = Cells(doubled, scratch);
  for (const auto& [column, cell] : plain)
    EXPECT_EQ(repeated.at(column).Text(), cell.Text()) << InfoOf(column).name;
  // Removing any one of the four edges leaves a spanning tree, hence 4, and an even cycle needs
  // two edge colours. These fixed values make sure that the comparison above was not between empty
  // cells.
  EXPECT_EQ(plain.at(Column::NumberOfSpanningTrees).Text(), "4");
  EXPECT_EQ(plain.at(Column::ChromaticIndex).Text(), "2");
}

// Past 64 vertices the set searches say they went over budget, and a condition on them is
// unknown; the matching, the distances and the spectrum have no such bound. A tree keeps its
// values at any size.
TEST(GraphInvariants, OverTheBudgetIsAMarkerNeverAValue) {
  InvariantScratch scratch;
  const int32_t n = 70;
  Edges cycle, path;
  for (int32_t v = 0; v < n; ++v) cycle.emplace_back(v, (v + 1) % n);
  // The closing edge from 69 to 0 was added last, so dropping it leaves a path through all 70
  // vertices.
  path.assign(cycle.begin(), cycle.end() - 1);
  const std::map<Column, Value> big = Cells(Record(n, cycle), scratch);
  for (Column c : {Column::CliqueNumber, Column::ChromaticNumber, Column::ChromaticIndex,
                   Column::IndependenceNumber, Column::DominationNumber, Column::LongestInducedPath,
                   Column::LongestInducedCycle, Column::Circumference, Column::IsHamiltonian}) {
    EXPECT_EQ(big.at(c).kind, Value::Kind::OverBudget) << InfoOf(c).name;
    EXPECT_EQ(big.at(c).Text(), "over budget");
  }
  // In a cycle of 70, half the vertices give the matching size and the diameter, 35, and dropping
  // any one edge gives 70 spanning trees. All degrees are 2, so the spectral radius is 2.
  EXPECT_EQ(big.at(Column::MatchingNumber).Text(), "35");
  EXPECT_EQ(big.at(Column::Girth).Text(), "70");
  EXPECT_EQ(big.at(Column::Diameter).Text(), "35");
  EXPECT_EQ(big.at(Column::NumberOfSpanningTrees).Text(), "70");
  EXPECT_NEAR(big.at(Column::SpectralRadius).real, 2.0, 1e-12);
  EXPECT_EQ(big.at(Column::NumberOfZeroEigenvalues).Text(), "0");  // 70 is not a multiple of 4

  // Even "!=" and "not" must give Unknown: the marker says that the number was not found, which is
  // no evidence that it differs from 2.
  for (const char* condition : {"clique_number == 2", "clique_number != 2", "not (clique_number > 0)"}) {
    Filter filter;
    std::string error;
    ASSERT_TRUE(CompileFilter(condition, filter, error)) << error;
    std::vector<Value> values{big.at(Column::CliqueNumber)};
    EXPECT_EQ(filter.Evaluate(values), Truth::Unknown) << condition;
  }

  const std::map<Column, Value> tree = Cells(Record(n, path), scratch);
  EXPECT_EQ(tree.at(Column::CliqueNumber).Text(), "2");
  EXPECT_EQ(tree.at(Column::ChromaticIndex).Text(), "2");
  // The length counts edges, so the whole path of 70 vertices gives 69. Domination needs 70 / 3
  // rounded up, 24, because a vertex covers at most itself and two neighbours.
  EXPECT_EQ(tree.at(Column::LongestInducedPath).Text(), "69");
  EXPECT_EQ(tree.at(Column::IndependenceNumber).Text(), "35");
  EXPECT_EQ(tree.at(Column::DominationNumber).Text(), "24");
  // A path has no cycle, so the girth is empty for lack of a value, which is not the same as being
  // over budget.
  EXPECT_TRUE(tree.at(Column::Girth).Empty());
  EXPECT_EQ(tree.at(Column::IsHamiltonian).Text(), "false");
}

// The spanning trees of a complete graph are n^(n-2) (Cayley), beyond 64 bits from K_18 on.
TEST(GraphInvariants, SpanningTreesAreExactBeyondSixtyFourBits) {
  InvariantScratch scratch;
  const int32_t n = 30;
  Edges complete;
  for (int32_t u = 0; u < n; ++u)
    for (int32_t v = u + 1; v < n; ++v) complete.emplace_back(u, v);
  const Column c = Column::NumberOfSpanningTrees;
  std::vector<Value> row;
  // The record is a temporary that lives until the end of this statement, so the view of it is
  // used within this call and not kept.
  ComputeInvariants(ViewOf(Record(n, complete)), {&c, 1}, row, scratch);
  // 30^28, worked out by long multiplication in decimal.
  std::string power = "1";
  // Each round multiplies the decimal string by 30, from the last digit to the first, and 28
  // rounds stand for n - 2. A step gives at most 9 * 30 + 29 = 299, so the carry stays at 29 or
  // less.
  for (int k = 0; k < 28; ++k) {
    int carry = 0;
    for (auto digit = power.rbegin(); digit != power.rend(); ++digit) {
      const int d = (*digit - '0') * 30 + carry;
      *digit = static_cast<char>('0' + d % 10);
      carry = d / 10;
    }
    // The remaining carry may have two digits, which go in front one at a time, lowest first. In
    // the first round 1 * 30 leaves the digit 0 and carry 3, making "30".
    for (; carry > 0; carry /= 10) power.insert(power.begin(), static_cast<char>('0' + carry % 10));
  }
  EXPECT_EQ(row[0].kind, Value::Kind::BigInteger);
  EXPECT_EQ(row[0].Text(), power);
}

}  // namespace
