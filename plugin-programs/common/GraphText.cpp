#include "GraphText.h"

#include <algorithm>
#include <cstdio>

int64_t PluginGraph::EdgeCount() const { return static_cast<int64_t>(neighbours.size()) / 2 + LoopCount(); }

int64_t PluginGraph::LoopCount() const { return std::count(loop.begin(), loop.end(), uint8_t{1}); }

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  void SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  }
  void SkipLine() {
    while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
    if (pos_ < text_.size()) ++pos_;
  }
  bool AtEnd() const { return pos_ >= text_.size(); }
  size_t Remaining() const { return text_.size() - pos_; }
  // The next word after blanks; empty at the end of the text.
  std::string_view Word() {
    SkipBlanks();
    size_t start = pos_;
    while (pos_ < text_.size() && !IsBlank(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// A plain decimal number no larger than limit.
bool ParseNumber(std::string_view word, int64_t limit, int64_t& value) {
  if (word.empty() || word.size() > 18) return false;
  value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value <= limit;
}

std::string Place(size_t graph, int64_t vertex) {
  std::string place = "graph " + std::to_string(graph);
  if (vertex > 0) place += ", list of vertex " + std::to_string(vertex);
  return place + ": ";
}

// Sorts each list of the raw offsets/neighbours in place, drops repeats and turns the vertex
// itself into a loop.
void Normalise(PluginGraph& g) {
  g.loop.assign(g.n, 0);
  int32_t kept = 0;
  for (int32_t v = 0; v < g.n; ++v) {
    auto first = g.neighbours.begin() + g.offsets[v];
    auto last = g.neighbours.begin() + g.offsets[v + 1];
    std::sort(first, last);
    g.offsets[v] = kept;
    for (auto it = first; it != last; ++it) {
      if (*it == v)
        g.loop[v] = 1;
      else if (kept == g.offsets[v] || g.neighbours[kept - 1] != *it)
        g.neighbours[kept++] = *it;
    }
  }
  g.offsets[g.n] = kept;
  g.neighbours.resize(kept);
}

// The first vertex whose list names a neighbour that does not name it back, or -1.
int32_t FirstAsymmetric(const PluginGraph& g) {
  for (int32_t v = 0; v < g.n; ++v) {
    for (int32_t w : g.Neighbours(v)) {
      auto back = g.Neighbours(w);
      if (!std::binary_search(back.begin(), back.end(), v)) return v;
    }
  }
  return -1;
}

}  // namespace

GraphTextResult ParseGraphTexts(std::string_view text) {
  GraphTextResult result;
  Scanner in(text);
  for (size_t index = 1;; ++index) {
    in.SkipBlanks();
    if (in.AtEnd()) break;
    PluginGraph g;
    g.name = std::string(in.Word());
    in.SkipLine();
    int64_t n = 0;
    std::string_view word = in.Word();
    // Every list takes at least two characters ("0" and a blank), which bounds N by the text.
    if (!ParseNumber(word, static_cast<int64_t>(in.Remaining() / 2 + 1), n)) {
      result.error =
          Place(index, 0) + (word.empty() ? "the vertex count is missing"
                                          : "the vertex count \"" + std::string(word) +
                                                "\" is not a number of vertices this file can hold");
      return result;
    }
    g.n = static_cast<int32_t>(n);
    g.offsets.assign(1, 0);
    for (int32_t v = 0; v < g.n; ++v) {
      for (;;) {
        word = in.Word();
        int64_t x = 0;
        if (word.empty()) {
          result.error = Place(index, v + 1) + "the text ends before the list's closing 0";
          return result;
        }
        if (!ParseNumber(word, n, x)) {
          result.error = Place(index, v + 1) + "\"" + std::string(word) + "\" is not a vertex number in 1.." +
                         std::to_string(n);
          return result;
        }
        if (x == 0) break;
        g.neighbours.push_back(static_cast<int32_t>(x - 1));
      }
      g.offsets.push_back(static_cast<int32_t>(g.neighbours.size()));
    }
    word = in.Word();
    if (word.empty() || word[0] != '*') {
      result.error = Place(index, 0) + "the \"*\" line after the last list is missing";
      return result;
    }
    in.SkipLine();
    Normalise(g);
    if (int32_t v = FirstAsymmetric(g); v >= 0) {
      result.error = Place(index, v + 1) + "a neighbour does not list this vertex back (asymmetric lists)";
      return result;
    }
    result.graphs.push_back(std::move(g));
  }
  return result;
}

bool ReadWholeFile(const std::string& path, std::string& text, std::string& error) {
  if (path.empty()) {
    error = "no input file was given (an empty name: the file did not exist)";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = path + ": cannot be opened for reading";
    return false;
  }
  text.clear();
  char block[1 << 16];
  for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) text.append(block, got);
  const bool failed = std::ferror(file);
  std::fclose(file);
  if (failed) error = path + ": read error";
  return !failed;
}

PluginGraph MakeGraph(std::string name, int32_t n, const std::vector<std::pair<int32_t, int32_t>>& edges) {
  PluginGraph g;
  g.name = std::move(name);
  g.n = n;
  g.offsets.assign(n + 1, 0);
  for (auto [a, b] : edges) {
    ++g.offsets[a + 1];
    if (a != b) ++g.offsets[b + 1];
  }
  for (int32_t v = 0; v < n; ++v) g.offsets[v + 1] += g.offsets[v];
  g.neighbours.resize(g.offsets[n]);
  std::vector<int32_t> next(g.offsets.begin(), g.offsets.end() - 1);
  for (auto [a, b] : edges) {
    g.neighbours[next[a]++] = b;
    if (a != b) g.neighbours[next[b]++] = a;
  }
  Normalise(g);
  return g;
}
