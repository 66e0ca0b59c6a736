#pragma once
// The batch side of a plug-in: one graph (or none) against every graph of a library, the
// results written as a TSV file with a header, one line per library graph in library order,
// chunk by chunk as they are done, so that the workbench can show progress from the lines.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "graph/Graph.h"
#include "invariants/Invariants.h"

// The result cells of one library graph (tab-separated, no line end), given the graph and its
// values of the requested columns. Called on worker threads, for several graphs at once.
using BatchResult = std::function<std::string(const TreeTag& graph, const std::vector<Value>& row)>;

// Writes "No.\t" + header, then "k\t" + result(graph k) for k = 1..count of the library.
// Returns the exit code: 0 done; 1 the library cannot be read; 3 the results cannot be written;
// 4 the library changed (size or time) while it was read, the lines already written kept.
// Messages go to standard error, prefixed with program.
int RunBatch(const char* program, const std::string& library, const std::string& results,
             const std::string& header, std::span<const Column> columns, const BatchResult& result);
