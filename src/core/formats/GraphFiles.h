#pragma once
// The graph files quenlor-cli convert reads, whole: a library, graph6 / sparse6 lines or edge
// lists, each graph handed on as it is read. A library must hold as many graphs as it states,
// each with its complete, symmetric lists. No Qt.

#include <functional>
#include <string>

#include "formats/GraphFormats.h"

// Takes one graph (its name, vertex count and lists; its other fields are not to be read) and
// the order of its edges in the file; false, with error set, stops the reading.
using GraphSink = std::function<bool(const TreeTag& g, EdgeOrder order, std::string& error)>;

// Reads every graph of the file at path in format. False at the first graph that cannot be read
// (error names the file and the line or graph) or that the sink refuses (error is the sink's).
bool ReadGraphFile(const std::string& path, GraphFormat format, const GraphSink& sink, std::string& error);
