#pragma once
// What the commands share: naming one graph of a library on the command line, and
// printing the one JSON document.

#include <nlohmann/json.hpp>
#include <string>

#include "graph/Graph.h"

// Reads the index of library and the 1-based graph number text. On failure writes the
// reason to standard error and returns false.
bool ReadGraphArgument(const std::string& library, const std::string& number, LibraryIndex& index, int& k);

// ReadLibraryIndex, with what it skipped (lines of a nauty file that hold no graph)
// written to standard error.
bool ReadLibraryIndexNoting(const std::string& library, LibraryIndex& index);

// Writes document to standard output; bytes that are not UTF-8 (names are 8-bit text)
// are replaced, so any library can be printed.
void PrintJson(const nlohmann::ordered_json& document);

// Writes "quenlor-cli: text" to standard error and returns the failure status.
int Fail(const std::string& text);
