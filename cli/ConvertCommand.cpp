// convert IN OUT: graph libraries to and from nauty's graph6 / sparse6 and edge lists.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "Commands.h"
#include "formats/FileWriting.h"
#include "formats/GraphFiles.h"
#include "formats/GraphFormats.h"
#include "formats/LibraryWriter.h"

namespace {

namespace fs = std::filesystem;

bool WriteLibraryGraph(LibraryWriter& writer, const TreeTag& g) {
  static const int32_t kNoLists[] = {0};  // a graph without vertices has no offsets
  return writer.WriteGraph(g.name, g.vertexCount, g.offsets.empty() ? kNoLists : g.offsets.data(),
                           g.neighbours.data());
}

// Every graph of inPath into outPath. Libraries get CRLF line ends, the nauty formats and
// edge lists LF, as the tools that read them expect. The output is written into a new file
// beside the target and moved over it at the end, so a failure (or a signal that ends the
// program) leaves the target as it was; a link at the target is replaced, not followed.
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
  if (fs::is_directory(inPath, ec)) {
    error = inPath + ": cannot be read";
    return false;
  }
  // A device or a pipe has no end to read to (/dev/zero as .g6 would grow without bound), and
  // opening a pipe waits for a writer: checked before anything opens the input.
  if (fs::exists(inPath, ec) && !fs::is_regular_file(inPath, ec)) {
    error = inPath + ": is not a regular file";
    return false;
  }
  if (!std::ifstream(inPath, std::ios::binary)) {
    error = inPath + ": cannot be read";
    return false;
  }
  if (fs::exists(outPath, ec) && fs::equivalent(inPath, outPath, ec)) {
    error = outPath + ": is the input file itself";
    return false;
  }
  ResultFile result;
  if (!result.Open(outPath, error)) return false;
  const bool toLibrary = outFormat == GraphFormat::Library;
  // A library's count goes back to its first line at the end, which a pipe cannot take.
  if (toLibrary && result.InPlace()) {
    error = outPath + ": a library is written only into a regular file";
    return false;
  }
  LibraryWriter library;
  if (toLibrary) library.Adopt(::dup(result.Descriptor()));
  std::ostream& text = result.Stream();

  count = 0;
  std::string line;
  TreeTag relisted;
  auto writeGraph = [&](const TreeTag& g, const EdgeSequence& order, std::string& failure) {
    ++count;
    switch (outFormat) {
      case GraphFormat::Library:
        // A library's lists come out grouped as its edges are met by smaller end; decoded
        // lists are already in the order their file gives the edges.
        if (inFormat == GraphFormat::Library) {
          ListsInEdgeOrder(g, order.order, relisted);
          relisted.name = g.name;
        }
        if (!WriteLibraryGraph(library, inFormat == GraphFormat::Library ? relisted : g)) {
          failure =
              library.Failed() ? "cannot write " + outPath : outPath + ": too many graphs for one library";
          return false;
        }
        return true;
      case GraphFormat::Graph6:
        if (!EncodeGraph6(g, line, failure, order)) {
          failure = inPath + " graph " + std::to_string(count) + " (" + g.name + "): " + failure;
          return false;
        }
        text << line << '\n';
        if (!text) failure = "cannot write " + outPath;
        return static_cast<bool>(text);
      case GraphFormat::Sparse6:
      case GraphFormat::EdgeList: {
        // What we would not read back we do not write.
        // No more edges than list entries: counted only when the entries are too many.
        const int64_t entries = static_cast<int64_t>(g.neighbours.size());
        if (g.vertexCount > kMaxFileVertices || (entries > kMaxFileEdges && EdgeCount(g) > kMaxFileEdges)) {
          failure = inPath + " graph " + std::to_string(count) + " (" + g.name +
                    "): " + std::to_string(g.vertexCount) + " vertices and " + std::to_string(EdgeCount(g)) +
                    " edges; at most " + std::to_string(kMaxFileVertices) + " and " +
                    std::to_string(kMaxFileEdges) + " are read back";
          return false;
        }
        if (outFormat == GraphFormat::Sparse6) {
          EncodeSparse6(g, line);
          line += '\n';
          text.write(line.data(), static_cast<std::streamsize>(line.size()));
        } else {
          WriteEdgeListGraph(text, g, order);
        }
        if (!text) {
          failure = "cannot write " + outPath;
          return false;
        }
        return true;
      }
    }
    return false;
  };
  if (!ReadGraphFile(inPath, inFormat, writeGraph, error)) return false;
  if (toLibrary && !library.Close()) {
    error = "cannot write " + outPath;
    return false;
  }
  return result.Finish(error);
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
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "quenlor-cli convert: %s was written; cannot write to standard output\n",
                 args[1].c_str());
    return 1;
  }
  return 0;
}
