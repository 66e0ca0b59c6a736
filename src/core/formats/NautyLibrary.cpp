#include "formats/NautyLibrary.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>

#include "formats/GraphFormats.h"
#include "formats/LibraryFile.h"
#include "formats/LibraryReader.h"

namespace {

std::string GraphName(int64_t k) {
  char name[24] = "G";
  const auto result = std::to_chars(name + 1, name + sizeof name, k);
  return std::string(name, result.ptr);
}

bool IsEdgeList(const std::string& path) {
  GraphFormat format;
  return FormatFromPath(path, format) && format == GraphFormat::EdgeList;
}

// An edge-list file opened only when it is a regular file, so that a FIFO cannot hang the read.
bool OpenRegular(const std::string& path, std::ifstream& in) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  in.open(path, std::ios::binary);
  return in.is_open();
}

// Calls found(offset, n) for each graph in file order until it returns false.
template <typename Found>
bool ScanNautyLines(const std::string& path, LibraryNotes* notes, Found found) {
  LibraryReader in;
  if (!in.Open(path)) return false;
  std::string line, error;
  for (int64_t number = 1;; ++number) {
    const int64_t start = in.Position();
    if (!in.ReadLine(line)) break;
    if (line.empty()) continue;
    int64_t n = 0;
    if (!CheckNautyLine(line, n, error)) {
      if (notes) notes->Add("line " + std::to_string(number) + ": " + error);
      continue;
    }
    if (!found(start, n)) break;
  }
  return true;
}

template <typename Found>
bool ScanEdgeLists(const std::string& path, LibraryNotes* notes, Found found) {
  std::ifstream in;
  if (!OpenRegular(path, in)) return false;
  EdgeListReader reader{in};
  PlainGraph g;
  std::string error;
  for (;;) {
    const int64_t start = static_cast<int64_t>(in.tellg());
    const ReadOutcome outcome = ReadEdgeListGraph(reader, g, error);
    if (outcome == ReadOutcome::Error && notes) notes->Add(error + "; the graphs after it are not read");
    if (outcome != ReadOutcome::Graph || !found(start, g.vertexCount)) break;
  }
  return true;
}

template <typename Found>
bool ScanGraphs(const std::string& path, LibraryNotes* notes, Found found) {
  return IsEdgeList(path) ? ScanEdgeLists(path, notes, found) : ScanNautyLines(path, notes, found);
}

bool DecodeAt(const std::string& path, int64_t offset, PlainGraph& g) {
  std::string error;
  if (IsEdgeList(path)) {
    std::ifstream in;
    if (!OpenRegular(path, in) || !in.seekg(offset)) return false;
    EdgeListReader reader{in};
    return ReadEdgeListGraph(reader, g, error) == ReadOutcome::Graph;
  }
  LibraryReader in;
  std::string line;
  return in.Open(path) && in.Seek(offset) && in.ReadLine(line) && DecodeNautyLine(line, g, error);
}

// The name of the graph at offset: its place among the file's graphs.
std::string NameAt(const std::string& path, int64_t offset) {
  int64_t k = 0;
  bool there = false;
  ScanGraphs(path, nullptr, [&](int64_t start, int64_t) {
    ++k;
    there = start >= offset;
    return !there;
  });
  return there ? GraphName(k) : GraphName(0);
}

void AppendInt(std::string& out, int64_t value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

}  // namespace

bool IsNautyLibrary(const std::string& path) {
  GraphFormat format;
  return FormatFromPath(path, format) && format != GraphFormat::Library;
}

bool ReadNautyIndex(const std::string& path, LibraryIndex& index, LibraryNotes* notes) {
  index = LibraryIndex{};
  index.fileName = path;
  if (!IsEdgeList(path)) {
    // Room for one graph a line, counted first: growing the index as it goes costs more.
    LibraryReader lines;
    int64_t count = 1;
    if (lines.Open(path)) {
      while (lines.SkipPast('\n')) ++count;
    }
    index.entries.reserve(static_cast<size_t>(std::min<int64_t>(count, std::numeric_limits<int32_t>::max())));
  }
  const bool opened = ScanGraphs(path, notes, [&](int64_t start, int64_t n) {
    if (index.entries.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
    index.entries.push_back(LibraryEntry{GraphName(static_cast<int64_t>(index.entries.size()) + 1), start,
                                         static_cast<int32_t>(n)});
    return true;
  });
  index.count = static_cast<int32_t>(index.entries.size());
  return opened;
}

void LoadNautyGraph(const std::string& path, int64_t offset, const std::string& name, TreeTag& g) {
  g = TreeTag{};
  PlainGraph plain;
  if (!DecodeAt(path, offset, plain)) return;
  g.name = name.empty() ? NameAt(path, offset) : name;
  g.vertexCount = plain.vertexCount;
  if (g.vertexCount == 0) return;
  ListsFromPlain(plain, g.offsets, g.neighbours);
  g.vertices.resize(static_cast<size_t>(g.vertexCount));
}

bool CopyNautyGraphText(const std::string& path, int64_t offset, std::string& out) {
  PlainGraph plain;
  if (!DecodeAt(path, offset, plain)) return false;
  std::vector<int32_t> offsets, neighbours;
  ListsFromPlain(plain, offsets, neighbours);
  out += NameAt(path, offset);
  out += "\r\n";
  AppendInt(out, plain.vertexCount);
  out += "\r\n";
  for (int32_t v = 1; v <= plain.vertexCount; ++v) {
    for (int32_t i = offsets[v - 1]; i < offsets[v]; ++i) {
      AppendInt(out, neighbours[i]);
      out += ' ';
    }
    out += "0 \r\n";
  }
  out += "*\r\n";
  return true;
}
