#include "formats/GraphFormats.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <limits>

#include "graph/SimpleGraph.h"
#include "text/Text.h"

namespace {

constexpr int kBias = 63;  // graph6 and sparse6 carry 6 bits a byte, as bytes 63..126

bool IsSixBitChar(char c) { return c >= kBias && c <= kBias + 63; }

// N(n) at the front of text: one byte up to 62, '~' and 18 bits up to 258047,
// "~~" and 36 bits beyond. Consumes what it reads.
bool ReadOrder(std::string_view& text, int64_t& n, std::string& error) {
  auto take = [&](int bytes) {
    int64_t value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 6) | (text[i] - kBias);
    text.remove_prefix(bytes);
    return value;
  };
  auto ready = [&](size_t bytes) {
    if (text.size() >= bytes && std::all_of(text.begin(), text.begin() + bytes, IsSixBitChar)) return true;
    error = "the vertex count is cut short or holds a byte outside '?'..'~'";
    return false;
  };
  if (!ready(1)) return false;
  if (text[0] != '~') {
    n = take(1);
  } else if (text.size() >= 2 && text[1] == '~') {
    text.remove_prefix(2);
    if (!ready(6)) return false;
    n = take(6);
  } else {
    text.remove_prefix(1);
    if (!ready(3)) return false;
    n = take(3);
  }
  if (n > kMaxFileVertices) {
    error = "the graph has " + std::to_string(n) + " vertices; at most " + std::to_string(kMaxFileVertices) +
            " are supported";
    return false;
  }
  return true;
}

void WriteOrder(std::string& out, int64_t n) {
  auto put = [&](int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>(kBias + ((n >> (6 * i)) & 63)));
  };
  if (n <= 62) {
    put(1);
  } else if (n <= 258047) {
    out.push_back('~');
    put(3);
  } else {
    out += "~~";
    put(6);
  }
}

// Bits needed to write the numbers 0..n-1 (0 for n <= 1), as sparse6 counts them.
int SparseWidth(int64_t n) {
  int width = 0;
  for (int64_t i = n - 1; i > 0; i >>= 1) ++width;
  return width;
}

// The decoders take a body that CheckNautyLine has accepted and name its edges to add(a, b)
// in the order the body gives them.
template <typename Add>
void Graph6Edges(std::string_view body, int64_t n, Add&& add) {
  // The upper triangle column by column: (0,1), (0,2), (1,2), (0,3), ...
  const int64_t bits = n * (n - 1) / 2;
  int32_t i = 0, j = 1;
  for (int64_t bit = 0; bit < bits; ++bit) {
    if (((body[bit / 6] - kBias) >> (5 - bit % 6)) & 1) add(i, j);
    if (++i == j) {
      i = 0;
      ++j;
    }
  }
}

template <typename Add>
void Sparse6Edges(std::string_view body, int64_t n, Add&& add) {
  const int width = SparseWidth(n);
  const int64_t totalBits = static_cast<int64_t>(body.size()) * 6;
  // Pairs (b, x) of 1 + width bits (at most 25), taken from a word that is topped up six bits
  // at a time.
  const uint64_t pairMask = (uint64_t{1} << (width + 1)) - 1;
  uint64_t word = 0;
  int held = 0;
  std::size_t next = 0;
  // b moves to the next vertex, x jumps ahead or names an edge {x, v}. An incomplete pair at
  // the end is padding; so is anything once v has left 0..n-1.
  int64_t v = 0;
  for (int64_t at = 0; at + 1 + width <= totalBits; at += 1 + width) {
    while (held < width + 1) {
      word = (word << 6) | static_cast<uint64_t>(body[next++] - kBias);
      held += 6;
    }
    held -= width + 1;
    const uint64_t pair = (word >> held) & pairMask;
    if (pair >> width) ++v;
    const int64_t x = static_cast<int64_t>(pair & (pairMask >> 1));
    if (x > v)
      v = x;
    else if (v < n)
      add(static_cast<int32_t>(x), static_cast<int32_t>(v));
  }
}

// Bits, most significant first, six to a byte, appended to out. The caller makes room first,
// Reserve(bits) for the bits it will put next (at most 32 a call); Finish trims out to them.
struct SixBitWriter {
  std::string& out;
  char* next = nullptr;
  uint64_t pending = 0;
  int count = 0;  // bits waiting (0..5 between calls)
  void Reserve(int64_t bits) {
    const std::size_t used = next ? static_cast<std::size_t>(next - out.data()) : out.size();
    const std::size_t needed = used + static_cast<std::size_t>((count + bits + 5) / 6);
    if (out.size() < needed) out.resize(std::max(needed, 2 * out.size()));
    next = out.data() + used;
  }
  void Put(uint64_t value, int bits) {
    pending = (pending << bits) | (value & ((uint64_t{1} << bits) - 1));
    for (count += bits; count >= 6;) {
      count -= 6;
      *next++ = static_cast<char>(kBias + ((pending >> count) & 63));
    }
  }
  void Finish() { out.resize(static_cast<std::size_t>(next - out.data())); }
};

// The lists of a graph of at most 64 vertices (n + 1 offsets) as rows of bits, bit w-1 of row
// v-1 set when v lists w; false when a list is incomplete, a number lies outside 1..n or a list
// names a vertex twice.
constexpr int32_t kMostRowVertices = 64;
bool RowsOf(const TreeTag& g, uint64_t* rows) {
  const int32_t n = g.vertexCount;
  const int32_t* const lists = g.neighbours.data();
  const int32_t entries = static_cast<int32_t>(g.neighbours.size());
  uint64_t repeated = 0;
  bool inside = n == 0 || g.offsets[0] >= 0;
  for (int32_t v = 0; inside && v < n; ++v) {
    const int32_t first = g.offsets[v], last = g.offsets[v + 1];
    if (first > last || last > entries) return false;
    uint64_t row = 0;
    for (int32_t i = first; i < last; ++i) {
      const uint32_t w = static_cast<uint32_t>(lists[i]) - 1;
      inside = inside && w < static_cast<uint32_t>(n);
      const uint64_t bit = uint64_t{1} << (w & 63);
      repeated |= row & bit;
      row |= bit;
    }
    rows[v] = row;
  }
  return inside && !repeated;
}

// The header, the kind and the vertex count of a line; line keeps the data after them.
bool ReadNautyHead(std::string_view& line, bool& sparse, int64_t& n, std::string& error) {
  for (std::string_view header : {">>graph6<<", ">>sparse6<<"}) {
    if (line.substr(0, header.size()) == header) line.remove_prefix(header.size());
  }
  if (!line.empty() && (line[0] == '&' || line[0] == ';')) {
    error = line[0] == '&' ? "digraph6 is not supported" : "incremental sparse6 is not supported";
    return false;
  }
  sparse = !line.empty() && line[0] == ':';
  if (sparse) line.remove_prefix(1);
  return ReadOrder(line, n, error);
}

}  // namespace

bool CheckNautyLine(std::string_view line, int64_t& n, std::string& error) {
  bool sparse = false;
  if (!ReadNautyHead(line, sparse, n, error)) return false;
  if (!sparse) {
    const int64_t expected = (n * (n - 1) / 2 + 5) / 6;
    if (static_cast<int64_t>(line.size()) != expected) {
      error = "graph6 of " + std::to_string(n) + " vertices needs " + std::to_string(expected) +
              " bytes after the vertex count, found " + std::to_string(line.size());
      return false;
    }
  }
  if (!std::all_of(line.begin(), line.end(), IsSixBitChar)) {
    error =
        sparse ? "a byte outside '?'..'~' in the sparse6 data" : "a byte outside '?'..'~' in the graph6 data";
    return false;
  }
  // Edges are bounded before any is stored: graph6 by its set bits (padding is zero), sparse6 by
  // the pairs its bits can hold.
  int64_t edges = 0;
  if (sparse) {
    edges = static_cast<int64_t>(line.size()) * 6 / (SparseWidth(n) + 1);
  } else {
    for (char c : line) edges += std::popcount(static_cast<unsigned>(c - kBias));
  }
  if (edges > kMaxFileEdges) {
    error = (sparse ? "the sparse6 data can hold " : "the graph has ") + std::to_string(edges) +
            " edges; at most " + std::to_string(kMaxFileEdges) + " are supported";
    return false;
  }
  return true;
}

bool DecodeNautyLine(std::string_view line, TreeTag& g, std::string& error) {
  g.vertexCount = 0;
  g.offsets.clear();
  g.neighbours.clear();
  int64_t n = 0;
  if (!CheckNautyLine(line, n, error)) return false;
  bool sparse = false;
  ReadNautyHead(line, sparse, n, error);
  FillLists(static_cast<int32_t>(n), g, [&](auto add) {
    if (sparse)
      Sparse6Edges(line, n, add);
    else
      Graph6Edges(line, n, add);
  });
  return true;
}

namespace {

// Each edge once, as (smaller, larger) 0-based ends, in order.
template <typename Visit>
void ForEachEdge(const TreeTag& g, const EdgeSequence& order, Visit&& visit) {
  if (order.asRead) {
    for (const auto& [a, b] : *order.asRead) visit(a, b);
    return;
  }
  const bool atSmaller = order.order == EdgeOrder::BySmallerEnd;
  for (int32_t v = 1; v <= g.vertexCount; ++v) {
    for (int32_t i = g.offsets[v - 1]; i < g.offsets[v]; ++i) {
      const int32_t w = g.neighbours[i];
      if (atSmaller ? w >= v : w <= v) visit(std::min(v, w) - 1, std::max(v, w) - 1);
    }
  }
}

}  // namespace

int64_t EdgeCount(const TreeTag& g) {
  int64_t count = 0;
  ForEachEdge(g, EdgeOrder::BySmallerEnd, [&](int32_t, int32_t) { ++count; });
  return count;
}

void ListsInEdgeOrder(const TreeTag& g, EdgeOrder order, TreeTag& out) {
  FillLists(g.vertexCount, out, [&](auto add) { ForEachEdge(g, order, add); });
}

bool EncodeGraph6(const TreeTag& g, std::string& line, std::string& error, const EdgeSequence& order) {
  const int64_t n = g.vertexCount;
  if (n > kMaxGraph6Vertices) {
    error = "graph6 is limited here to " + std::to_string(kMaxGraph6Vertices) + " vertices; use .s6";
    return false;
  }
  const int64_t bits = n * (n - 1) / 2;
  std::vector<bool> matrix(static_cast<size_t>(bits));
  bool held = true;
  ForEachEdge(g, order, [&](int32_t a, int32_t b) {
    if (!held) return;
    const int64_t bit = static_cast<int64_t>(b) * (b - 1) / 2 + a;
    if (a == b || matrix[bit]) {
      error = a == b ? "graph6 cannot hold the loop at vertex " + std::to_string(a) + "; use .s6"
                     : "graph6 cannot hold the repeated edge " + std::to_string(a) + "-" + std::to_string(b) +
                           "; use .s6";
      held = false;
      return;
    }
    matrix[bit] = true;
  });
  if (!held) return false;
  line.clear();
  WriteOrder(line, n);
  SixBitWriter writer{line};
  writer.Reserve(bits);
  for (int64_t bit = 0; bit < bits; ++bit) writer.Put(matrix[bit], 1);
  if (writer.count > 0) writer.Put(0, 6 - writer.count);
  writer.Finish();
  return true;
}

void EncodeSparse6(const TreeTag& g, std::string& line) {
  const int64_t n = g.vertexCount;
  const int width = SparseWidth(n);
  line.assign(1, ':');
  WriteOrder(line, n);
  SixBitWriter writer{line};
  // Edges by (larger end, smaller end): each vertex's smaller neighbours, sorted. The table
  // stays between calls.
  thread_local std::vector<int32_t> smaller;
  const int32_t* const offsets = g.offsets.data();
  const int32_t* const lists = g.neighbours.data();
  int64_t current = 0;
  // Each edge is one pair (b, x) of 1 + width bits, or two when the larger end jumps ahead.
  const int64_t next = int64_t{1} << width;
  // The edges at one larger end, after room for them is made: one pair an edge, and one more
  // when the larger end jumps ahead.
  auto put = [&](int64_t large, const int32_t* first, const int32_t* last) {
    const int32_t* p = first;
    if (large > current + 1) {
      writer.Put(next | large, width + 1);
      writer.Put(*p++, width + 1);
    } else if (large == current + 1) {
      writer.Put(next | *p++, width + 1);
    }
    current = large;
    for (; p < last; ++p) writer.Put(*p, width + 1);
  };
  // A small graph without repeated edges takes each vertex's smaller neighbours, in order,
  // from its row of bits.
  uint64_t rows[kMostRowVertices];
  const bool small = n <= kMostRowVertices && RowsOf(g, rows);
  if (small) writer.Reserve((static_cast<int64_t>(g.neighbours.size()) + n) * (width + 1));
  for (int32_t v = 1; small && v <= n; ++v) {
    int32_t ends[kMostRowVertices];
    int32_t* last = ends;
    for (uint64_t low = rows[v - 1] & ((uint64_t{2} << (v - 1)) - 1); low != 0; low &= low - 1)
      *last++ = std::countr_zero(low);
    if (last != ends) put(v - 1, ends, last);
  }
  for (int32_t v = 1; !small && v <= n; ++v) {
    if (smaller.size() < static_cast<size_t>(offsets[v] - offsets[v - 1]))
      smaller.resize(static_cast<size_t>(offsets[v] - offsets[v - 1]));
    int32_t* const first = smaller.data();
    int32_t* last = first;
    for (int32_t i = offsets[v - 1]; i < offsets[v]; ++i) {
      if (lists[i] <= v) *last++ = lists[i] - 1;
    }
    if (last == first) continue;
    if (last - first <= 16) {
      for (int32_t* p = first + 1; p < last; ++p) {
        const int32_t x = *p;
        int32_t* q = p;
        for (; q > first && q[-1] > x; --q) *q = q[-1];
        *q = x;
      }
    } else {
      std::sort(first, last);
    }
    writer.Reserve((last - first + 1) * (width + 1));
    put(v - 1, first, last);
  }
  writer.Reserve(6);
  if (writer.count > 0) {
    const int room = 6 - writer.count;
    // Padding with ones would read as one more edge {n-1, n-1} here, so a 0 bit leads.
    if (room >= width + 1 && current == n - 2 && n == (int64_t{1} << width)) {
      writer.Put(0, 1);
      writer.Put((1 << (room - 1)) - 1, room - 1);
    } else {
      writer.Put((1 << room) - 1, room);
    }
  }
  writer.Finish();
}

namespace {

// The next number of an edge list; false at the end of the text (error empty) or on
// a word that is not a number (error set).
bool NextNumber(EdgeListReader& r, int64_t& value, std::string& error) {
  std::istream& in = r.in;
  for (;;) {
    const int c = in.peek();
    if (c == std::char_traits<char>::eof()) return false;
    if (c == '\n') ++r.line;
    if (c == '#') {
      in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
      ++r.line;
    } else if (std::isspace(c)) {
      in.get();
    } else {
      break;
    }
  }
  std::string word;
  while (in.peek() != std::char_traits<char>::eof() && !std::isspace(in.peek()) && in.peek() != '#' &&
         word.size() < 20)
    word.push_back(static_cast<char>(in.get()));
  value = 0;
  bool ok = !word.empty() && word.size() < 19;
  for (char c : word) ok = ok && std::isdigit(static_cast<unsigned char>(c));
  if (!ok) {
    error = "line " + std::to_string(r.line) + ": expected a non-negative number, found '" + word + "'";
    return false;
  }
  for (char c : word) value = value * 10 + (c - '0');
  return true;
}

}  // namespace

namespace {

// One graph of an edge list. With g, a second pass over its edges (the stream is moved back to
// them) fills g's lists; without, the graph is only checked and passed.
ReadOutcome ReadEdgeList(EdgeListReader& reader, TreeTag* g, int32_t& vertices, std::string& error) {
  error.clear();
  int64_t n = 0, m = 0;
  if (!NextNumber(reader, n, error)) return error.empty() ? ReadOutcome::End : ReadOutcome::Error;
  const int64_t headerLine = reader.line;
  auto cutShort = [&] {
    if (error.empty())
      error = "the graph whose header is on line " + std::to_string(headerLine) + " ends early";
    return ReadOutcome::Error;
  };
  if (!NextNumber(reader, m, error)) return cutShort();
  if (n > kMaxFileVertices) {
    error = "line " + std::to_string(headerLine) + ": " + std::to_string(n) + " vertices; at most " +
            std::to_string(kMaxFileVertices) + " are supported";
    return ReadOutcome::Error;
  }
  if (m > kMaxFileEdges) {
    error = "line " + std::to_string(headerLine) + ": " + std::to_string(m) + " edges; at most " +
            std::to_string(kMaxFileEdges) + " are supported";
    return ReadOutcome::Error;
  }
  vertices = static_cast<int32_t>(n);
  const std::istream::pos_type start = m > 0 && g ? reader.in.tellg() : std::istream::pos_type(-1);
  const int64_t startLine = reader.line;
  bool smallerRise = true, largerRise = true;
  int64_t lastSmaller = 0, lastLarger = 0;
  for (int64_t e = 0; e < m; ++e) {
    int64_t a = 0, b = 0;
    if (!NextNumber(reader, a, error) || !NextNumber(reader, b, error)) return cutShort();
    if (a >= n || b >= n) {
      error = "line " + std::to_string(reader.line) + ": vertex " + std::to_string(std::max(a, b)) +
              " outside 0.." + std::to_string(n - 1);
      return ReadOutcome::Error;
    }
    smallerRise = smallerRise && std::min(a, b) >= lastSmaller;
    largerRise = largerRise && std::max(a, b) >= lastLarger;
    lastSmaller = std::min(a, b);
    lastLarger = std::max(a, b);
  }
  reader.order = largerRise && !smallerRise ? EdgeOrder::ByLargerEnd : EdgeOrder::BySmallerEnd;
  reader.asRead.clear();
  if (!g) return ReadOutcome::Graph;
  const std::istream::pos_type end = reader.in.tellg();
  const int64_t endLine = reader.line;
  FillLists(vertices, *g, [&](auto add) {
    if (m == 0) return;
    reader.in.clear();
    reader.in.seekg(start);
    reader.line = startLine;
    for (int64_t e = 0; e < m; ++e) {
      int64_t a = 0, b = 0;
      NextNumber(reader, a, error);
      NextNumber(reader, b, error);
      add(static_cast<int32_t>(std::min(a, b)), static_cast<int32_t>(std::max(a, b)));
    }
  });
  // Neither end groups the edges, so their order is kept beside the lists: at most two numbers
  // per edge of the text read.
  if (!smallerRise && !largerRise) {
    reader.in.clear();
    reader.in.seekg(start);
    reader.asRead.reserve(static_cast<size_t>(m));
    for (int64_t e = 0; e < m; ++e) {
      int64_t a = 0, b = 0;
      NextNumber(reader, a, error);
      NextNumber(reader, b, error);
      reader.asRead.emplace_back(static_cast<int32_t>(std::min(a, b)), static_cast<int32_t>(std::max(a, b)));
    }
  }
  reader.in.clear();
  if (end != std::istream::pos_type(-1)) reader.in.seekg(end);
  reader.line = endLine;
  return ReadOutcome::Graph;
}

}  // namespace

ReadOutcome ReadEdgeListGraph(EdgeListReader& reader, TreeTag& g, std::string& error) {
  g.vertexCount = 0;
  g.offsets.clear();
  g.neighbours.clear();
  int32_t n = 0;
  return ReadEdgeList(reader, &g, n, error);
}

ReadOutcome SkipEdgeListGraph(EdgeListReader& reader, int32_t& n, std::string& error) {
  n = 0;
  return ReadEdgeList(reader, nullptr, n, error);
}

void WriteEdgeListGraph(std::ostream& out, const TreeTag& g, const EdgeSequence& order) {
  // Formatted into a piece of text that goes out whenever it is nearly full.
  char text[1 << 14];
  char* next = text;
  auto number = [&](int64_t value, char after) {
    next = std::to_chars(next, next + 24, value).ptr;
    *next++ = after;
  };
  auto room = [&] {
    if (next - text > static_cast<std::ptrdiff_t>(sizeof text) - 64) {
      out.write(text, next - text);
      next = text;
    }
  };
  number(g.vertexCount, ' ');
  number(EdgeCount(g), '\n');
  ForEachEdge(g, order, [&](int32_t a, int32_t b) {
    number(a, ' ');
    number(b, '\n');
    room();
  });
  *next++ = '\n';
  out.write(text, next - text);
}

bool FormatFromPath(const std::string& path, GraphFormat& format) {
  const std::string extension = LowerExtension(path);
  const std::pair<const char*, GraphFormat> known[] = {{".drg", GraphFormat::Library},
                                                       {".g6", GraphFormat::Graph6},
                                                       {".s6", GraphFormat::Sparse6},
                                                       {".edges", GraphFormat::EdgeList}};
  for (const auto& [name, kind] : known) {
    if (extension == name) {
      format = kind;
      return true;
    }
  }
  return false;
}

namespace {

// A graph of at most 64 vertices whose lists are complete, name only its vertices and repeat
// none: symmetric when its rows of bits are (most graphs, checked without a sort).
bool SymmetricRows(const TreeTag& g) {
  uint64_t rows[kMostRowVertices];
  if (g.vertexCount > kMostRowVertices || !RowsOf(g, rows)) return false;
  uint64_t lacking = 0;
  for (int32_t v = 0; v < g.vertexCount; ++v)
    for (uint64_t row = rows[v]; row != 0; row &= row - 1) lacking |= ~rows[std::countr_zero(row)] >> v & 1;
  return lacking == 0;
}

}  // namespace

bool CheckSymmetricLists(const TreeTag& g, std::string& error) {
  const int32_t n = g.vertexCount;
  if (n < 0 || (n > 0 && g.offsets.size() != static_cast<size_t>(n) + 1)) {
    error = "the adjacency lists are incomplete";
    return false;
  }
  if (SymmetricRows(g)) return true;
  // What is wrong, in the order of the lists.
  for (int32_t u = 1; u <= n; ++u) {
    const int32_t first = g.offsets[u - 1], last = g.offsets[u];
    if (!(first >= 0 && first <= last && last <= static_cast<int32_t>(g.neighbours.size()))) {
      error = "the adjacency list of vertex " + std::to_string(u) + " is incomplete";
      return false;
    }
    for (int32_t i = first; i < last; ++i) {
      const int32_t v = g.neighbours[i];
      if (v < 1 || v > n) {
        error = "vertex " + std::to_string(u) + " lists " + std::to_string(v) + ", outside 1.." +
                std::to_string(n);
        return false;
      }
    }
  }
  // The first pair whose ends list it unequally often, and the end that lists it more.
  const std::optional<Asymmetry> a = FirstAsymmetry(ViewOf(g), ListMatch::Count, AsymmetryOrder::Pair);
  if (!a) return true;
  error = "the adjacency lists are not symmetric: vertex " + std::to_string(a->lister) + " lists " +
          std::to_string(a->listed) + " but " + std::to_string(a->listed) + " does not list " +
          std::to_string(a->lister) + " as often";
  return false;
}
