// tree-facts, run as a process; its facts checked against direct computations on all small trees.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SearchPluginTest.h"

namespace {

using namespace plugin_test;

// Runs the tree-facts program as a child process on graphs written to a file and checks the report
// it leaves behind. Graph text goes through RunFacts to the program, and Sections cuts the report
// into one map per graph, in input order, so tests match graphs to facts by position.
// ExpectFactsOf recomputes the facts of a tree by plain searches that favour obviousness over
// speed. The remaining tests compare whole reports byte for byte, check components against a
// union-find, and feed in odd or broken input. Vertices are numbered from 1, while the adjacency
// lists are indexed from 0.
struct FactsRun {
  int status = -1;
  std::string text;
  std::string err;
};

// Each stream sits in its own block so that it is closed, and the input flushed, before the
// program starts. Opening the report file truncates it, so when a test calls this repeatedly with
// one folder, an earlier run's report can't be taken for the new one.
FactsRun RunFacts(const std::string& input, const TempDir& dir) {
  const std::string in = dir.File("~temp.drg");
  const std::string rep = dir.File("facts.rep");
  { std::ofstream(in, std::ios::binary) << input; }
  { std::ofstream(rep, std::ios::binary); }
  ProgramRun run = Start(TREE_FACTS_PROGRAM, {in, rep}, dir);
  return {run.status, ReadAll(rep), run.err};
}

// The report's sections (one per graph) as "key: value" maps.
std::vector<std::map<std::string, std::string>> Sections(const std::string& text) {
  // Starts with one open section, because blank lines stand between graphs and not before the
  // first. A blank line at the very end would add an empty section and upset the size checks of
  // the callers.
  std::vector<std::map<std::string, std::string>> sections(1);
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      sections.emplace_back();
      continue;
    }
    // Splits at the first colon followed by a space, so an empty value needs that space too: the
    // leaves of a single vertex are expected under "Leaves (0)" with an empty string.
    const size_t colon = line.find(": ");
    sections.back()[line.substr(0, colon)] = line.substr(colon + 2);
  }
  return sections;
}

std::vector<int> Numbers(const std::string& text) {
  std::istringstream in(text);
  std::vector<int> numbers;
  for (int x; in >> x;) numbers.push_back(x);
  return numbers;
}

// Single spaces between the numbers and none at the ends, as the report prints its lists; an empty
// list gives an empty string.
std::string Join(const std::vector<int>& numbers) {
  std::string text;
  for (int x : numbers) text += (text.empty() ? "" : " ") + std::to_string(x);
  return text;
}

// dist[v][w] for vertices 1..n.
std::vector<std::vector<int>> AllDistances(const Graph& g) {
  const int n = static_cast<int>(g.lists.size());
  // Row and column 0 are unused. -1 means not reached, and it stays in place between vertices of
  // different components.
  std::vector<std::vector<int>> dist(n + 1, std::vector<int>(n + 1, -1));
  for (int s = 1; s <= n; ++s) {
    std::vector<int> queue{s};
    dist[s][s] = 0;
    // Breadth-first search by index: the queue grows while it is walked, and nothing is removed,
    // so the index must be compared with the current size each time.
    for (size_t i = 0; i < queue.size(); ++i)
      for (int w : g.lists[queue[i] - 1])
        if (dist[s][w] < 0) {
          dist[s][w] = dist[s][queue[i]] + 1;
          queue.push_back(w);
        }
  }
  return dist;
}

// The largest component left when v is removed.
int HeaviestBranch(const Graph& g, int v) {
  const int n = static_cast<int>(g.lists.size());
  std::vector<bool> seen(n + 1, false);
  // Marking v as seen beforehand is what removes it: no search starts at it or passes through it.
  // A single vertex leaves nothing, and the result is 0.
  seen[v] = true;
  int heaviest = 0;
  for (int s = 1; s <= n; ++s) {
    if (seen[s]) continue;
    std::vector<int> stack{s};
    seen[s] = true;
    int size = 0;
    while (!stack.empty()) {
      int x = stack.back();
      stack.pop_back();
      ++size;
      for (int w : g.lists[x - 1])
        if (!seen[w]) {
          seen[w] = true;
          stack.push_back(w);
        }
    }
    heaviest = std::max(heaviest, size);
  }
  return heaviest;
}

// Expects a connected tree with at least one vertex; the -1 of an unreachable pair would silently
// spoil the sums and maxima. A missing key makes at() throw, which fails the running test.
void ExpectFactsOf(const Graph& g, const std::map<std::string, std::string>& facts) {
  const int n = static_cast<int>(g.lists.size());
  const std::string shown = GraphText(g);
  const auto dist = AllDistances(g);
  std::vector<int> degrees, leaves, eccentricity(n + 1, 0), heaviest(n + 1, 0);
  int64_t wiener = 0;
  for (int v = 1; v <= n; ++v) {
    degrees.push_back(static_cast<int>(g.lists[v - 1].size()));
    if (g.lists[v - 1].size() == 1) leaves.push_back(v);
    for (int w = 1; w <= n; ++w) {
      eccentricity[v] = std::max(eccentricity[v], dist[v][w]);
      // Only pairs with w above v are added, so each distance counts once.
      wiener += w > v ? dist[v][w] : 0;
    }
    heaviest[v] = HeaviestBranch(g, v);
  }
  std::sort(degrees.rbegin(), degrees.rend());
  const int diameter = *std::max_element(eccentricity.begin() + 1, eccentricity.end());
  // The search skips entry 0, which belongs to no vertex; its 0 would otherwise win every minimum
  // here and below.
  const int radius = *std::min_element(eccentricity.begin() + 1, eccentricity.end());
  const int lightest = *std::min_element(heaviest.begin() + 1, heaviest.end());
  std::vector<int> centres, centroids;
  for (int v = 1; v <= n; ++v) {
    if (eccentricity[v] == radius) centres.push_back(v);
    if (heaviest[v] == lightest) centroids.push_back(v);
  }
  EXPECT_EQ(facts.at("Vertices"), std::to_string(n)) << shown;
  EXPECT_EQ(facts.at("Edges"), std::to_string(n - 1)) << shown;
  EXPECT_EQ(facts.at("Components"), "1") << shown;
  EXPECT_EQ(facts.at("Tree"), "yes") << shown;
  EXPECT_EQ(facts.at("Degree sequence"), Join(degrees)) << shown;
  EXPECT_EQ(facts.at("Leaves (" + std::to_string(leaves.size()) + ")"), Join(leaves)) << shown;
  EXPECT_EQ(facts.at("Diameter"), std::to_string(diameter)) << shown;
  EXPECT_EQ(facts.at(centres.size() == 1 ? "Centre" : "Centres"), Join(centres)) << shown;
  EXPECT_EQ(facts.at(centroids.size() == 1 ? "Centroid" : "Centroids"), Join(centroids)) << shown;
  EXPECT_EQ(facts.at("Height from vertex 1"), std::to_string(eccentricity[1]) + " (" +
                                                  std::to_string(eccentricity[1] + 1) +
                                                  (eccentricity[1] == 0 ? " level)" : " levels)"))
      << shown;
  EXPECT_EQ(facts.at("Wiener index"), std::to_string(wiener)) << shown;
  const std::vector<int> path = Numbers(facts.at("A longest path"));
  // Stops here on a wrong length, since front() and back() below need a path that isn't empty.
  ASSERT_EQ(static_cast<int>(path.size()), diameter + 1) << shown;
  // A tree can have several longest paths, so any of them is accepted: the ends must be a diameter
  // apart and each step must be an edge.
  EXPECT_EQ(dist[path.front()][path.back()], diameter) << shown;
  for (size_t i = 1; i < path.size(); ++i) EXPECT_EQ(dist[path[i - 1]][path[i]], 1) << shown;
}

// Every tree of up to 10 vertices, as all-trees numbers it and renumbered at random.
TEST(TreeFacts, AllSmallTrees) {
  TempDir dir;
  const std::vector<Graph> trees = AllTrees(1, 10, dir);
  // The numbers of trees with 1 to 10 vertices are 1, 1, 1, 2, 3, 6, 11, 23, 47 and 106, together
  // 201.
  ASSERT_EQ(trees.size(), 201u);
  std::mt19937 random(11);
  std::string input;
  std::vector<Graph> relabelled;
  for (const Graph& t : trees) {
    relabelled.push_back(Relabel(t, random));
    // Each tree is followed directly by its renumbered copy, so tree i has sections 2i and 2i + 1.
    input += GraphText(t) + GraphText(relabelled.back());
  }
  FactsRun run = RunFacts(input, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto sections = Sections(run.text);
  ASSERT_EQ(sections.size(), 2 * trees.size());

  std::map<int, std::set<std::string>> forms;
  std::map<int, mpz_class> labelled;  // sum of n! / |Aut| over the classes: n^(n-2) labelled trees
  for (size_t i = 0; i < trees.size(); ++i) {
    const auto& original = sections[2 * i];
    const auto& renumbered = sections[2 * i + 1];
    ExpectFactsOf(trees[i], original);
    ExpectFactsOf(relabelled[i], renumbered);
    EXPECT_EQ(original.at("Canonical form"), renumbered.at("Canonical form"));
    EXPECT_EQ(original.at("Automorphisms"), renumbered.at("Automorphisms"));
    const int n = static_cast<int>(trees[i].lists.size());
    // The trees are pairwise non-isomorphic, so a form seen before with the same n means that two
    // different trees were given the same one.
    EXPECT_TRUE(forms[n].insert(original.at("Canonical form")).second) << "repeated form " << i;
    mpz_class factorial = 1;
    for (int f = 2; f <= n; ++f) factorial *= f;
    // A tree has n! / |Aut| different labellings. For n = 4 the path gives 24 / 2 = 12 and the
    // star 24 / 6 = 4, together 16 = 4^2, so one wrong automorphism count shows in the sum.
    labelled[n] += factorial / mpz_class(original.at("Automorphisms"));
  }
  for (int n = 2; n <= 10; ++n) {
    mpz_class expected = 1;
    for (int i = 0; i < n - 2; ++i) expected *= n;
    EXPECT_EQ(labelled[n], expected) << n;
  }
}

TEST(TreeFacts, ReportOfATree) {
  TempDir dir;
  const Graph t = FromEdges("T7", 7, {{1, 2}, {1, 3}, {3, 4}, {3, 5}, {5, 6}, {5, 7}});
  FactsRun run = RunFacts(GraphText(t), dir);
  EXPECT_EQ(run.status, 0);
  // Some values by hand: vertex 3 leaves branches of 2, 1 and 3 vertices, the lightest maximum, so
  // it is the centroid; swapping 6 and 7 is the one other automorphism; the Wiener index adds the
  // products of the two sides of each edge, 6 + 10 + 6 + 12 + 6 + 6 = 46.
  EXPECT_EQ(run.text,
            "Graph: T7\r\nVertices: 7\r\nEdges: 6\r\nComponents: 1\r\nTree: yes\r\n"
            "Degree sequence: 3 3 2 1 1 1 1\r\nLeaves (4): 2 4 6 7\r\nDiameter: 4\r\n"
            "A longest path: 2 1 3 5 6\r\nCentre: 3\r\nCentroid: 3\r\nHeight from vertex 1: 3 (4 levels)\r\n"
            "Automorphisms: 2\r\nCanonical form: (()(())(()()))\r\nWiener index: 46\r\n"
            // Counted over all subsets; degrees 2, 1, 3, 1, 3, 1, 1.
            "Independence polynomial: 1 7 15 12 3\r\n"
            "Independent sets (Merrifield-Simmons index): 38\r\n"
            "Independence polynomial unimodal: yes\r\nIndependence polynomial log-concave: yes\r\n"
            "Independence mode: 2\r\nMatching polynomial: 1 6 8 2\r\nMatchings (Hosoya index): 17\r\n"
            "First Zagreb index: 26\r\nSecond Zagreb index: 26\r\nRandic index: 3.1807392125526213\r\n");
}

TEST(TreeFacts, ReportOfAGraphWithCycles) {
  TempDir dir;
  // A triangle, a loop at 4 and the isolated vertex 5. The loop counts as one edge, so the
  // cyclomatic number is 4 - 5 + 3 = 2.
  const Graph g = FromEdges("G", 5, {{1, 2}, {2, 3}, {1, 3}, {4, 4}});
  FactsRun run = RunFacts(GraphText(g), dir);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.text,
            "Graph: G\r\nVertices: 5\r\nEdges: 4\r\nComponents: 3\r\nTree: no\r\n"
            "Component 1 (3 vertices): 1 2 3\r\nComponent 2 (1 vertex): 4\r\nComponent 3 (1 vertex): 5\r\n"
            "Cyclomatic number: 2\r\n");
}

// Components of random sparse graphs against a union-find over the same edges: each listed in
// the order of its lowest vertex, its members ascending, and the count and cyclomatic number.
TEST(TreeFacts, ComponentsOfRandomGraphs) {
  TempDir dir;
  std::mt19937 random(5);
  std::vector<Graph> graphs;
  std::vector<std::vector<std::pair<int, int>>> edgeLists;
  std::string input;
  for (int i = 0; i < 40; ++i) {
    const int n = 2 + i % 11;
    std::uniform_int_distribution<int> vertex(1, n);
    std::vector<std::pair<int, int>> edges;
    std::set<std::pair<int, int>> pairs;
    // At most two thirds of n edges, so only graphs of 2 or 3 vertices can come out connected;
    // from 4 vertices on there are fewer than n - 1.
    for (int e = 0; e < n * 2 / 3; ++e) {
      const int a = vertex(random), b = vertex(random);
      // Loops and repeated pairs are dropped in either direction, so the edge count used below is
      // that of a simple graph.
      if (a != b && pairs.insert({std::min(a, b), std::max(a, b)}).second) edges.emplace_back(a, b);
    }
    graphs.push_back(FromEdges("R" + std::to_string(i), n, edges));
    edgeLists.push_back(edges);
    input += GraphText(graphs.back());
  }
  FactsRun run = RunFacts(input, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto sections = Sections(run.text);
  ASSERT_EQ(sections.size(), graphs.size());
  for (size_t i = 0; i < graphs.size(); ++i) {
    const int n = static_cast<int>(graphs[i].lists.size());
    std::vector<int> root(n + 1);
    for (int v = 1; v <= n; ++v) root[v] = v;
    auto find = [&](int v) {
      while (root[v] != v) v = root[v] = root[root[v]];
      return v;
    };
    for (auto [a, b] : edgeLists[i]) root[find(a)] = find(b);
    std::vector<std::vector<int>> members;
    std::map<int, size_t> place;  // a component's root to its position among the lowest vertices
    for (int v = 1; v <= n; ++v) {
      // The position is taken before the new list is appended, so it is the index that list will
      // get. As v ascends, components are numbered by their lowest vertex and their members come
      // out sorted.
      const auto [it, added] = place.emplace(find(v), members.size());
      if (added) members.emplace_back();
      members[it->second].push_back(v);
    }
    const auto& facts = sections[i];
    const std::string shown = GraphText(graphs[i]);
    const int64_t edges = static_cast<int64_t>(edgeLists[i].size());
    EXPECT_EQ(facts.at("Components"), std::to_string(members.size())) << shown;
    if (members.size() == 1 && edges == n - 1) {
      EXPECT_EQ(facts.at("Tree"), "yes") << shown;
      continue;
    }
    EXPECT_EQ(facts.at("Tree"), "no") << shown;
    for (size_t c = 0; c < members.size(); ++c) {
      const std::string size =
          std::to_string(members[c].size()) + (members[c].size() == 1 ? " vertex" : " vertices");
      EXPECT_EQ(facts.at("Component " + std::to_string(c + 1) + " (" + size + ")"), Join(members[c]))
          << shown;
    }
    // Signed arithmetic throughout, as edges - n is often negative before the components are
    // added: 3 edges on 5 vertices in 2 components give 3 - 5 + 2 = 0.
    EXPECT_EQ(facts.at("Cyclomatic number"), std::to_string(edges - n + static_cast<int64_t>(members.size())))
        << shown;
  }
}

// Numbers in a list that are no vertex are skipped, as the library window skips them.
TEST(TreeFacts, NumbersThatAreNoVertexAreSkipped) {
  TempDir dir;
  // In a graph of 2 vertices, 3 is too large and -1 too small; what remains is the edge 1-2, named
  // from both ends.
  FactsRun run = RunFacts("E\r\n2\r\n2 3 0\r\n-1 1 0\r\n*\r\n", dir);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.text.starts_with("Graph: E\r\nVertices: 2\r\nEdges: 1\r\nComponents: 1\r\nTree: yes\r\n"))
      << run.text;
}

TEST(TreeFacts, MalformedInputIsReported) {
  TempDir dir;
  // In turn: no text at all; vertex 1 names 2 but 2 doesn't name 1; vertex 2 names 1 while vertex
  // 1 names only the nonexistent 3; and text that ends before the second list.
  const std::string inputs[] = {"", "A\r\n2\r\n2 0\r\n0\r\n*\r\n", "A\r\n2\r\n3 0\r\n1 0\r\n*\r\n",
                                "A\r\n2\r\n2 0"};
  for (const std::string& input : inputs) {
    FactsRun run = RunFacts(input, dir);
    EXPECT_NE(run.status, 0) << input;
    EXPECT_TRUE(run.text.starts_with("Malformed input: ")) << input;
    EXPECT_FALSE(run.err.empty()) << input;
  }
}

}  // namespace
