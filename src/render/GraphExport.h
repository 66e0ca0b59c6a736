#pragma once
// A drawing written as a graph for other tools: a TikZ picture for papers, GraphML and DOT
// for networkx, SageMath, Gephi and Graphviz. Each vertex keeps its number and its place in
// the picture, each graph its name; marked vertices keep their colour and marked edges say
// so. A picture may hold several graphs side by side (the report window's pattern and host),
// each with its own prefix for the vertex ids. Qt-free.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "draw/Render.h"

// One graph of a picture as the exporters see it.
struct ExportPart {
  const TreeTag* graph = nullptr;
  std::vector<PixelPoint> positions;  // vertex v at v - 1, in the part's own picture
  PixelPoint origin;                  // where the part's picture stands in the whole
  std::string prefix;                 // vertex ids: prefix + number ("p1", "h1"; "1" alone)
  std::string role;                   // "pattern", "host", or empty for a lone graph
  const Highlight* highlight = nullptr;
};

// The graph a drawing state drew last, at the positions it drew it (a lone point at (30, 20)).
ExportPart PartOfDrawing(const DrawStateTag& state);
// The vertices of all parts.
int64_t ExportedVertexCount(const std::vector<ExportPart>& parts);

// Above this many vertices a TikZ picture is slow to compile, if it compiles at all.
constexpr int64_t kTikzVertexLimit = 10000;
constexpr double kDefaultTikzWidthCm = 12;

// TeX measures lengths up to 16383.99 pt (575.8 cm): the longest side a picture is given.
constexpr double kTikzMaxSideCm = 550;
// The width a TikZ picture of pictureWidth x pictureHeight pixels takes when widthCm is asked:
// widthCm, or less when its height would then pass kTikzMaxSideCm (a layered drawing deeper than
// about 200 levels at 12 cm).
double TikzWidthCm(int32_t pictureWidth, int32_t pictureHeight, double widthCm);
// A bare tikzpicture, to \input into a document that loads tikz: one \node per vertex at the
// picture's coordinates, one \draw per edge, scaled so that its bounding box (the whole
// pictureWidth x pictureHeight picture, marks included) is TikzWidthCm wide. Coordinates above
// what TeX's arithmetic takes are written in a coarser unit.
void WriteTikzPicture(std::ostream& out, const std::vector<ExportPart>& parts, int32_t pictureWidth,
                      int32_t pictureHeight, double widthCm);
// GraphML: node ids as above, with the data number, x, y (and graph, colour where they apply);
// the graph's name; edges marked where the picture draws them thick.
void WriteGraphml(std::ostream& out, const std::vector<ExportPart>& parts);
// DOT: an undirected graph named after the graph, nodes with number, x, y and pos. Statements
// end at the line end without ';', which pydot would read as one more node.
void WriteDot(std::ostream& out, const std::vector<ExportPart>& parts);
