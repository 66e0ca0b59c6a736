/*
 * Resolves a library path and a typed graph number to a file position, loads the graph found
 * there, and reports notes, faults and results. ReadGraphArgument must succeed before LoadGraphAt
 * can use its tag. Notes and faults go to standard error, so standard output stays parseable JSON.
 */
#include "GraphArgument.h"

#include <cstdio>
#include <iostream>

#include "formats/LibraryFile.h"
#include "text/Text.h"

bool ReadGraphArgument(const std::string& library, const std::string& number, RunningProcDataTag& graph) {
  const std::optional<int> parsed = ParseInteger<int>(number);
  if (!parsed) {
    Fail("'" + number + "' is not a graph number");
    return false;
  }
  const int k = *parsed;
  LibraryIndexReader index;
  if (!index.Open(library)) {
    Fail("cannot open the library " + library);
    return false;
  }
  // A number below 1 matches no graph, so the whole index is then walked just to count for the
  // message. K = 3 stops after the third Next, with the reader still on that graph for Offset
  // below.
  int count = 0;
  while ((k < 1 || count < k) && index.Next()) ++count;
  PrintNotes(library, index.Notes());
  if (k < 1 || count < k) {
    Fail("the library " + library + " has no graph " + number + " (it holds " + std::to_string(count) + ")");
    return false;
  }
  graph = RunningProcDataTag{library, index.Offset()};
  return true;
}

void PrintNotes(const std::string& library, const LibraryNotes& notes) {
  if (notes.skippedCount > 0) std::fprintf(stderr, "quenlor-cli: %s\n", notes.Summary(library).c_str());
}

void LoadGraphAt(const RunningProcDataTag& graph, TreeTag& g) {
  LibraryAt(graph.fileName)->Load(graph.offset, "", g);
}

bool PrintJson(const nlohmann::ordered_json& document) {
  std::cout << document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  return static_cast<bool>(std::cout.flush());
}

int Fail(const std::string& text) {
  std::fprintf(stderr, "quenlor-cli: %s\n", text.c_str());
  return 1;
}
