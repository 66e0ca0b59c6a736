#include <optional>

#include "Commands.h"
#include "GraphArgument.h"
#include "draw/SelectedGraph.h"
#include "draw/SizedSurface.h"
#include "formats/LibraryFile.h"

namespace {

using Json = nlohmann::ordered_json;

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

Json Size(bool reached, int32_t width, int32_t height) {
  return reached ? Json{{"width", width}, {"height", height}} : Json(nullptr);
}

// The show document: the graph and what each step found, null where a step did
// not run. Positions and sizes are those of the library window's drawing.
Json ShowDocument(const TreeTag& g, GraphKind kind, const SizedSurface& surface) {
  const bool symmetric = kind != GraphKind::Asymmetric;
  const bool rooted = kind == GraphKind::Tree;
  const bool layered = IsLayered(g, kind);
  const bool placed = (rooted && g.shape != Shape::Point) || (symmetric && !rooted);
  Json vertices = Json::array();
  for (int32_t v = 1; v <= g.vertexCount; ++v) {
    const VertexTag& vertex = g.vertices[v - 1];
    const std::vector<int32_t> neighbours(g.neighbours.begin() + g.offsets[v - 1],
                                          g.neighbours.begin() + g.offsets[v]);
    vertices.push_back({{"v", v},
                        {"neighbours", neighbours},
                        {"depth", IfReached(rooted, vertex.depth)},
                        {"height", IfReached(rooted, vertex.height)},
                        {"degree", IfReached(rooted, vertex.degree)},
                        {"column", IfReached(layered, vertex.column)},
                        {"x", IfReached(placed, vertex.x)},
                        {"y", IfReached(placed, vertex.y)}});
  }
  const char* shape = rooted ? ShapeName(g.shape) : nullptr;
  return {{"name", g.name},
          {"vertexCount", g.vertexCount},
          {"symmetric", symmetric},
          {"isTree", IfReached(symmetric, g.isTree == 1)},
          {"edgeCount", IfReached(symmetric, g.edgeCount)},
          {"componentCount", IfReached(symmetric, g.componentCount)},
          {"cyclomaticNumber", IfReached(symmetric, g.cyclomaticNumber)},
          {"root", IfReached(rooted, g.root)},
          {"shape", shape ? Json(shape) : Json(nullptr)},
          {"maxLevelWidth", IfReached(rooted, g.maxLevelWidth)},
          {"levels", IfReached(rooted, g.levels)},
          {"extent", Size(layered, surface.HorizontalScrollRange(), surface.VerticalScrollRange())},
          {"image", Size(rooted, surface.Width(), surface.Height())},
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
  MeasuringSurface surface;
  DrawStateTag state;
  const GraphKind kind = AnalyseAndDrawSelectedGraph(state, g, surface);
  PrintJson(ShowDocument(g, kind, surface));
  return 0;
}
