#include <optional>

#include "Commands.h"
#include "GraphArgument.h"
#include "LibraryWindowSteps.h"
#include "draw/NullCanvas.h"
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

// A surface that only keeps the sizes, for the positions and sizes without pixels.
class MeasuringSurface : public SizedSurface {
 public:
  MeasuringSurface() : SizedSurface(2500, 2500) {}
  Canvas& CanvasForDrawing() override { return canvas_; }

 private:
  NullCanvas canvas_;
};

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
Json ShowDocument(const TreeTag& g, const Steps& steps, const SizedSurface& surface) {
  const bool layered = IsLayered(g, steps);
  const bool placed = (steps.rooted && g.shape != Shape::Point) || (steps.treeTested && !steps.rooted);
  Json vertices = Json::array();
  for (int32_t v = 1; v <= g.vertexCount; ++v) {
    const VertexTag& vertex = g.vertices[v - 1];
    const std::vector<int32_t> neighbours(g.neighbours.begin() + g.offsets[v - 1],
                                          g.neighbours.begin() + g.offsets[v]);
    vertices.push_back({{"v", v},
                        {"neighbours", neighbours},
                        {"depth", IfReached(steps.rooted, vertex.depth)},
                        {"height", IfReached(steps.rooted, vertex.height)},
                        {"degree", IfReached(steps.rooted, vertex.degree)},
                        {"column", IfReached(layered, vertex.column)},
                        {"x", IfReached(placed, vertex.x)},
                        {"y", IfReached(placed, vertex.y)}});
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
          {"extent", Size(layered, surface.HorizontalScrollRange(), surface.VerticalScrollRange())},
          {"image", Size(steps.rooted, surface.Width(), surface.Height())},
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
  MeasuringSurface surface;
  DrawStateTag state;
  DrawAsLibraryWindow(g, steps, surface, state);
  PrintJson(ShowDocument(g, steps, surface));
  return 0;
}
