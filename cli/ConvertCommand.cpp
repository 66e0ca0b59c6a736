// convert IN OUT: graph libraries to and from nauty's graph6 / sparse6 and edge lists.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "Commands.h"
#include "formats/GraphFormats.h"
#include "formats/LibraryFile.h"
#include "formats/LibraryReader.h"
#include "formats/LibraryWriter.h"

namespace {

namespace fs = std::filesystem;

using GraphSink = std::function<bool(const std::string& name, const PlainGraph& g, std::string& error)>;

bool ReadNautyFile(const std::string& path, const GraphSink& sink, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  PlainGraph g;
  int64_t count = 0;
  for (int64_t lineNumber = 1; std::getline(in, line); ++lineNumber) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (!DecodeNautyLine(line, g, error)) {
      error = path + " line " + std::to_string(lineNumber) + ": " + error;
      return false;
    }
    if (!sink("G" + std::to_string(++count), g, error)) return false;
  }
  return true;
}

bool ReadEdgeListFile(const std::string& path, const GraphSink& sink, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  EdgeListReader reader{in};
  PlainGraph g;
  int64_t count = 0;
  for (;;) {
    switch (ReadEdgeListGraph(reader, g, error)) {
      case ReadOutcome::End:
        return true;
      case ReadOutcome::Error:
        error = path + " " + error;
        return false;
      case ReadOutcome::Graph:
        if (!sink("G" + std::to_string(++count), g, error)) return false;
    }
  }
}

bool ReadLibrary(const std::string& path, const GraphSink& sink, std::string& error) {
  int64_t stated = 0;
  if (!(std::ifstream(path, std::ios::binary) >> stated) || stated < 0) {
    error = path + ": does not start with a graph count";
    return false;
  }
  LibraryIndex index;
  ReadLibraryIndex(path, index);
  if (static_cast<int64_t>(index.entries.size()) < stated) {
    error = path + ": states " + std::to_string(stated) + " graphs but holds " +
            std::to_string(index.entries.size());
    return false;
  }
  LibraryReader in;
  if (!in.Open(path)) {
    error = path + ": cannot be read";
    return false;
  }
  PlainGraph g;
  TreeTag tree;
  for (int k = 1; k <= static_cast<int>(index.entries.size()); ++k) {
    LoadGraph(in, index.entries[k - 1].offset, tree);
    const int32_t stated = index.entries[k - 1].size;
    if (tree.vertexCount != stated) {
      error = "states " + std::to_string(stated) + " vertices but holds " + std::to_string(tree.vertexCount) +
              " complete adjacency lists";
    }
    if (!error.empty() || !PlainFromTree(tree, g, error)) {
      error = path + " graph " + std::to_string(k) + " (" + tree.name + "): " + error;
      return false;
    }
    if (!sink(tree.name, g, error)) return false;
  }
  return true;
}

bool ReadGraphs(const std::string& path, GraphFormat format, const GraphSink& sink, std::string& error) {
  switch (format) {
    case GraphFormat::Library:
      return ReadLibrary(path, sink, error);
    case GraphFormat::EdgeList:
      return ReadEdgeListFile(path, sink, error);
    case GraphFormat::Graph6:
    case GraphFormat::Sparse6:
      return ReadNautyFile(path, sink, error);
  }
  return false;
}

// Library lists from the edges: each edge in the lists of both ends, a loop once.
bool WriteLibraryGraph(LibraryWriter& writer, const std::string& name, const PlainGraph& g) {
  const int32_t n = g.vertexCount;
  std::vector<int32_t> offsets(n + 1, 0);
  for (auto [a, b] : g.edges) {
    ++offsets[a + 1];
    if (a != b) ++offsets[b + 1];
  }
  for (int32_t v = 0; v < n; ++v) offsets[v + 1] += offsets[v];
  std::vector<int32_t> neighbours(offsets[n]);
  std::vector<int32_t> fill(offsets.begin(), offsets.end() - 1);
  for (auto [a, b] : g.edges) {
    neighbours[fill[a]++] = b + 1;
    if (a != b) neighbours[fill[b]++] = a + 1;
  }
  return writer.WriteGraph(name, n, offsets.data(), neighbours.data());
}

// Every graph of inPath into outPath. Libraries get CRLF line ends, the nauty formats and
// edge lists LF, as the tools that read them expect. The output is written beside the
// target and moved over it at the end, so a failure leaves the target as it was.
bool ConvertGraphFile(const std::string& inPath, const std::string& outPath, int64_t& count,
                      std::string& error) {
  GraphFormat inFormat, outFormat;
  for (const std::string& path : {inPath, outPath}) {
    if (!FormatFromPath(path, path == inPath ? inFormat : outFormat)) {
      error = path + ": unknown format; use .drg, .g6, .s6 or .edges";
      return false;
    }
  }
  std::error_code ec;
  if (!std::ifstream(inPath, std::ios::binary) || fs::is_directory(inPath, ec)) {
    error = inPath + ": cannot be read";
    return false;
  }
  if (fs::exists(outPath, ec) && fs::equivalent(inPath, outPath, ec)) {
    error = outPath + ": is the input file itself";
    return false;
  }
  const std::string partPath = outPath + ".part";
  const bool toLibrary = outFormat == GraphFormat::Library;
  LibraryWriter library;
  std::ofstream text;
  bool opened = false;
  if (toLibrary) {
    opened = library.Open(partPath);
  } else {
    text.open(partPath, std::ios::binary | std::ios::trunc);
    opened = text.is_open();
  }
  if (!opened) {
    error = outPath + ": cannot be written";
    return false;
  }

  count = 0;
  std::string line;
  auto writeGraph = [&](const std::string& name, const PlainGraph& g, std::string& failure) {
    ++count;
    switch (outFormat) {
      case GraphFormat::Library:
        if (!WriteLibraryGraph(library, name, g)) {
          failure = outPath + ": too many graphs for one library";
          return false;
        }
        return true;
      case GraphFormat::Graph6:
        if (!EncodeGraph6(g, line, failure)) {
          failure = inPath + " graph " + std::to_string(count) + " (" + name + "): " + failure;
          return false;
        }
        text << line << '\n';
        return true;
      case GraphFormat::Sparse6:
        text << EncodeSparse6(g) << '\n';
        return true;
      case GraphFormat::EdgeList:
        WriteEdgeListGraph(text, g);
        return true;
    }
    return false;
  };
  bool ok = ReadGraphs(inPath, inFormat, writeGraph, error);
  const bool written = toLibrary ? library.Close() : (text.close(), !text.fail());
  if (ok && !written) {
    error = outPath + ": cannot be written";
    ok = false;
  }
  if (ok) {
    fs::rename(partPath, outPath, ec);
    if (ec) {
      error = outPath + ": cannot be written (" + ec.message() + ")";
      ok = false;
    }
  }
  if (!ok) fs::remove(partPath, ec);
  return ok;
}

}  // namespace

int RunConvert(const Args& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: quenlor-cli convert IN OUT   (.drg, .g6, .s6, .edges)\n");
    return 2;
  }
  int64_t count = 0;
  std::string error;
  if (!ConvertGraphFile(args[0], args[1], count, error)) {
    std::fprintf(stderr, "quenlor-cli convert: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", nlohmann::json{{"graphs", count}, {"output", args[1]}}.dump().c_str());
  return 0;
}
