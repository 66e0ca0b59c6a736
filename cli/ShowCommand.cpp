#include <optional>

#include "Commands.h"
#include "GraphArgument.h"
#include "files/LibraryFile.h"
#include "graph/Messages.h"
#include "graph/TreeChecks.h"

namespace {

using Json = nlohmann::ordered_json;

// How far the library window's steps went on the graph.
struct Steps {
  bool symmetric = false;
  bool treeTested = false;
  bool rooted = false;  // rooted at 1, levels built, classified
};

Steps RunLibraryWindowSteps(TreeTag& g) {
  Steps steps;
  steps.symmetric = IsSymmetric(g) == 1;
  if (!steps.symmetric) {
    ShowMessage("Assymmetric data in the graph stream.", "Warning!");
    return steps;
  }
  g.isTree = IsTree(g);
  steps.treeTested = true;
  if (g.isTree != 1) return steps;
  RootTree(g, 1);
  BuildLevels(g);
  Classify(g);
  steps.rooted = true;
  return steps;
}

const char* ShapeName(Shape shape) {
  switch (shape) {
    case Shape::Point:
      return "Point";
    case Shape::Chain:
      return "Chain";
    case Shape::Star:
      return "Star";
    case Shape::Tree:
      return "Tree";
    case Shape::None:
      break;
  }
  return nullptr;
}

// A value when its step ran, else null.
template <typename T>
Json IfReached(bool reached, const T& value) {
  return reached ? Json(value) : Json(nullptr);
}

// The show document: the graph and what each step found, null where a step did not run.
Json ShowDocument(const TreeTag& g, const Steps& steps) {
  Json vertices = Json::array();
  for (int32_t v = 1; v <= g.vertexCount; ++v) {
    const VertexTag& vertex = g.vertices[v - 1];
    const std::vector<int32_t> neighbours(g.neighbours.begin() + g.offsets[v - 1],
                                          g.neighbours.begin() + g.offsets[v]);
    vertices.push_back({{"v", v},
                        {"neighbours", neighbours},
                        {"depth", IfReached(steps.rooted, vertex.depth)},
                        {"height", IfReached(steps.rooted, vertex.height)},
                        {"degree", IfReached(steps.rooted, vertex.degree)}});
  }
  const char* shape = steps.rooted ? ShapeName(g.shape) : nullptr;
  return {{"name", g.name},
          {"vertexCount", g.vertexCount},
          {"symmetric", steps.symmetric},
          {"isTree", IfReached(steps.treeTested, g.isTree == 1)},
          {"edgeCount", IfReached(steps.treeTested, g.edgeCount)},
          {"componentCount", IfReached(steps.treeTested, g.componentCount)},
          {"cyclomaticNumber", IfReached(steps.treeTested, g.cyclomaticNumber)},
          {"root", IfReached(steps.rooted, g.root)},
          {"shape", shape ? Json(shape) : Json(nullptr)},
          {"maxLevelWidth", IfReached(steps.rooted, g.maxLevelWidth)},
          {"levels", IfReached(steps.rooted, g.levels)},
          {"vertices", std::move(vertices)}};
}

}  // namespace

int RunShow(const Args& args) {
  if (args.size() != 2) return Fail("usage: show LIB K");
  LibraryIndex index;
  int k = 0;
  if (!ReadGraphArgument(args[0], args[1], index, k)) return 1;
  TreeTag g;
  LoadGraph(g, index.entries, index.count, k, index.fileName);
  const Steps steps = RunLibraryWindowSteps(g);
  PrintJson(ShowDocument(g, steps));
  return 0;
}
