/*
 * Serves library calls for files whose graphs carry no names: graph6 and sparse6 with a graph to a
 * line, and edge lists read through a stream. An index pass walks the file in order and gives each
 * graph's byte offset and size; loading and text copying later go straight to such an offset and
 * decode there. A name is made from a graph's place in the file, so finding it from an offset
 * alone means walking the index again.
 */
#include "formats/NautyLibrary.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

bool IsEdgeList(const std::string& path) {
  // format starts unset, so it may be compared only after FormatFromPath has returned true.
  GraphFormat format;
  return FormatFromPath(path, format) && format == GraphFormat::EdgeList;
}

// For an edge list the caller's reader is left untouched and a stream is opened for each call. For
// the line formats Seek also clears an earlier failure, so one reader can serve many graphs.
bool DecodeAt(LibraryReader& in, const std::string& path, int64_t offset, TreeTag& g) {
  std::string error;
  if (IsEdgeList(path)) {
    // Opened through the library reader first, which takes regular files only.
    LibraryReader check;
    if (!check.Open(path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in.seekg(offset)) return false;
    EdgeListReader reader{in};
    return ReadEdgeListGraph(reader, g, error) == ReadOutcome::Graph;
  }
  std::string line;
  return in.Seek(offset) && in.ReadLine(line) && DecodeNautyLine(line, g, error);
}

bool DecodeAt(const std::string& path, int64_t offset, TreeTag& g) {
  LibraryReader in;
  return in.Open(path) && DecodeAt(in, path, offset, g);
}

// The name of the graph at offset: its place among the file's graphs.
std::string NameAt(const std::string& path, int64_t offset) {
  // Offsets rise in file order, so the walk stops at the first graph at or past the one asked for.
  // The cost grows with the graph's place in the file.
  NautyIndexReader in;
  if (in.Open(path)) {
    while (in.Next()) {
      if (in.Offset() >= offset) return NautyGraphName(in.Number());
    }
  }
  return NautyGraphName(0);
}

void AppendInt(std::string& out, int64_t value) {
  // A 64-bit value takes at most 20 characters with its sign, so to_chars cannot run out of room.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

}  // namespace

bool IsNautyLibrary(const std::string& path) {
  GraphFormat format;
  return FormatFromPath(path, format) && format != GraphFormat::Library;
}

std::string NautyGraphName(int64_t k) {
  char name[24] = "G";
  const auto result = std::to_chars(name + 1, name + sizeof name, k);
  return std::string(name, result.ptr);
}

bool NautyIndexReader::Open(const std::string& path) {
  edgeList_ = IsEdgeList(path);
  if (!lines_.Open(path)) return false;
  // One graph a line at most, counted first so that the index is reserved once; an edge
  // list's graph takes four bytes at least.
  records_ = edgeList_ ? lines_.Size() / 4 + 1 : 1;
  while (!edgeList_ && lines_.SkipPast('\n')) ++records_;
  // An upper bound, not the number of graphs: two lines that both end in a line feed count as 3,
  // and blank or bad lines count too.
  records_ = std::min<int64_t>(records_, std::numeric_limits<int32_t>::max());
  // Counting ran to the end of data and left the reader failed; Seek clears that as well as going
  // back.
  lines_.Seek(0);
  if (edgeList_) {
    stream_.open(path, std::ios::binary);
    if (!stream_) return false;
    edges_ = std::make_unique<EdgeListReader>(EdgeListReader{stream_});
  }
  return true;
}

bool NautyIndexReader::Next() {
  if (number_ >= records_) return false;
  if (edgeList_) {
    const int64_t start = static_cast<int64_t>(stream_.tellg());
    int32_t n = 0;
    const ReadOutcome outcome = SkipEdgeListGraph(*edges_, n, error_);
    if (outcome == ReadOutcome::Error) notes_.Add(error_ + "; the graphs after it are not read");
    if (outcome != ReadOutcome::Graph) {
      records_ = number_;  // the end: later calls stay false
      return false;
    }
    offset_ = start;
    size_ = n;
    ++number_;
    return true;
  }
  for (;;) {
    const int64_t start = lines_.Position();
    if (!lines_.ReadLine(line_)) return false;
    ++lineNumber_;
    if (line_.empty()) continue;
    int64_t n = 0;
    if (!CheckNautyLine(line_, n, error_)) {
      notes_.Add("line " + std::to_string(lineNumber_) + ": " + error_);
      continue;
    }
    offset_ = start;
    size_ = static_cast<int32_t>(n);
    ++number_;
    return true;
  }
}

void LoadNautyGraph(const std::string& path, int64_t offset, const std::string& name, TreeTag& g) {
  LibraryReader in;
  g = TreeTag{};
  if (in.Open(path)) LoadNautyGraph(in, path, offset, name, g);
}

void LoadNautyGraph(LibraryReader& in, const std::string& path, int64_t offset, const std::string& name,
                    TreeTag& g) {
  g = TreeTag{};
  if (!DecodeAt(in, path, offset, g)) {
    // Drops whatever a failed decode left in g, so the caller gets an empty graph.
    g = TreeTag{};
    return;
  }
  // Passing a known name spares the walk through the file in NameAt.
  g.name = name.empty() ? NameAt(path, offset) : name;
  g.vertices.resize(static_cast<size_t>(g.vertexCount));
}

bool CopyNautyGraphText(const std::string& path, int64_t offset, std::string& out) {
  TreeTag g;
  // Decoding comes before the first append, so out is unchanged on failure.
  if (!DecodeAt(path, offset, g)) return false;
  out += NameAt(path, offset);
  out += "\r\n";
  AppendInt(out, g.vertexCount);
  out += "\r\n";
  // Vertices count from 1 and offsets from 0. Two joined vertices have offsets 0, 1, 2 and
  // neighbours 2, 1, which gives the lists "2 0 " and "1 0 ".
  for (int32_t v = 1; v <= g.vertexCount; ++v) {
    for (int32_t i = g.offsets[v - 1]; i < g.offsets[v]; ++i) {
      AppendInt(out, g.neighbours[i]);
      out += ' ';
    }
    out += "0 \r\n";
  }
  out += "*\r\n";
  return true;
}
