/*
 * Runs the batch mode, which counts embeddings between one chosen graph and each graph of a
 * library. RunEmbedBatch sorts the words into options and files, reads the chosen graph and gives
 * RunBatch a callback that returns the result text for one library graph. CountText does the
 * counting in either direction. Bad usage returns 2 and an unsuitable input file 1; otherwise
 * RunBatch decides the exit code.
 */
#include "EmbedBatch.h"

#include <cstdio>
#include <memory>

#include "BatchRun.h"
#include "GeneralEmbeddings.h"
#include "GraphText.h"
#include "GraphTools.h"
#include "TreeEmbeddings.h"

namespace {

const char kUsage[] = "usage: tree-embed --batch [--reverse] INPUT LIBRARY RESULTS";

int Usage(const std::string& message) {
  std::fprintf(stderr, "tree-embed: %s\n%s\n", message.c_str(), kUsage);
  return 2;
}

std::string CountText(const SimpleGraph& pattern, const SimpleGraph& host) {
  // A forest host goes to the tree method first; if that reports no count, the general method
  // below takes over.
  if (IsForestIgnoringLoops(host)) {
    const TreeEmbeddings tree(pattern, host, false);
    if (tree.Counted()) return tree.Count().get_str();
  }
  return GeneralEmbeddings(pattern, host).Count().get_str();
}

}  // namespace

int RunEmbedBatch(const std::vector<std::string>& words) {
  bool reverse = false;
  std::vector<std::string> files;
  for (const std::string& word : words) {
    if (word == "--reverse") {
      reverse = true;
    } else if (word.starts_with("--")) {
      return Usage("unknown option " + word);
    } else {
      files.push_back(word);
    }
  }
  if (files.size() != 3) return Usage("expected the input file, the library and the results file");
  GraphTexts parsed = ReadGraphTexts(files[0]);
  if (!parsed.error.empty() || parsed.graphs.size() != 1) {
    std::fprintf(stderr, "tree-embed: %s: %s\n", files[0].c_str(),
                 parsed.error.empty() ? "expected one graph" : parsed.error.c_str());
    return 1;
  }
  const SimpleGraph chosen = std::move(parsed.graphs[0]);
  // With --reverse the chosen graph is the host, so it need not be a tree; the library graphs are
  // then the patterns.
  if (!reverse && !IsTree(chosen)) {
    std::fprintf(stderr, "tree-embed: %s: the pattern is not a tree\n", files[0].c_str());
    return 1;
  }
  return RunBatch("tree-embed", files[1], files[2], "embeddings", {},
                  [&](const TreeTag& graph, const std::vector<Value>&) -> std::string {
                    SimpleGraph g;
                    MakeSimple(ViewOf(graph), g);
                    if (!g.symmetric) return "not symmetric";
                    // Tested before IsTree so that an empty graph gets its own text.
                    if (g.n == 0) return "empty";
                    if (!IsTree(g)) return "not a tree";
                    return reverse ? CountText(g, chosen) : CountText(chosen, g);
                  });
}
