/*
 * Runs the result callback over a library chunk by chunk: ForEachGraph fills one chunk's lines,
 * which are then written and flushed before the next chunk starts. A stamp taken before the index
 * is read is compared with one taken after the results are closed, so a change in between gives
 * exit code 4.
 */
#include "BatchRun.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "formats/FileStamp.h"
#include "formats/LibraryFile.h"
#include "invariants/LibraryBatch.h"

int RunBatch(const char* program, const std::string& library, const std::string& results,
             const std::string& header, std::span<const Column> columns, const BatchResult& result) {
  const FileStamp before = StampOf(library);
  LibraryIndex index;
  LibraryNotes notes;
  if (!before.read || !ReadLibraryIndex(library, index, &notes)) {
    std::fprintf(stderr, "%s: %s: cannot be read\n", program, library.c_str());
    return 1;
  }
  // Lines of a nauty file that hold no graph are skipped, and said so once.
  if (notes.skippedCount > 0) std::fprintf(stderr, "%s: %s\n", program, notes.Summary(library).c_str());
  std::FILE* out = std::fopen(results.c_str(), "wb");
  if (!out) {
    std::fprintf(stderr, "%s: %s: cannot be written\n", program, results.c_str());
    return 3;
  }
  bool written = std::fprintf(out, "No.\t%s\n", header.c_str()) > 0 && std::fflush(out) == 0;
  // Chunks small enough for steady progress, large enough to keep every core busy.
  constexpr int64_t kChunk = 16384;
  std::vector<std::string> lines;
  for (int64_t begin = 0; written && begin < index.count; begin += kChunk) {
    const int64_t end = std::min<int64_t>(begin + kChunk, index.count);
    lines.assign(static_cast<size_t>(end - begin), {});
    const bool read = ForEachGraph(library, index.entries, begin, end, columns,
                                   [&](int64_t k, const TreeTag& graph, std::vector<Value>& row) {
                                     // A graph writes only its own slot, so concurrent calls need
                                     // no lock and the line order does not depend on which ends
                                     // first. In the chunk from 16384, k = 16390 fills slot 6 and
                                     // is numbered 16391.
                                     lines[static_cast<size_t>(k - begin)] =
                                         std::to_string(k + 1) + '\t' + result(graph, row) + '\n';
                                   });
    if (!read) {
      std::fprintf(stderr, "%s: %s: cannot be read\n", program, library.c_str());
      std::fclose(out);
      return 1;
    }
    for (const std::string& line : lines) written = written && std::fputs(line.c_str(), out) >= 0;
    written = written && std::fflush(out) == 0;
  }
  // fclose stands first so that the file is closed even after a failed write; the other order
  // would skip it.
  written = std::fclose(out) == 0 && written;
  if (!written) {
    std::fprintf(stderr, "%s: %s: cannot be written\n", program, results.c_str());
    return 3;
  }
  if (!(StampOf(library) == before)) {
    std::fprintf(stderr, "%s: %s changed while the batch read it\n", program, library.c_str());
    return 4;
  }
  return 0;
}
