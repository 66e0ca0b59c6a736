#pragma once
// A new library of chosen graphs of another: each graph's record copied byte for byte (its name
// line, count and lists exactly as the source has them), renumbered separators between them.

#include <cstdint>
#include <span>
#include <string>

#include "formats/LibraryIndex.h"
#include "graph/Graph.h"

// Writes the graphs chosen (0-based positions in entries, in the order given, repeats allowed)
// of the library at source to target, through a temporary file renamed at the end, so that
// target is either the whole new library or as it was. False, with a message, when source
// cannot be read or target cannot be written; target must not be source.
bool WriteLibrarySubset(const std::string& source, const LibraryEntries& entries,
                        std::span<const int32_t> chosen, const std::string& target, std::string& error);
