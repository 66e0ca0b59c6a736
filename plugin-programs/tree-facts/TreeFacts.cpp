#include "TreeFacts.h"

#include <gmpxx.h>

#include <algorithm>

#include "GraphTools.h"

namespace {

std::string Join(const std::vector<int32_t>& vertices) {
  std::string text;
  for (int32_t v : vertices) text += (text.empty() ? "" : " ") + std::to_string(v + 1);
  return text;
}

int32_t Farthest(const std::vector<int32_t>& dist) {
  return static_cast<int32_t>(std::max_element(dist.begin(), dist.end()) - dist.begin());
}

// A longest path of the tree, from its end of lower number.
std::vector<int32_t> LongestPath(const PluginGraph& tree) {
  const int32_t a = Farthest(Distances(tree, 0));
  const RootedTree fromA = RootAt(tree, a);
  std::vector<int32_t> path;
  for (int32_t v = Farthest(Distances(tree, a)); v >= 0; v = fromA.parent[v]) path.push_back(v);
  if (path.back() < path.front()) std::reverse(path.begin(), path.end());
  return path;
}

// The tree with its central edge subdivided when it has two centres; the new vertex is the last.
struct Centred {
  PluginGraph tree;
  int32_t root = 0;
};

Centred CentreTree(const PluginGraph& tree, const std::vector<int32_t>& centres) {
  if (centres.size() == 1) return {tree, centres[0]};
  std::vector<std::pair<int32_t, int32_t>> edges;
  for (int32_t v = 0; v < tree.n; ++v)
    for (int32_t w : tree.Neighbours(v))
      if (v < w && !(v == centres[0] && w == centres[1])) edges.emplace_back(v, w);
  edges.emplace_back(centres[0], tree.n);
  edges.emplace_back(centres[1], tree.n);
  return {MakeGraph(tree.name, tree.n + 1, edges), tree.n};
}

std::vector<int32_t> Centres(const std::vector<int32_t>& path) {
  const size_t d = path.size() - 1;
  std::vector<int32_t> c{path[d / 2]};
  if (d % 2 == 1) c.push_back(path[d / 2 + 1]);
  std::sort(c.begin(), c.end());
  return c;
}

void DescribeTree(const PluginGraph& tree, std::vector<std::string>& out) {
  const int32_t n = tree.n;
  std::vector<int32_t> degrees(n);
  std::vector<int32_t> leaves;
  for (int32_t v = 0; v < n; ++v) {
    degrees[v] = tree.Degree(v);
    if (degrees[v] == 1) leaves.push_back(v);
  }
  std::sort(degrees.rbegin(), degrees.rend());
  std::string sequence;
  for (int32_t d : degrees) sequence += (sequence.empty() ? "" : " ") + std::to_string(d);
  out.push_back("Degree sequence: " + sequence);
  out.push_back("Leaves (" + std::to_string(leaves.size()) + "): " + Join(leaves));

  const std::vector<int32_t> path = LongestPath(tree);
  out.push_back("Diameter: " + std::to_string(path.size() - 1));
  out.push_back("A longest path: " + Join(path));
  const std::vector<int32_t> centres = Centres(path);
  out.push_back((centres.size() == 1 ? "Centre: " : "Centres: ") + Join(centres));

  // Subtree sizes from vertex 1 give the centroids and the Wiener index.
  const RootedTree fromOne = RootAt(tree, 0);
  std::vector<int64_t> size(n, 1);
  for (size_t i = fromOne.order.size(); i-- > 1;)
    size[fromOne.parent[fromOne.order[i]]] += size[fromOne.order[i]];
  std::vector<int64_t> heaviest(n, 0);
  mpz_class wiener = 0;
  for (int32_t v = 0; v < n; ++v) {
    heaviest[v] = n - size[v];
    for (int32_t c : fromOne.children[v]) heaviest[v] = std::max(heaviest[v], size[c]);
    if (v != 0) wiener += mpz_class(std::to_string(size[v] * (n - size[v])));
  }
  const int64_t best = *std::min_element(heaviest.begin(), heaviest.end());
  std::vector<int32_t> centroids;
  for (int32_t v = 0; v < n; ++v)
    if (heaviest[v] == best) centroids.push_back(v);
  out.push_back((centroids.size() == 1 ? "Centroid: " : "Centroids: ") + Join(centroids));
  const std::vector<int32_t> fromOneDist = Distances(tree, 0);
  // In edges, and in levels as the library window's drawing counts them.
  const int32_t height = fromOneDist[Farthest(fromOneDist)];
  out.push_back("Height from vertex 1: " + std::to_string(height) + " (" + std::to_string(height + 1) +
                (height == 0 ? " level)" : " levels)"));

  // Automorphisms fix the centre (or the central edge): at every vertex of the centred tree,
  // children of the same class may be permuted.
  const Centred centred = CentreTree(tree, centres);
  const RootedTree rooted = RootAt(centred.tree, centred.root);
  const SubtreeTypes types = ClassifySubtrees(rooted);
  mpz_class automorphisms = 1;
  for (int32_t v = 0; v < centred.tree.n; ++v)
    for (const auto& [t, m] : types.childTypes[types.type[v]])
      for (int32_t f = 2; f <= m; ++f) automorphisms *= f;
  out.push_back("Automorphisms: " + automorphisms.get_str());
  out.push_back("Canonical form: " + CanonicalForm(tree));
  out.push_back("Wiener index: " + wiener.get_str());
}

}  // namespace

std::string CanonicalForm(const PluginGraph& tree) {
  const Centred centred = CentreTree(tree, Centres(LongestPath(tree)));
  const RootedTree rooted = RootAt(centred.tree, centred.root);
  const SubtreeTypes types = ClassifySubtrees(rooted);
  auto byClass = [&](std::vector<int32_t> children) {
    std::stable_sort(children.begin(), children.end(),
                     [&](int32_t a, int32_t b) { return types.type[a] < types.type[b]; });
    return children;
  };
  std::string form;
  // Depth first without recursion: each entry is a vertex and its ordered children still to visit.
  std::vector<std::pair<std::vector<int32_t>, size_t>> stack;
  const bool split = centred.tree.n > tree.n;
  if (split) {
    stack.emplace_back(byClass(rooted.children[centred.root]), 0);
  } else {
    form += '(';
    stack.emplace_back(byClass(rooted.children[centred.root]), 0);
  }
  while (!stack.empty()) {
    auto& [children, next] = stack.back();
    if (next == children.size()) {
      stack.pop_back();
      if (!stack.empty() || !split) form += ')';
      continue;
    }
    const int32_t c = children[next++];
    form += '(';
    stack.emplace_back(byClass(rooted.children[c]), 0);
  }
  return form;
}

std::vector<std::string> DescribeGraph(const PluginGraph& g) {
  std::vector<std::string> out;
  out.push_back("Graph: " + g.name);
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
  std::vector<std::vector<int32_t>> members(components.count);
  for (int32_t v = 0; v < g.n; ++v) members[components.of[v]].push_back(v);
  for (int32_t c = 0; c < components.count; ++c)
    out.push_back("Component " + std::to_string(c + 1) + " (" + std::to_string(members[c].size()) +
                  (members[c].size() == 1 ? " vertex): " : " vertices): ") + Join(members[c]));
  out.push_back("Cyclomatic number: " + std::to_string(g.EdgeCount() - g.n + components.count));
  return out;
}
