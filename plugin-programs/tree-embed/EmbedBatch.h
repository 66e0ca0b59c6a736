#pragma once
// tree-embed --batch [--reverse] INPUT LIBRARY RESULTS: the embeddings of the tree in INPUT in
// every graph of LIBRARY (with --reverse: of every library tree in the graph of INPUT), one
// results line per library graph: its number and the count, or why there is none.

#include <string>
#include <vector>

// words: the arguments after "--batch". Returns the exit code.
int RunEmbedBatch(const std::vector<std::string>& words);
