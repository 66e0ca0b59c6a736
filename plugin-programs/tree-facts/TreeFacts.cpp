/*
 * Turns a graph into the lines of a text report, one fact per string, in a fixed order.
 * DescribeGraph writes the sizes and the component count, then branches: a tree goes to
 * DescribeTree, which appends to the same vector, while another graph gets its components listed
 * and a cyclomatic number. Vertices are numbered from 0 in the data and from 1 in the text. The
 * polynomials and degree indices of a tree come from one ComputeInvariants call, whose row is read
 * by position.
 */
#include "TreeFacts.h"

#include <algorithm>

#include "GraphTools.h"
#include "invariants/Invariants.h"
#include "invariants/TreeInvariants.h"

namespace {

// Adds 1 to each vertex, so {0, 3} gives "1 4"; an empty list gives an empty string.
std::string Join(const std::vector<int32_t>& vertices) {
  std::string text;
  for (int32_t v : vertices) text += (text.empty() ? "" : " ") + std::to_string(v + 1);
  return text;
}

void DescribeTree(const SimpleGraph& tree, std::vector<std::string>& out) {
  const int32_t n = tree.n;
  std::vector<int32_t> degrees(n);
  std::vector<int32_t> leaves;
  for (int32_t v = 0; v < n; ++v) {
    degrees[v] = tree.Degree(v);
    // In a one-vertex tree the vertex has degree 0, so the list stays empty and the report says
    // "Leaves (0)".
    if (degrees[v] == 1) leaves.push_back(v);
  }
  // Sorting through reverse iterators puts the degrees in descending order; from here on an index
  // no longer stands for a vertex.
  std::sort(degrees.rbegin(), degrees.rend());
  std::string sequence;
  for (int32_t d : degrees) sequence += (sequence.empty() ? "" : " ") + std::to_string(d);
  out.push_back("Degree sequence: " + sequence);
  out.push_back("Leaves (" + std::to_string(leaves.size()) + "): " + Join(leaves));

  const SimpleGraph& simple = tree;
  const std::vector<int32_t> path = LongestPath(simple);
  // The path lists vertices, so its edge count is one less: 5 vertices give diameter 4. It must
  // not be empty, or the unsigned subtraction would wrap.
  out.push_back("Diameter: " + std::to_string(path.size() - 1));
  out.push_back("A longest path: " + Join(path));
  const std::vector<int32_t> centres = CentresOnPath(path);
  out.push_back((centres.size() == 1 ? "Centre: " : "Centres: ") + Join(centres));
  const std::vector<int32_t> centroids = Centroids(simple);
  out.push_back((centroids.size() == 1 ? "Centroid: " : "Centroids: ") + Join(centroids));
  const std::vector<int32_t> fromOne = Distances(tree, 0);
  // In edges, and in levels as the library window's drawing counts them.
  const int32_t height = *std::max_element(fromOne.begin(), fromOne.end());
  out.push_back("Height from vertex 1: " + std::to_string(height) + " (" + std::to_string(height + 1) +
                (height == 0 ? " level)" : " levels)"));
  out.push_back("Automorphisms: " + AutomorphismCountText(simple));
  out.push_back("Canonical form: " + TreeCanonicalForm(simple));
  out.push_back("Wiener index: " + WienerIndexText(simple));

  // The polynomials and the indices of degrees, as quenlor-cli table computes them.
  const std::vector<Column> columns{Column::IndependencePolynomial,
                                    Column::MerrifieldSimmonsIndex,
                                    Column::IndependenceUnimodal,
                                    Column::IndependenceLogConcave,
                                    Column::IndependenceLogConcaveBreaks,
                                    Column::IndependenceMode,
                                    Column::MatchingPolynomial,
                                    Column::HosoyaIndex,
                                    Column::FirstZagrebIndex,
                                    Column::SecondZagrebIndex,
                                    Column::RandicIndex};
  const GraphView view{tree.n, tree.offsets.data(), tree.neighbours.data(), 0};
  InvariantScratch scratch;
  std::vector<Value> row;
  // row[i] answers columns[i], so the numbers below depend on the order of the list above; a
  // column inserted in the middle means renumbering them.
  ComputeInvariants(view, columns, row, scratch);
  auto yes = [](const Value& v) { return std::string(v.integer ? "yes" : "no"); };
  out.push_back("Independence polynomial: " + row[0].Text());
  out.push_back("Independent sets (Merrifield-Simmons index): " + row[1].Text());
  out.push_back("Independence polynomial unimodal: " + yes(row[2]));
  // With two failing indices the line ends in "no (fails at 2 indices)"; with none the bracket is
  // left out.
  out.push_back("Independence polynomial log-concave: " + yes(row[3]) +
                (row[4].integer > 0
                     ? " (fails at " + row[4].Text() + (row[4].integer == 1 ? " index)" : " indices)")
                     : ""));
  out.push_back("Independence mode: " + row[5].Text());
  out.push_back("Matching polynomial: " + row[6].Text());
  out.push_back("Matchings (Hosoya index): " + row[7].Text());
  out.push_back("First Zagreb index: " + row[8].Text());
  out.push_back("Second Zagreb index: " + row[9].Text());
  out.push_back("Randic index: " + row[10].Text());
}

}  // namespace

std::string CanonicalForm(const SimpleGraph& tree) { return TreeCanonicalForm(tree); }

std::vector<std::string> DescribeGraph(const std::string& name, const SimpleGraph& g) {
  std::vector<std::string> out;
  out.push_back("Graph: " + name);
  out.push_back("Vertices: " + std::to_string(g.n));
  out.push_back("Edges: " + std::to_string(g.EdgeCount()));
  const Components components = FindComponents(g);
  out.push_back("Components: " + std::to_string(components.count));
  if (IsTree(g)) {
    out.push_back("Tree: yes");
    DescribeTree(g, out);
    return out;
  }
  out.push_back("Tree: no");
  // Filled in ascending vertex order, so each component's list comes out sorted.
  std::vector<std::vector<int32_t>> members(components.count);
  for (int32_t v = 0; v < g.n; ++v) members[components.of[v]].push_back(v);
  for (int32_t c = 0; c < components.count; ++c)
    out.push_back("Component " + std::to_string(c + 1) + " (" + std::to_string(members[c].size()) +
                  (members[c].size() == 1 ? " vertex): " : " vertices): ") + Join(members[c]));
  // Edges minus vertices plus components: a triangle beside an isolated vertex gives 3 - 4 + 2 =
  // 1.
  out.push_back("Cyclomatic number: " + std::to_string(g.EdgeCount() - g.n + components.count));
  return out;
}
