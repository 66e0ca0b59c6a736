/*
 * Writes a picture's graphs as TikZ, GraphML or DOT text. Each writer takes the parts in order
 * and, within a part, writes the vertices first and then the edges, which ForEachEdge supplies, so
 * an edge can refer to nodes already written. Positions, names and highlight lookups come from
 * shared helpers, and each format has its own escaping. Nothing is kept between calls, and the
 * writers report no errors: the stream's owner must check it afterwards.
 */
#include "GraphExport.h"

#include <algorithm>
#include <cstdio>

#include "text/Text.h"

namespace {

// Names are 8-bit text; the exporters write UTF-8, taking each byte above 127 as Latin-1.
std::string Utf8(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // Two bytes are enough up to 255: 0xE9 gives 0xC3 and then 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Attribute-safe XML text: control characters other than tab left out, quotes as entities.
std::string XmlText(const std::string& text) {
  std::string kept;
  for (char c : Utf8(text)) {
    // The cast matters where char is signed: the UTF-8 bytes above 127 would compare as negative
    // and be dropped.
    if (static_cast<unsigned char>(c) >= 0x20 || c == '	') kept += c;
  }
  std::string out;
  // Quotes are replaced after XmlEscaped has run, so the ampersand of the entity put in here does
  // not pass through that escaping.
  for (char c : XmlEscaped(kept)) {
    if (c == '"') {
      out += "&quot;";
    } else {
      out += c;
    }
  }
  return out;
}

// A quoted DOT string: quotes and backslashes get a backslash in front, and control characters are
// dropped, tabs and line breaks included.
std::string DotString(const std::string& text) {
  std::string out = "\"";
  for (char c : Utf8(text)) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) >= 0x20) out += c;
  }
  return out + "\"";
}

// TeX comments and node names take only plain characters.
std::string TexComment(const std::string& text) {
  std::string out;
  // A line break left in a name would end the TeX comment and turn the rest into input. The raw
  // bytes are read, not their UTF-8 form, so one accented letter becomes one question mark.
  for (unsigned char c : text) out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
  return out;
}

std::string Hex(Color c) {
  // Seven characters and the closing zero fill the buffer exactly: (255, 0, 10) becomes #ff000a.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.red, c.green, c.blue);
  return text;
}

// At most six significant digits and no trailing zeros, so 12.0 is written as 12.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// False without a highlight and for vertices past the end of own. The writers read fill[v - 1]
// only after a true answer, so fill must reach every vertex that own marks.
bool Marked(const ExportPart& part, int32_t v) {
  const Highlight* h = part.highlight;
  return h && static_cast<size_t>(v - 1) < h->own.size() && h->own[v - 1];
}

// The ends may come in either order: 7 and 3 are looked up as (3, 7). The binary search needs
// thick sorted, with the smaller end first in each pair.
bool Thick(const ExportPart& part, int32_t a, int32_t b) {
  const Highlight* h = part.highlight;
  return h && std::binary_search(h->thick.begin(), h->thick.end(), std::pair{std::min(a, b), std::max(a, b)});
}

// Each edge once, from its smaller end (a loop once for each time its vertex lists itself),
// in list order.
template <typename Visit>
void ForEachEdge(const TreeTag& g, Visit visit) {
  // The neighbours of u stand at offsets[u - 1] up to, but not including, offsets[u], so offsets
  // holds one entry more than there are vertices. Edge 2-5 is in both lists and is visited at 2
  // only; an edge listed just at its larger end would be missed.
  for (int32_t u = 1; u <= g.vertexCount; ++u) {
    for (int32_t i = g.offsets[u - 1]; i < g.offsets[u]; ++i) {
      if (g.neighbours[i] >= u) visit(u, g.neighbours[i]);
    }
  }
}

PixelPoint At(const ExportPart& part, int32_t v) {
  const PixelPoint p = part.positions[v - 1];
  return {p.x + part.origin.x, p.y + part.origin.y};
}

std::string Names(const std::vector<ExportPart>& parts) {
  std::string names;
  for (const ExportPart& part : parts) names += (names.empty() ? "" : " / ") + part.graph->name;
  return names;
}

}  // namespace

// The tree must not be null. The part borrows the graph and the highlight from the state, so both
// must outlive it, while the positions are copied. Prefix and role stay empty.
ExportPart PartOfDrawing(const DrawStateTag& state) {
  ExportPart part;
  part.graph = state.tree;
  part.highlight = state.highlight;
  const TreeTag& g = *state.tree;
  // A negative count cast to size_t would ask for an enormous reservation.
  part.positions.reserve(static_cast<size_t>(std::max(0, g.vertexCount)));
  for (int32_t v = 1; v <= g.vertexCount; ++v) {
    part.positions.push_back(state.picture == PictureKind::PointMark ? PixelPoint{30, 20}
                                                                     : GetVertexPixel(g, v));
  }
  return part;
}

int64_t ExportedVertexCount(const std::vector<ExportPart>& parts) {
  int64_t n = 0;
  for (const ExportPart& part : parts) n += part.graph->vertexCount;
  return n;
}

double TikzWidthCm(int32_t pictureWidth, int32_t pictureHeight, double widthCm) {
  // At least 1 each, so an empty picture causes no division by zero. For 100 x 10000 pixels at 12
  // cm the last bound below wins: 550 * 100 / 10000 = 5.5 cm wide, which makes the height exactly
  // 550 cm.
  const double width = std::max(1, pictureWidth), height = std::max(1, pictureHeight);
  return std::min({widthCm, kTikzMaxSideCm, kTikzMaxSideCm * width / height});
}

void WriteTikzPicture(std::ostream& out, const std::vector<ExportPart>& parts, int32_t pictureWidth,
                      int32_t pictureHeight, double widthCm) {
  const double cm = TikzWidthCm(pictureWidth, pictureHeight, widthCm);
  // TeX's arithmetic stops at 16383: larger pixel coordinates are written divided by `step`.
  const int32_t largest = std::max({pictureWidth, pictureHeight, 1});
  // Rounded up: 16000 pixels still give 1, 16001 give 2.
  const int32_t step = (largest + 15999) / 16000;
  // One TikZ unit covers `step` pixels, so the division in coordinate cancels out. At 40000 pixels
  // and 12 cm, step is 3 and unit 0.0009 cm; the right edge is written as 13333.3, which is 12 cm
  // again.
  const double unit = cm / std::max(1, pictureWidth) * step;
  auto coordinate = [&](double pixels) { return Number(pixels / step); };
  out << "% " << TexComment(Names(parts)) << ": drawn as quenlor draws it, " << Number(cm) << " cm wide";
  if (cm < widthCm)
    out << " (not " << Number(widthCm) << ": TeX takes no side longer than " << Number(kTikzMaxSideCm)
        << " cm)";
  // The y unit is negative because pixel rows count downwards and TikZ's y grows upwards. A vertex
  // is 12 pixels across whatever the step, hence the division by it: 0.18 cm for a picture 800
  // pixels and 12 cm wide.
  out << "\n\\begin{tikzpicture}[x=" << Number(unit) << "cm, y=-" << Number(unit) << "cm,\n"
      << "    vertex/.style={circle, draw=cyan, fill=yellow, inner sep=0pt, minimum size="
      << Number(12 * unit / step) << "cm},\n"
      << "    number/.style={font=\\tiny, inner sep=1pt}, edge/.style={blue}, marked/.style={blue, very "
         "thick}]\n";
  // The whole picture is the box, as the image is: a numbered vertex at its edge stays inside.
  out << "\\useasboundingbox (0,0) rectangle (" << coordinate(pictureWidth) << ","
      << coordinate(pictureHeight) << ");\n";
  for (const ExportPart& part : parts) {
    const TreeTag& g = *part.graph;
    // Colours are defined before the nodes that name them. The part's prefix keeps vertex 1 of two
    // graphs from sharing a colour name.
    for (int32_t v = 1; v <= g.vertexCount; ++v) {
      if (!Marked(part, v)) continue;
      const Color c = part.highlight->fill[v - 1];
      // int{} makes the stream print numbers; a byte-sized channel would come out as a character.
      out << "\\definecolor{" << part.prefix << "c" << v << "}{RGB}{" << int{c.red} << "," << int{c.green}
          << "," << int{c.blue} << "}\n";
    }
    for (int32_t v = 1; v <= g.vertexCount; ++v) {
      const PixelPoint p = At(part, v);
      const std::string id = part.prefix + "v" + std::to_string(v);
      out << "\\node[vertex";
      if (Marked(part, v)) out << ", fill=" << part.prefix << "c" << v;
      out << "] (" << id << ") at (" << coordinate(p.x) << "," << coordinate(p.y) << ") {};\n";
      out << "\\node[number, anchor=south west] at (" << id << ".north east) {" << v << "};\n";
    }
    ForEachEdge(g, [&](int32_t a, int32_t b) {
      const char* style = Thick(part, a, b) ? "marked" : "edge";
      out << "\\draw[" << style << "] (" << part.prefix << "v" << a << ") ";
      // A straight line from a node to itself would show nothing, so a loop gets a curved path.
      if (a == b) {
        out << "to[loop above] (" << part.prefix << "v" << a << ");\n";
      } else {
        out << "-- (" << part.prefix << "v" << b << ");\n";
      }
    });
  }
  // No space after the picture: an \input of it inside a line would widen it by one.
  out << "\\end{tikzpicture}%\n";
}

void WriteGraphml(std::ostream& out, const std::vector<ExportPart>& parts) {
  // Every data element written below refers to one of these keys by its id, so a new value needs
  // its key declared here too.
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n"
         "  <key id=\"name\" for=\"graph\" attr.name=\"name\" attr.type=\"string\"/>\n"
         "  <key id=\"number\" for=\"node\" attr.name=\"number\" attr.type=\"int\"/>\n"
         "  <key id=\"x\" for=\"node\" attr.name=\"x\" attr.type=\"double\"/>\n"
         "  <key id=\"y\" for=\"node\" attr.name=\"y\" attr.type=\"double\"/>\n"
         "  <key id=\"graph\" for=\"node\" attr.name=\"graph\" attr.type=\"string\"/>\n"
         "  <key id=\"colour\" for=\"node\" attr.name=\"colour\" attr.type=\"string\"/>\n"
         "  <key id=\"marked\" for=\"edge\" attr.name=\"marked\" attr.type=\"boolean\"/>\n"
         "  <graph id=\"G\" edgedefault=\"undirected\">\n"
         "    <data key=\"name\">"
      << XmlText(Names(parts)) << "</data>\n";
  for (const ExportPart& part : parts) {
    const TreeTag& g = *part.graph;
    for (int32_t v = 1; v <= g.vertexCount; ++v) {
      const PixelPoint p = At(part, v);
      out << "    <node id=\"" << part.prefix << v << "\"><data key=\"number\">" << v
          << "</data><data key=\"x\">" << p.x << "</data><data key=\"y\">" << p.y << "</data>";
      // The role is written unescaped, so it must be plain text without XML's special characters.
      if (!part.role.empty())
        out << "<data key=\"graph\">" << part.role << " " << XmlText(g.name) << "</data>";
      if (Marked(part, v)) out << "<data key=\"colour\">" << Hex(part.highlight->fill[v - 1]) << "</data>";
      out << "</node>\n";
    }
    ForEachEdge(g, [&](int32_t a, int32_t b) {
      out << "    <edge source=\"" << part.prefix << a << "\" target=\"" << part.prefix << b << "\""
          << (Thick(part, a, b) ? "><data key=\"marked\">true</data></edge>\n" : "/>\n");
    });
  }
  out << "  </graph>\n</graphml>\n";
}

void WriteDot(std::ostream& out, const std::vector<ExportPart>& parts) {
  out << "graph " << DotString(Names(parts)) << " {\n";
  for (const ExportPart& part : parts) {
    const TreeTag& g = *part.graph;
    for (int32_t v = 1; v <= g.vertexCount; ++v) {
      const PixelPoint p = At(part, v);
      // x and y stay in pixels counted downwards, but pos has y negated because Graphviz counts
      // upwards: a vertex at (30, 20) gets pos "30,-20!". The exclamation mark pins the node for
      // layouts such as neato.
      out << "  " << DotString(part.prefix + std::to_string(v)) << " [number=" << v << ", x=" << p.x
          << ", y=" << p.y << ", pos=\"" << p.x << "," << -p.y << "!\"";
      if (!part.role.empty()) out << ", graph=" << DotString(part.role + " " + g.name);
      if (Marked(part, v)) out << ", style=filled, fillcolor=\"" << Hex(part.highlight->fill[v - 1]) << "\"";
      out << "]\n";
    }
    ForEachEdge(g, [&](int32_t a, int32_t b) {
      // The ids must be built exactly as for the nodes above; a differing id would make DOT create
      // a new node.
      out << "  " << DotString(part.prefix + std::to_string(a)) << " -- "
          << DotString(part.prefix + std::to_string(b))
          << (Thick(part, a, b) ? " [marked=true, penwidth=3]" : "") << "\n";
    });
  }
  out << "}\n";
}
