// The invariants against networkx (every tree up to 12 vertices, every graph of its atlas, random
// trees of 100..1000 vertices), the tree counts against nauty's, and the edge cases by hand.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "invariants/Invariants.h"
#include "invariants/NautyForm.h"
#include "support/RunProgram.h"
#include "support/TempFile.h"

namespace {

using Json = nlohmann::json;
using Edges = std::vector<std::pair<int32_t, int32_t>>;

// A library record with 1-based lists, each list in the order given.
TreeTag Record(int32_t n, const Edges& edges) {
  // The edges are 0-based and the stored neighbours 1-based: n = 3 with edges 0-1 and 0-2 gives
  // neighbours 2 3 1 1 and offsets 0 2 3 4.
  std::vector<std::vector<int32_t>> lists(n);
  for (auto [u, v] : edges) {
    lists[u].push_back(v + 1);
    // A loop is entered once in its own list; a second push would store it as a repeated
    // neighbour.
    if (u != v) lists[v].push_back(u + 1);
  }
  TreeTag g;
  g.vertexCount = n;
  // The leading 0 makes n + 1 offsets: vertex v's list runs from offsets[v] up to, not including,
  // offsets[v + 1], and an isolated vertex has two equal offsets.
  g.offsets.push_back(0);
  for (const auto& list : lists) {
    g.neighbours.insert(g.neighbours.end(), list.begin(), list.end());
    g.offsets.push_back(static_cast<int32_t>(g.neighbours.size()));
  }
  return g;
}

// The same graph with its vertices renamed at random and every list shuffled.
TreeTag Relabelled(int32_t n, const Edges& edges, std::mt19937& random) {
  std::vector<int32_t> name(n);
  std::iota(name.begin(), name.end(), 0);
  std::shuffle(name.begin(), name.end(), random);
  Edges renamed;
  for (auto [u, v] : edges) renamed.emplace_back(name[u], name[v]);
  // Record appends to the lists in edge order, so shuffling the edges is what shuffles the lists.
  std::shuffle(renamed.begin(), renamed.end(), random);
  return Record(n, renamed);
}

// Puts the cells in the order of AllColumns(), which Cell depends on. The scratch comes from the
// caller, so that many graphs can go through the same one and state left over from an earlier
// graph shows up as a wrong cell.
std::vector<Value> AllOf(const TreeTag& g, InvariantScratch& scratch) {
  std::vector<Column> columns;
  for (const ColumnInfo& info : AllColumns()) columns.push_back(info.column);
  std::vector<Value> row;
  ComputeInvariants(ViewOf(g), columns, row, scratch);
  return row;
}

// Takes the column's enum value as the index, so the row has to come from AllOf, and AllColumns()
// has to list the columns in enum order. A row of a few chosen columns is indexed by position
// instead. The reference points into the row and ends with it.
const Value& Cell(const std::vector<Value>& row, Column c) { return row[static_cast<size_t>(c)]; }

// A tree's parents numbered depth first from vertex 0, the children of each vertex in random order.
std::vector<int32_t> PreorderParents(int32_t n, const Edges& edges, std::mt19937& random) {
  // Needs a connected tree with at least one vertex. There a vertex is pushed just once, by its
  // parent, since the parent is already placed when the vertex looks at its neighbours. Edges 0-1,
  // 0-2, 1-3 give -1 0 1 0 if vertex 1 is taken first and -1 0 0 2 if vertex 2 is.
  std::vector<std::vector<int32_t>> adj(n);
  for (auto [u, v] : edges) {
    adj[u].push_back(v);
    adj[v].push_back(u);
  }
  std::vector<int32_t> place(n, -1), parents;
  std::vector<std::pair<int32_t, int32_t>> stack{{0, -1}};  // vertex, its parent's place
  while (!stack.empty()) {
    const auto [v, up] = stack.back();
    stack.pop_back();
    // The size before the push is v's own new number; the children pushed below carry it as their
    // parent.
    place[v] = static_cast<int32_t>(parents.size());
    parents.push_back(up);
    std::shuffle(adj[v].begin(), adj[v].end(), random);
    for (int32_t w : adj[v])
      if (place[w] < 0) stack.emplace_back(w, place[v]);
  }
  return parents;
}

// Columns to ask of ComputeTreeIntegers, whose row is of int64_t: a boolean goes in as 0 or 1,
// while other types and columns marked forEveryGraph are left out.
std::vector<Column> WholeNumberColumns() {
  std::vector<Column> columns;
  for (const ColumnInfo& info : AllColumns())
    if ((info.type == ColumnType::Integer || info.type == ColumnType::Boolean) && !info.forEveryGraph)
      columns.push_back(info.column);
  return columns;
}

// EXPECT, not ASSERT, because the fatal form can't be used in a function that returns a value.
// After a failed run the test goes on with what was printed, and the graph counts at its end catch
// a short output.
std::string RunOracle() {
  const ProgramRun run = RunProgram("/usr/bin/python3", {NETWORKX_ORACLE});
  EXPECT_EQ(run.status, 0) << "the networkx oracle failed";
  return run.out;
}

// Reads one JSON record a line and checks its graph in several ways: the full row against the
// oracle, a tree's columns from its parents, its group order against nauty, and the canonical form
// under relabelling.
TEST(Invariants, AgreeWithNetworkx) {
  const std::string text = RunOracle();
  std::istringstream lines(text);
  std::mt19937 random(5);
  InvariantScratch scratch;
  std::map<std::string, std::set<std::string>> formsByKind;
  std::map<std::string, int> countByKind;
  int checked = 0;
  for (std::string line; std::getline(lines, line);) {
    const Json rec = Json::parse(line);
    const int32_t n = rec["n"];
    Edges edges;
    for (const auto& e : rec["edges"]) edges.emplace_back(e[0], e[1]);
    const TreeTag g = Record(n, edges);
    const std::vector<Value> row = AllOf(g, scratch);
    const std::string where = rec["kind"].get<std::string>() + " " + rec["edges"].dump();
    for (const ColumnInfo& info : AllColumns()) {
      // A key missing from the record is a value the oracle gives no answer for; a key holding
      // null demands an empty cell.
      if (!rec.contains(info.name)) continue;
      const Value& got = Cell(row, info.column);
      const Json& want = rec[info.name];
      if (want.is_null())
        EXPECT_TRUE(got.Empty()) << info.name << " of " << where;
      else if (want.is_boolean())
        EXPECT_EQ(got.Text(), want.get<bool>() ? "true" : "false") << info.name << " of " << where;
      else
        EXPECT_EQ(got.Text(), std::to_string(want.get<int64_t>())) << info.name << " of " << where;
    }
    // A tree's integer row from its parents, each column also asked alone (so that it gets only
    // its own pass), with one scratch for every tree.
    if (rec["is_tree"].get<bool>()) {
      const std::vector<int32_t> parents = PreorderParents(n, edges, random);
      // Built afresh for each tree because the erasing and shuffling below change it.
      std::vector<Column> columns = WholeNumberColumns();
      // The random trees' groups and counts of independent sets and matchings exceed 64 bits.
      if (rec["kind"] == "random")
        for (Column big : {Column::Automorphisms, Column::MerrifieldSimmonsIndex, Column::HosoyaIndex})
          std::erase(columns, big);
      // together[i] belongs to columns[i] whatever the order, so a pass that relies on an earlier
      // column having been asked first gives a wrong value here.
      std::shuffle(columns.begin(), columns.end(), random);
      std::vector<int64_t> together, alone;
      EXPECT_TRUE(ComputeTreeIntegers(parents, columns, together, scratch)) << where;
      for (size_t i = 0; i < columns.size(); ++i) {
        const char* name = InfoOf(columns[i]).name;
        // Both single-column calls also run for columns the oracle lacks; the return value is
        // still checked then, and just the comparison is skipped.
        EXPECT_TRUE(ComputeTreeIntegers(parents, {&columns[i], 1}, alone, scratch)) << where;
        std::vector<Value> cell;
        ComputeInvariants(ViewOf(g), {&columns[i], 1}, cell, scratch);
        if (!rec.contains(name)) continue;
        // true and false become 1 and 0, the form a boolean has in an int64_t row.
        const int64_t want = rec[name].is_boolean() ? rec[name].get<bool>() : rec[name].get<int64_t>();
        EXPECT_EQ(together[i], want) << name << " of " << where;
        EXPECT_EQ(alone[0], want) << name << " alone of " << where;
        EXPECT_EQ(cell[0].integer, want) << name << " alone of " << where;
      }
    }
    // nauty's group order beside the tree count, where networkx did not count.
    if (rec["is_tree"].get<bool>() && !rec.contains("automorphisms")) {
      SimpleGraph simple;
      MakeSimple(ViewOf(g), simple);
      NautyResult nauty;
      RunNauty(simple, false, nauty);
      // Compared as decimal text, so orders beyond 64 bits are compared exactly.
      EXPECT_EQ(Cell(row, Column::Automorphisms).Text(), nauty.automorphisms) << where;
    }
    // Equal forms exactly for isomorphic graphs: a relabelled copy shares the form, and the
    // oracle's graphs of one kind are pairwise non-isomorphic.
    const std::string form = Cell(row, Column::CanonicalForm).text;
    const TreeTag copy = Relabelled(n, edges, random);
    EXPECT_EQ(CanonicalFormOf(ViewOf(copy), scratch), form) << where;
    EXPECT_EQ(AllOf(copy, scratch)[static_cast<size_t>(Column::Automorphisms)].Text(),
              Cell(row, Column::Automorphisms).Text());
    // The set drops repeats and the counter does not, so two graphs of one kind sharing a form
    // leave the set smaller than the count.
    formsByKind[rec["kind"]].insert(form);
    ++countByKind[rec["kind"]];
    ++checked;
  }
  EXPECT_EQ(formsByKind["tree"].size(), countByKind["tree"]);
  // 1 + 1 + 1 + 2 + 3 + 6 + 11 + 23 + 47 + 106 + 235 + 551 = 987. Without fixed counts an oracle
  // that stopped early would pass with fewer graphs.
  EXPECT_EQ(countByKind["tree"], 987);  // free trees of 1..12 vertices
  EXPECT_EQ(formsByKind["atlas"].size(), countByKind["atlas"]);
  // The atlas has the graphs of 0 to 7 vertices up to isomorphism: 1 + 1 + 2 + 4 + 11 + 34 + 156 +
  // 1044 = 1253.
  EXPECT_EQ(countByKind["atlas"], 1253);
  EXPECT_EQ(countByKind["random"], 8);
}

// Parents of any other form give false and a row of zeros; so does a value beyond 64 bits.
TEST(Invariants, TreeIntegersRefuseWhatTheyCannotTake) {
  struct Case {
    const char* what;
    std::vector<int32_t> parents;
  };
  // Accepted parents start with -1, then name an earlier vertex, and number the tree depth first:
  // a vertex's parent is the vertex before it or an ancestor of that one. In the last case vertex
  // 3 follows vertex 2, whose way up is 2, 0, so vertex 1 can take no more children.
  const std::vector<Case> cases{
      {"no vertices", {}},
      {"the root has a parent", {0, 0}},
      {"a parent after its child", {-1, 2, 0}},
      {"a parent of its own", {-1, 1}},
      {"a negative parent", {-1, 0, -3}},
      {"a second root", {-1, 0, -1}},
      {"not depth first: vertex 1's child after vertex 2", {-1, 0, 0, 1}},
  };
  InvariantScratch scratch;
  const std::vector<Column> columns{Column::Leaves, Column::Diameter, Column::WienerIndex};
  std::vector<int64_t> row;
  for (const Case& c : cases) {
    // Once after a good tree, so that nothing of its walk is taken over.
    ASSERT_TRUE(ComputeTreeIntegers(std::vector<int32_t>{-1, 0, 1, 1}, columns, row, scratch));
    EXPECT_FALSE(ComputeTreeIntegers(c.parents, columns, row, scratch)) << c.what;
    // The good tree, a star around vertex 1, left 3 leaves, diameter 2 and Wiener index 3 * 1 + 3
    // * 2 = 9 here, so the zeros show that the refusal overwrote the row.
    EXPECT_EQ(row, std::vector<int64_t>(3, 0)) << c.what;
  }
  const std::vector<Column> text{Column::Order, Column::CanonicalForm};
  EXPECT_FALSE(ComputeTreeIntegers(std::vector<int32_t>{-1, 0}, text, row, scratch));
  // The text column makes the call return false but costs just its own cell: the order 2 is still
  // delivered.
  EXPECT_EQ(row, (std::vector<int64_t>{2, 0}));
  // A star of 22 leaves has 22! automorphisms, more than 64 bits hold.
  std::vector<int32_t> star(23, 0);
  // The other 22 entries name the root, which is a valid depth-first form, so the refusal comes
  // from the value alone. 20! = 2432902008176640000 is the last factorial that fits int64_t.
  star[0] = -1;
  const Column group = Column::Automorphisms;
  EXPECT_FALSE(ComputeTreeIntegers(star, {&group, 1}, row, scratch));
}

TEST(Invariants, GroupOrdersAreExactBeyondSixtyFourBits) {
  InvariantScratch scratch;
  Edges complete, star;
  for (int32_t u = 0; u < 25; ++u)
    for (int32_t v = u + 1; v < 25; ++v) complete.emplace_back(u, v);
  for (int32_t v = 1; v <= 25; ++v) star.emplace_back(0, v);
  const std::string factorial25 = "15511210043330985984000000";
  // In the complete graph the 25 vertices permute freely; in the star the 25 leaves do, around a
  // fixed centre. Both groups have order 25!, but just the star is a tree.
  EXPECT_EQ(Cell(AllOf(Record(25, complete), scratch), Column::Automorphisms).Text(), factorial25);
  // Copied, since the row that Cell refers into is a temporary that ends with this statement.
  const Value starGroup = Cell(AllOf(Record(26, star), scratch), Column::Automorphisms);
  EXPECT_EQ(starGroup.kind, Value::Kind::BigInteger);
  EXPECT_EQ(starGroup.Text(), factorial25);
  // Two stars of 20 leaves joined at their centres: 20! * 20! * 2.
  Edges twin;
  // Centres 0 and 1 carry leaves 2 to 21 and 22 to 41. The factor 2 is the exchange of the two
  // halves.
  twin.emplace_back(0, 1);
  for (int32_t v = 0; v < 20; ++v) {
    twin.emplace_back(0, 2 + v);
    twin.emplace_back(1, 22 + v);
  }
  EXPECT_EQ(Cell(AllOf(Record(42, twin), scratch), Column::Automorphisms).Text(),
            "11838024362779855370834883379200000000");
}

TEST(Invariants, WienerIndexOfALongPathIsExact) {
  // (n^3 - n) / 6 exceeds 63 bits from about 3.8 million vertices.
  const int32_t n = 4'000'000;
  Edges path;
  for (int32_t v = 0; v + 1 < n; ++v) path.emplace_back(v, v + 1);
  InvariantScratch scratch;
  // The row follows this list, hence the plain indices 0 to 4 below instead of Cell.
  const std::vector<Column> columns{Column::WienerIndex, Column::Diameter, Column::CenterSize,
                                    Column::DominationNumber, Column::CanonicalForm};
  std::vector<Value> row;
  const TreeTag g = Record(n, path);
  ComputeInvariants(ViewOf(g), columns, row, scratch);
  // The cast on the first factor widens the whole product; n * n * n = 6.4e19 overflows 64 bits.
  // The result, 10666666666666000000, lies above INT64_MAX, so the cell has to be a BigInteger.
  const unsigned __int128 wiener = (static_cast<unsigned __int128>(n) * n * n - n) / 6;
  std::string digits;
  for (unsigned __int128 w = wiener; w > 0; w /= 10) digits.insert(digits.begin(), char('0' + int(w % 10)));
  EXPECT_EQ(row[0].kind, Value::Kind::BigInteger);
  EXPECT_EQ(row[0].Text(), digits);
  EXPECT_EQ(row[1].integer, n - 1);
  // A path with an even number of vertices has two middle ones.
  EXPECT_EQ(row[2].integer, 2);
  // A path vertex dominates at most itself and two neighbours, so n / 3 rounded up are needed:
  // 4000002 / 3 = 1333334.
  EXPECT_EQ(row[3].integer, (n + 2) / 3);
  // One pair of brackets per vertex, as in "(()())" for a centre with two leaves.
  EXPECT_EQ(row[4].text.size(), 2u * n);
}

TEST(Invariants, ListsThatAreNotPlain) {
  InvariantScratch scratch;
  // These lists go into the record as written, since Record enters an edge at both ends and so
  // can't build asymmetric lists.
  struct Case {
    const char* what;
    int32_t n;
    std::vector<std::vector<int32_t>> lists;  // 1-based, as in a library
    std::map<Column, std::string> expected;   // "" for an empty cell
  };
  // In the loop case vertex 1 has degree 2 + 1 = 3, and 2 edges - 2 vertices + 1 component = 1
  // independent cycle; the loop tells the vertices apart, so the group is trivial. The two
  // components are single edges: each can be flipped and the two exchanged, 2 * 2 * 2 = 8.
  const std::vector<Case> cases{
      {"no vertices",
       0,
       {},
       {{Column::Order, "0"},
        {Column::Size, "0"},
        {Column::NumberOfComponents, "0"},
        {Column::MinDegree, ""},
        {Column::IsTree, "false"},
        {Column::Leaves, ""},
        {Column::Automorphisms, "1"},
        {Column::CanonicalForm, "?"}}},
      {"asymmetric",
       3,
       {{2}, {3}, {1}},
       {{Column::Order, "3"},
        {Column::Size, ""},
        {Column::IsTree, ""},
        {Column::CanonicalForm, ""},
        {Column::Automorphisms, ""}}},
      {"a loop counts once as an edge, twice in a degree",
       2,
       {{1, 2}, {1}},
       {{Column::Size, "2"},
        {Column::MaxDegree, "3"},
        {Column::CyclomaticNumber, "1"},
        {Column::IsTree, "false"},
        {Column::Leaves, ""},
        {Column::Automorphisms, "1"}}},
      {"a repeated neighbour counts once",
       3,
       {{2, 2, 3}, {1, 1}, {1}},
       {{Column::Size, "2"},
        {Column::IsTree, "true"},
        {Column::Leaves, "2"},
        {Column::CanonicalForm, "(()())"}}},
      {"numbers outside the graph are skipped",
       2,
       {{2, 7, -1}, {1, 0}},
       {{Column::Size, "1"},
        {Column::IsTree, "true"},
        {Column::Diameter, "1"},
        {Column::CanonicalForm, "()()"}}},
      {"two components",
       4,
       {{2}, {1}, {4}, {3}},
       {{Column::NumberOfComponents, "2"},
        {Column::IsTree, "false"},
        {Column::Automorphisms, "8"},
        {Column::WienerIndex, ""}}},
  };
  for (const Case& c : cases) {
    TreeTag g;
    g.vertexCount = c.n;
    g.offsets.push_back(0);
    for (const auto& list : c.lists) {
      g.neighbours.insert(g.neighbours.end(), list.begin(), list.end());
      g.offsets.push_back(static_cast<int32_t>(g.neighbours.size()));
    }
    const std::vector<Value> row = AllOf(g, scratch);
    // Columns that a case does not name are not checked.
    for (const auto& [column, text] : c.expected)
      EXPECT_EQ(Cell(row, column).Text(), text) << c.what << ": " << InfoOf(column).name;
  }
}

TEST(Invariants, LoopsGiveASparseSixForm) {
  InvariantScratch scratch;
  Edges withLoop{{0, 0}, {0, 1}};
  Edges otherLoop{{1, 1}, {0, 1}};
  const std::string form = CanonicalFormOf(ViewOf(Record(2, withLoop)), scratch);
  ASSERT_FALSE(form.empty());
  EXPECT_EQ(form[0], ':');
  // Exchanging the two vertices carries one graph onto the other, so their forms must be equal.
  EXPECT_EQ(CanonicalFormOf(ViewOf(Record(2, otherLoop)), scratch), form);
  // The same edge without a loop: an equal form would mean that the loop had been dropped.
  EXPECT_NE(CanonicalFormOf(ViewOf(Record(2, {{0, 1}})), scratch), form);
}

// Every thread with its own scratch gets what one thread gets: no state is shared.
TEST(Invariants, ThreadsComputeIndependently) {
  std::mt19937 random(9);
  std::vector<TreeTag> graphs;
  for (int i = 0; i < 200; ++i) {
    const int32_t n = 2 + static_cast<int32_t>(random() % 40);
    Edges edges;
    // Vertex v hangs on a random earlier one, 0 to v - 1, which gives a connected graph without
    // cycles.
    for (int32_t v = 1; v < n; ++v) edges.emplace_back(static_cast<int32_t>(random() % v), v);
    if (i % 2) edges.emplace_back(0, n - 1);  // half of them not trees: nauty's path
    graphs.push_back(Record(n, edges));
  }
  std::vector<std::vector<std::string>> serial(graphs.size());
  InvariantScratch scratch;
  for (size_t i = 0; i < graphs.size(); ++i)
    for (const Value& v : AllOf(graphs[i], scratch)) serial[i].push_back(v.Text());
  std::vector<std::vector<std::vector<std::string>>> parallel(4, serial);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      // Kept through the five rounds, so what one graph leaves in the scratch is there when the
      // next is computed.
      InvariantScratch own;
      for (int round = 0; round < 5; ++round)
        for (size_t i = 0; i < graphs.size(); ++i) {
          // push_back appends, so without this the second round would double the row.
          parallel[t][i].clear();
          for (const Value& v : AllOf(graphs[i], own)) parallel[t][i].push_back(v.Text());
        }
    });
  // The threads write into parallel and read graphs by reference; both have to outlive them, and
  // the comparison has to wait for the last write.
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(parallel[t], serial);
}

TEST(Invariants, ColumnLists) {
  std::vector<Column> columns;
  std::string error;
  ASSERT_TRUE(ParseColumnList("diameter, leaves,canonical_form", columns, error)) << error;
  EXPECT_EQ(columns, (std::vector<Column>{Column::Diameter, Column::Leaves, Column::CanonicalForm}));
  EXPECT_FALSE(ParseColumnList("diameter,diamter", columns, error));
  EXPECT_EQ(error, "unknown column 'diamter'");
  // An empty name between two commas is refused, not skipped.
  EXPECT_FALSE(ParseColumnList("leaves,,order", columns, error));
  EXPECT_FALSE(ParseColumnList("leaves,leaves", columns, error));
  EXPECT_EQ(error, "column 'leaves' given twice");
  for (const ColumnInfo& info : AllColumns()) EXPECT_EQ(FindColumn(info.name), info.column);
}

TEST(Invariants, ValuesSortNumericallyWithEmptyCellsLast) {
  const Value big{Value::Kind::BigInteger, 0, "10000000000000000000000"};
  const Value bigger{Value::Kind::BigInteger, 0, "20000000000000000000000"};
  const std::vector<Value> ordered{Value::Int(-3), Value::Int(2), Value::Int(INT64_MAX), big,
                                   bigger,         Value()};
  for (size_t i = 0; i < ordered.size(); ++i)
    for (size_t j = 0; j < ordered.size(); ++j) {
      // Both orders of a pair are compared, so a result that does not change sign when the
      // arguments are swapped fails.
      const int c = CompareValues(ordered[i], ordered[j]);
      EXPECT_EQ(c < 0, i < j) << i << " " << j;
      EXPECT_EQ(c == 0, i == j) << i << " " << j;
    }
}

// Groups of equal cells, in ascending order: numbers of every kind by exact value, then
// polynomials, texts, cells over budget and empty cells.
TEST(Invariants, CellsOfEveryKindSortByExactValue) {
  const double inf = std::numeric_limits<double>::infinity();
  const Value big{Value::Kind::BigInteger, 0, "10000000000000000000000"};
  const Value twoTo63{Value::Kind::BigInteger, 0, "9223372036854775808"};
  const Value hugeCoefficient{Value::Kind::Polynomial, 0, "1 99999999999999999999"};
  // Polynomials compare coefficient by coefficient as numbers, and a prefix comes before the
  // longer one: 1 3 1 before 1 3 1 0, and both before 1 10, because 3 < 10.
  const std::vector<int64_t> p1{-10}, p2{-5}, p3{1, 2}, p4{1, 3, 1}, p5{1, 3, 1, 0}, p6{1, 10};
  // Comparing through double would merge neighbouring groups: INT64_MAX rounds to 2^63, and 1/3 to
  // the double just below it. 1e22 is exact as a double, so it equals the big integer. NaN has a
  // group of its own after infinity and, unlike with ==, equals itself.
  const std::vector<std::vector<Value>> groups{
      {Value::Real(-inf)},
      {Value::Int(-3), Value::Fraction(-6, 2), Value::Real(-3.0)},
      {Value::Fraction(-1, 3)},
      {Value::Real(-1.0 / 3)},  // the double nearest -1/3 lies above it
      {Value::Int(0), Value::Bool(false), Value::Real(0.0), Value::Real(-0.0), Value::Fraction(0, -7)},
      {Value::Real(1.0 / 3)},
      {Value::Fraction(1, 3)},
      {Value::Int(1), Value::Bool(true), Value::Fraction(3, 3)},
      {Value::Int(2), Value::Fraction(4, 2), Value::Real(2.0)},
      {Value::Int(INT64_MAX), Value::Fraction(INT64_MAX, 1)},
      {twoTo63, Value::Real(9223372036854775808.0), Value::Fraction(INT64_MIN, -1)},
      {big, Value::Real(1e22)},
      {Value::Real(inf)},
      {Value::Real(std::nan(""))},
      {Value::Polynomial(p1)},
      {Value::Polynomial(p2)},
      {Value::Polynomial(p3)},
      {Value::Polynomial(p4)},
      {Value::Polynomial(p5)},
      {Value::Polynomial(p6)},
      {hugeCoefficient},
      {{Value::Kind::Text, 0, "a"}},
      {{Value::Kind::Text, 0, "b"}},
      {Value::OverBudget()},
      {Value()},
  };
  for (size_t gi = 0; gi < groups.size(); ++gi)
    for (size_t gj = 0; gj < groups.size(); ++gj)
      for (const Value& a : groups[gi])
        for (const Value& b : groups[gj]) {
          const int c = CompareValues(a, b);
          EXPECT_EQ(c < 0, gi < gj) << a.Text() << " vs " << b.Text();
          EXPECT_EQ(c == 0, gi == gj) << a.Text() << " vs " << b.Text();
        }
}

TEST(Invariants, CellTextsOfTheNewKinds) {
  const std::vector<int64_t> coefficients{1, 5, 6}, none;
  // Fractions are printed reduced, with the sign in front and no denominator of 1: 6/-4 gives
  // -3/2, 4/2 gives 2. Negating INT64_MIN leaves the 64-bit range, yet its text must be exact.
  const std::vector<std::pair<Value, std::string>> cases{
      {Value::Real(0.1), "0.1"},
      {Value::Real(1.0 / 3), "0.3333333333333333"},
      {Value::Real(2.0), "2"},
      {Value::Real(1e22), "1e+22"},
      {Value::Real(-2.5), "-2.5"},
      {Value::Fraction(6, -4), "-3/2"},
      {Value::Fraction(4, 2), "2"},
      {Value::Fraction(0, 5), "0"},
      {Value::Fraction(INT64_MIN, -1), "9223372036854775808"},
      {Value::Fraction(INT64_MIN, INT64_MAX), "-9223372036854775808/9223372036854775807"},
      {Value::Polynomial(coefficients), "1 5 6"},
      {Value::Polynomial(none), ""},
      {Value::OverBudget(), "over budget"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(value.Text(), text);
  // Shortest text that reads back to the same double.
  std::mt19937_64 random(24);
  for (int i = 0; i < 2000; ++i) {
    const double x = std::bit_cast<double>(random());
    // Random bits also give infinities and NaNs, and a NaN would fail the comparison with itself.
    if (!std::isfinite(x)) continue;
    EXPECT_EQ(std::strtod(Value::Real(x).Text().c_str(), nullptr), x) << Value::Real(x).Text();
  }
}

}  // namespace
