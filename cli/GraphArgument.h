#pragma once
// What the commands share: naming one graph of a library on the command line, and
// printing the one JSON document.

#include <nlohmann/json.hpp>
#include <string>

#include "formats/LibraryFile.h"
#include "formats/LibraryIndex.h"
#include "graph/Graph.h"

// Finds graph number text (from 1) of library, reading the library's index only up to it.
// On failure writes the reason to standard error and returns false.
bool ReadGraphArgument(const std::string& library, const std::string& number, RunningProcDataTag& graph);
// What reading a library's index skipped, on standard error.
void PrintNotes(const std::string& library, const LibraryNotes& notes);
// Loads the graph that ReadGraphArgument found, in any library format.
void LoadGraphAt(const RunningProcDataTag& graph, TreeTag& g);

// Writes document to standard output; bytes that are not UTF-8 (names are 8-bit text)
// are replaced, so any library can be printed. False when it cannot be written.
bool PrintJson(const nlohmann::ordered_json& document);

// Writes "quenlor-cli: text" to standard error and returns the failure status.
int Fail(const std::string& text);
