#include <optional>

#include "Commands.h"
#include "GraphArgument.h"
#include "JsonStream.h"
#include "LibraryWindowSteps.h"
#include "draw/NullCanvas.h"
#include "formats/LibraryFile.h"

namespace {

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

// Each value below is written when its step ran, else null.
void IntIf(JsonStream& json, bool reached, int64_t value) {
  if (reached) {
    json.Int(value);
  } else {
    json.Null();
  }
}

void SizeIf(JsonStream& json, bool reached, int32_t width, int32_t height) {
  if (!reached) return json.Null();
  json.BeginObject();
  json.Key("width");
  json.Int(width);
  json.Key("height");
  json.Int(height);
  json.EndObject();
}

void IntArray(JsonStream& json, const int32_t* first, const int32_t* last) {
  json.BeginArray();
  for (const int32_t* p = first; p != last; ++p) json.Int(*p);
  json.EndArray();
}

// The show document: the graph and what each step found, null where a step did not run.
// Positions and sizes are those of the library window's drawing. Written as it goes, so a
// graph of millions of vertices needs no document in memory.
void WriteShowDocument(JsonStream& json, const TreeTag& g, const Steps& steps, const SizedSurface& surface) {
  const bool layered = IsLayered(g, steps);
  const bool placed = (steps.rooted && g.shape != Shape::Point) || (steps.treeTested && !steps.rooted);
  const char* shape = steps.rooted ? ShapeName(g.shape) : nullptr;
  json.BeginObject();
  json.Key("name");
  json.String(g.name);
  json.Key("vertexCount");
  json.Int(g.vertexCount);
  json.Key("symmetric");
  json.Bool(steps.symmetric);
  json.Key("isTree");
  if (steps.treeTested) {
    json.Bool(g.isTree == 1);
  } else {
    json.Null();
  }
  json.Key("edgeCount");
  IntIf(json, steps.treeTested, g.edgeCount);
  json.Key("componentCount");
  IntIf(json, steps.treeTested, g.componentCount);
  json.Key("cyclomaticNumber");
  IntIf(json, steps.treeTested, g.cyclomaticNumber);
  json.Key("root");
  IntIf(json, steps.rooted, g.root);
  json.Key("shape");
  if (shape) {
    json.String(shape);
  } else {
    json.Null();
  }
  json.Key("maxLevelWidth");
  IntIf(json, steps.rooted, g.maxLevelWidth);
  json.Key("levels");
  if (steps.rooted) {
    json.BeginArray();
    for (const std::vector<int32_t>& level : g.levels)
      IntArray(json, level.data(), level.data() + level.size());
    json.EndArray();
  } else {
    json.Null();
  }
  json.Key("extent");
  SizeIf(json, layered, surface.HorizontalScrollRange(), surface.VerticalScrollRange());
  json.Key("image");
  SizeIf(json, steps.rooted, surface.Width(), surface.Height());
  json.Key("vertices");
  json.BeginArray();
  for (int32_t v = 1; v <= g.vertexCount && !json.Failed(); ++v) {
    const VertexTag& vertex = g.vertices[v - 1];
    json.BeginObject();
    json.Key("v");
    json.Int(v);
    json.Key("neighbours");
    IntArray(json, g.neighbours.data() + g.offsets[v - 1], g.neighbours.data() + g.offsets[v]);
    json.Key("depth");
    IntIf(json, steps.rooted, vertex.depth);
    json.Key("height");
    IntIf(json, steps.rooted, vertex.height);
    json.Key("degree");
    IntIf(json, steps.rooted, vertex.degree);
    json.Key("column");
    IntIf(json, layered, vertex.column);
    json.Key("x");
    IntIf(json, placed, vertex.x);
    json.Key("y");
    IntIf(json, placed, vertex.y);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

}  // namespace

int RunShow(const Args& args) {
  if (args.size() != 2) return Fail("usage: show LIB K");
  RunningProcDataTag graph;
  if (!ReadGraphArgument(args[0], args[1], graph)) return 1;
  TreeTag g;
  LoadGraphAt(graph, g);
  const Steps steps = RunLibraryWindowSteps(g);
  MeasuringSurface surface;
  DrawStateTag state;
  DrawAsLibraryWindow(g, steps, surface, state);
  JsonStream json(stdout);
  WriteShowDocument(json, g, steps, surface);
  return json.Finish() ? 0 : Fail("cannot write the results");
}
