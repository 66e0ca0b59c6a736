#pragma once
// The .drg library format: index reader, graph loader, graph-text writer and
// the plug-in input files.

#include <string>
#include <vector>

#include "graph/Graph.h"

void ReadLibraryIndex(const std::string& path, LibraryIndex& index);
// Fills g with graph k (1-based) of the file, read at entries[k-1].offset.
void LoadGraph(TreeTag& g, const std::vector<LibraryEntry>& entries, int count, int k, const std::string& path);
// Writes the graph text of the graph at offset to out (appending). Returns false when the
// file cannot be read there.
bool CopyGraphText(const std::string& path, int64_t offset, std::string& out);
// Replace outputPath with one or two graph texts. Return false when the output cannot be written.
bool WritePairInput(const std::string& path1, int64_t offset1, const std::string& path2, int64_t offset2,
                    const std::string& outputPath);
bool WriteSingleInput(const std::string& path, int64_t offset, const std::string& outputPath);
