#include "formats/GraphFormats.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <filesystem>
#include <limits>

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
  if (n > kMaxPlainVertices) {
    error = "the graph has " + std::to_string(n) + " vertices; at most " + std::to_string(kMaxPlainVertices) +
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

// The decoders take a body that CheckNautyLine has accepted.
void DecodeGraph6(std::string_view body, PlainGraph& g) {
  const int64_t n = g.vertexCount;
  const int64_t bits = n * (n - 1) / 2;
  // The upper triangle column by column: (0,1), (0,2), (1,2), (0,3), ...
  int32_t i = 0, j = 1;
  for (int64_t bit = 0; bit < bits; ++bit) {
    if (((body[bit / 6] - kBias) >> (5 - bit % 6)) & 1) g.edges.emplace_back(i, j);
    if (++i == j) {
      i = 0;
      ++j;
    }
  }
}

void DecodeSparse6(std::string_view body, PlainGraph& g) {
  const int64_t n = g.vertexCount;
  const int width = SparseWidth(n);
  const int64_t totalBits = static_cast<int64_t>(body.size()) * 6;
  int64_t at = 0;
  auto bitsAt = [&](int count) {
    int64_t value = 0;
    for (int k = 0; k < count; ++k, ++at)
      value = (value << 1) | (((body[at / 6] - kBias) >> (5 - at % 6)) & 1);
    return value;
  };
  // Pairs (b, x): b moves to the next vertex, x jumps ahead or names an edge {x, v}.
  // An incomplete pair at the end is padding; so is anything once v has left 0..n-1.
  int64_t v = 0;
  while (at + 1 + width <= totalBits) {
    if (bitsAt(1)) ++v;
    const int64_t x = bitsAt(width);
    if (x > v)
      v = x;
    else if (v < n)
      g.edges.emplace_back(static_cast<int32_t>(x), static_cast<int32_t>(v));
  }
}

// Bits, most significant first, six to a byte. count is the number of bits waiting (0..5).
struct SixBitWriter {
  std::string& out;
  uint64_t pending = 0;
  int count = 0;
  void Put(int64_t value, int bits) {
    while (bits > 0) {
      const int take = std::min(bits, 32);
      bits -= take;
      pending = (pending << take) | ((static_cast<uint64_t>(value) >> bits) & ((uint64_t{1} << take) - 1));
      count += take;
      while (count >= 6) {
        count -= 6;
        out.push_back(static_cast<char>(kBias + ((pending >> count) & 63)));
      }
      pending &= (uint64_t{1} << count) - 1;
    }
  }
};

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
  if (edges > kMaxPlainEdges) {
    error = (sparse ? "the sparse6 data can hold " : "the graph has ") + std::to_string(edges) +
            " edges; at most " + std::to_string(kMaxPlainEdges) + " are supported";
    return false;
  }
  return true;
}

bool DecodeNautyLine(std::string_view line, PlainGraph& g, std::string& error) {
  g.vertexCount = 0;
  g.edges.clear();
  int64_t n = 0;
  if (!CheckNautyLine(line, n, error)) return false;
  bool sparse = false;
  ReadNautyHead(line, sparse, n, error);
  g.vertexCount = static_cast<int32_t>(n);
  if (sparse) {
    DecodeSparse6(line, g);
  } else {
    DecodeGraph6(line, g);
  }
  return true;
}

bool EncodeGraph6(const PlainGraph& g, std::string& line, std::string& error) {
  const int64_t n = g.vertexCount;
  if (n > kMaxGraph6Vertices) {
    error = "graph6 is limited here to " + std::to_string(kMaxGraph6Vertices) + " vertices; use .s6";
    return false;
  }
  const int64_t bits = n * (n - 1) / 2;
  std::vector<bool> matrix(static_cast<size_t>(bits));
  for (auto [a, b] : g.edges) {
    const int64_t bit = static_cast<int64_t>(b) * (b - 1) / 2 + a;
    if (a == b || matrix[bit]) {
      error = a == b ? "graph6 cannot hold the loop at vertex " + std::to_string(a) + "; use .s6"
                     : "graph6 cannot hold the repeated edge " + std::to_string(a) + "-" + std::to_string(b) +
                           "; use .s6";
      return false;
    }
    matrix[bit] = true;
  }
  line.clear();
  WriteOrder(line, n);
  SixBitWriter writer{line};
  for (int64_t bit = 0; bit < bits; ++bit) writer.Put(matrix[bit], 1);
  if (writer.count > 0) writer.Put(0, 6 - writer.count);
  return true;
}

std::string EncodeSparse6(const PlainGraph& g) {
  const int64_t n = g.vertexCount;
  const int width = SparseWidth(n);
  // Ordered by (larger end, smaller end): counted out by the smaller end, then stably by the
  // larger. The tables stay between calls.
  thread_local std::vector<std::pair<int32_t, int32_t>> bySmall, edges;
  thread_local std::vector<int32_t> place;
  auto spread = [&](const std::vector<std::pair<int32_t, int32_t>>& from,
                    std::vector<std::pair<int32_t, int32_t>>& to, auto key) {
    place.assign(static_cast<size_t>(n) + 1, 0);
    for (const auto& edge : from) ++place[static_cast<size_t>(key(edge)) + 1];
    for (int64_t v = 0; v < n; ++v) place[v + 1] += place[v];
    to.resize(from.size());
    for (const auto& edge : from) to[place[key(edge)]++] = edge;
  };
  spread(g.edges, bySmall, [](const auto& edge) { return edge.first; });
  spread(bySmall, edges, [](const auto& edge) { return edge.second; });
  std::string line = ":";
  WriteOrder(line, n);
  SixBitWriter writer{line};
  int64_t current = 0;
  for (auto [small, large] : edges) {
    if (large == current) {
      writer.Put(0, 1);
    } else {
      writer.Put(1, 1);
      if (large > current + 1) {
        writer.Put(large, width);
        writer.Put(0, 1);
      }
      current = large;
    }
    writer.Put(small, width);
  }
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
  return line;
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

ReadOutcome ReadEdgeListGraph(EdgeListReader& reader, PlainGraph& g, std::string& error) {
  g = PlainGraph{};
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
  if (n > kMaxPlainVertices) {
    error = "line " + std::to_string(headerLine) + ": " + std::to_string(n) + " vertices; at most " +
            std::to_string(kMaxPlainVertices) + " are supported";
    return ReadOutcome::Error;
  }
  if (m > kMaxPlainEdges) {
    error = "line " + std::to_string(headerLine) + ": " + std::to_string(m) + " edges; at most " +
            std::to_string(kMaxPlainEdges) + " are supported";
    return ReadOutcome::Error;
  }
  g.vertexCount = static_cast<int32_t>(n);
  for (int64_t e = 0; e < m; ++e) {
    int64_t a = 0, b = 0;
    if (!NextNumber(reader, a, error) || !NextNumber(reader, b, error)) return cutShort();
    if (a >= n || b >= n) {
      error = "line " + std::to_string(reader.line) + ": vertex " + std::to_string(std::max(a, b)) +
              " outside 0.." + std::to_string(n - 1);
      return ReadOutcome::Error;
    }
    g.edges.emplace_back(static_cast<int32_t>(std::min(a, b)), static_cast<int32_t>(std::max(a, b)));
  }
  return ReadOutcome::Graph;
}

void WriteEdgeListGraph(std::ostream& out, const PlainGraph& g) {
  out << g.vertexCount << ' ' << g.edges.size() << '\n';
  for (auto [a, b] : g.edges) out << a << ' ' << b << '\n';
  out << '\n';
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

void ListsFromPlain(const PlainGraph& g, std::vector<int32_t>& offsets, std::vector<int32_t>& neighbours) {
  const int32_t n = std::max(0, g.vertexCount);
  offsets.assign(static_cast<size_t>(n) + 1, 0);
  for (auto [a, b] : g.edges) {
    ++offsets[a + 1];
    if (a != b) ++offsets[b + 1];
  }
  for (int32_t v = 0; v < n; ++v) offsets[v + 1] += offsets[v];
  neighbours.resize(static_cast<size_t>(offsets[n]));
  std::vector<int32_t> fill(offsets.begin(), offsets.end() - 1);
  for (auto [a, b] : g.edges) {
    neighbours[fill[a]++] = b + 1;
    if (a != b) neighbours[fill[b]++] = a + 1;
  }
}

bool PlainFromTree(const TreeTag& tree, PlainGraph& g, std::string& error) {
  g.vertexCount = 0;
  g.edges.clear();
  const int32_t n = tree.vertexCount;
  if (n < 0 || (n > 0 && tree.offsets.size() != static_cast<size_t>(n) + 1)) {
    error = "the adjacency lists are incomplete";
    return false;
  }
  g.vertexCount = n;
  // Symmetry, vertex by vertex: the larger neighbours that u lists must be, as often, the
  // vertices above u that list u. Those are gathered per vertex in the order of the listing
  // vertex, so they come out sorted; counts compare the two sides without sorting. The
  // scratch tables stay between calls: a library of a million small graphs needs no
  // allocation each.
  thread_local std::vector<int32_t> listedBy, start, fill, above, balance;
  start.assign(static_cast<size_t>(n) + 2, 0);
  for (int32_t u = 1; u <= n; ++u) {
    const int32_t first = tree.offsets[u - 1], last = tree.offsets[u];
    if (first > last || last > static_cast<int32_t>(tree.neighbours.size())) {
      error = "the adjacency list of vertex " + std::to_string(u) + " is incomplete";
      return false;
    }
    for (int32_t i = first; i < last; ++i) {
      const int32_t v = tree.neighbours[i];
      if (v < 1 || v > n) {
        error = "vertex " + std::to_string(u) + " lists " + std::to_string(v) + ", outside 1.." +
                std::to_string(n);
        return false;
      }
      if (v >= u) g.edges.emplace_back(u - 1, v - 1);
      if (v < u) ++start[v + 1];
    }
  }
  for (int32_t v = 1; v <= n; ++v) start[v + 1] += start[v];
  fill.assign(start.begin(), start.end());
  listedBy.resize(static_cast<size_t>(start[n + 1]));
  for (int32_t u = 1; u <= n; ++u) {
    for (int32_t i = tree.offsets[u - 1]; i < tree.offsets[u]; ++i) {
      const int32_t v = tree.neighbours[i];
      if (v < u) listedBy[fill[v]++] = u;
    }
  }
  balance.assign(static_cast<size_t>(n) + 1, 0);
  for (int32_t u = 1; u <= n; ++u) {
    const int32_t* const list = tree.neighbours.data() + tree.offsets[u - 1];
    const int32_t* const listEnd = tree.neighbours.data() + tree.offsets[u];
    const int32_t* const by = listedBy.data() + start[u];
    const int32_t* const byEnd = listedBy.data() + start[u + 1];
    for (const int32_t* p = list; p != listEnd; ++p) balance[*p] += *p > u ? 1 : 0;
    for (const int32_t* p = by; p != byEnd; ++p) --balance[*p];
    bool even = true;
    for (const int32_t* p = list; p != listEnd; ++p) even = even && balance[*p] == 0;
    for (const int32_t* p = by; p != byEnd; ++p) even = even && balance[*p] == 0;
    for (const int32_t* p = list; p != listEnd; ++p) balance[*p] = 0;
    for (const int32_t* p = by; p != byEnd; ++p) balance[*p] = 0;
    if (even) continue;
    // The first difference of the two sides in sorted order is the edge that one side lacks.
    above.clear();
    for (const int32_t* p = list; p != listEnd; ++p) {
      if (*p > u) above.push_back(*p);
    }
    std::sort(above.begin(), above.end());
    const size_t byCount = static_cast<size_t>(byEnd - by);
    size_t i = 0;
    while (i < above.size() && i < byCount && above[i] == by[i]) ++i;
    const bool lowerLacks = i == above.size() || (i < byCount && by[i] < above[i]);
    const int32_t other = lowerLacks ? by[i] : above[i];
    const int32_t lister = lowerLacks ? other : u, listed = lowerLacks ? u : other;
    error = "the adjacency lists are not symmetric: vertex " + std::to_string(lister) + " lists " +
            std::to_string(listed) + " but " + std::to_string(listed) + " does not list " +
            std::to_string(lister) + " as often";
    return false;
  }
  return true;
}
