/*
 * Draws one graph on a surface that serves for its measurements, then streams what the steps found
 * as JSON. The drawing call comes first because its result, the graph and the surface together
 * decide which members have values. Every member is written in all cases, with null for what was
 * not reached, so readers meet the same keys for any graph.
 */
#include <optional>

#include "Commands.h"
#include "GraphArgument.h"
#include "JsonStream.h"
#include "draw/SelectedGraph.h"
#include "draw/SizedSurface.h"
#include "formats/LibraryFile.h"

namespace {

// Gives a null pointer for Shape::None, which the caller turns into a JSON null.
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

// The range is half open, so first == last writes an empty array.
void IntArray(JsonStream& json, const int32_t* first, const int32_t* last) {
  json.BeginArray();
  for (const int32_t* p = first; p != last; ++p) json.Int(*p);
  json.EndArray();
}

// The show document: the graph and what each step found, null where a step did not run.
// Positions and sizes are those of the library window's drawing. Written as it goes, so a
// graph of millions of vertices needs no document in memory.
void WriteShowDocument(JsonStream& json, const TreeTag& g, GraphKind kind, const SizedSurface& surface) {
  const bool symmetric = kind != GraphKind::Asymmetric;
  const bool rooted = kind == GraphKind::Tree;
  const bool layered = IsLayered(g, kind);
  // A rooted graph of shape Point has null x and y but still gets its depth, height and degree. A
  // symmetric graph that is no tree is the reverse: it has places but no levels.
  const bool placed = (rooted && g.shape != Shape::Point) || (symmetric && !rooted);
  const char* shape = rooted ? ShapeName(g.shape) : nullptr;
  json.BeginObject();
  json.Key("name");
  json.String(g.name);
  json.Key("vertexCount");
  json.Int(g.vertexCount);
  json.Key("symmetric");
  json.Bool(symmetric);
  json.Key("isTree");
  // False means the test ran and found no tree; null means the data was asymmetric.
  if (symmetric) {
    json.Bool(g.isTree == 1);
  } else {
    json.Null();
  }
  json.Key("edgeCount");
  IntIf(json, symmetric, g.edgeCount);
  json.Key("componentCount");
  IntIf(json, symmetric, g.componentCount);
  json.Key("cyclomaticNumber");
  IntIf(json, symmetric, g.cyclomaticNumber);
  json.Key("root");
  IntIf(json, rooted, g.root);
  json.Key("shape");
  if (shape) {
    json.String(shape);
  } else {
    json.Null();
  }
  json.Key("maxLevelWidth");
  IntIf(json, rooted, g.maxLevelWidth);
  json.Key("levels");
  if (rooted) {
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
  // Null for a symmetric graph that is no tree, even though it has vertex places.
  SizeIf(json, rooted, surface.Width(), surface.Height());
  json.Key("vertices");
  json.BeginArray();
  // Vertices are numbered from 1 and stored from 0, hence the v - 1 below. A failed write ends the
  // loop early, and the closing calls after it still pair with the open containers.
  for (int32_t v = 1; v <= g.vertexCount && !json.Failed(); ++v) {
    const VertexTag& vertex = g.vertices[v - 1];
    json.BeginObject();
    json.Key("v");
    json.Int(v);
    json.Key("neighbours");
    // The neighbours of v run from offsets[v - 1] up to, not including, offsets[v], so offsets
    // needs vertexCount + 1 entries. With offsets 0, 2, 3, vertex 2 has the single neighbour at
    // index 2. The lists are written for asymmetric data too.
    IntArray(json, g.neighbours.data() + g.offsets[v - 1], g.neighbours.data() + g.offsets[v]);
    json.Key("depth");
    IntIf(json, rooted, vertex.depth);
    json.Key("height");
    IntIf(json, rooted, vertex.height);
    json.Key("degree");
    IntIf(json, rooted, vertex.degree);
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
  MeasuringSurface surface;
  DrawStateTag state;
  // Asymmetric data is no failure here, unlike in render: the document is still written, with
  // nulls.
  const GraphKind kind = CheckAndDrawGraphFirst(state, g, surface);
  JsonStream json(stdout);
  WriteShowDocument(json, g, kind, surface);
  return json.Finish() ? 0 : Fail("cannot write the results");
}
