// tree-embed: a search plug-in that finds every embedding of the first graph of its input file
// (the pattern) into the second (the host): injective maps of the vertices under which every
// pattern edge lands on a host edge. The report holds their number, then one line per embedding
// in ascending order of the images.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "EmbedBatch.h"
#include "EmbeddingLines.h"
#include "GeneralEmbeddings.h"
#include "GraphText.h"
#include "GraphTools.h"
#include "ReportWriter.h"
#include "TreeEmbeddings.h"

namespace {

const char kUsage[] =
    "usage: tree-embed [--max-lines N] [--max-bytes B] [--count-only] INPUT REPORT\n"
    "       tree-embed --batch [--reverse] INPUT LIBRARY RESULTS";

// The report window reads a report's lines into memory (as text and as grid cells): this much
// of them it reads in seconds.
constexpr uint64_t kDefaultMaxBytes = uint64_t{256} << 20;

struct Arguments {
  std::string input, report;
  uint64_t maxLines = 1000000;
  uint64_t maxBytes = kDefaultMaxBytes;
  bool countOnly = false;
  bool haveReport = false;
  std::string error;
};

bool ParseCount(const std::string& text, uint64_t& value) {
  if (text.empty() || text.size() > 19) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return true;
}

Arguments ParseArguments(int argc, char** argv) {
  Arguments a;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--count-only") {
      a.countOnly = true;
    } else if (word == "--max-lines" || word.starts_with("--max-lines=") || word == "--max-bytes" ||
               word.starts_with("--max-bytes=")) {
      const std::string name = word.substr(0, 11);
      std::string value = word.size() > 11 ? word.substr(12) : (i + 1 < argc ? argv[++i] : "");
      if (!ParseCount(value, name == "--max-lines" ? a.maxLines : a.maxBytes))
        a.error = name + " needs a whole number of at least 0";
    } else if (word.starts_with("--")) {
      a.error = "unknown option " + word;
    } else {
      files.push_back(word);
    }
  }
  if (files.size() == 2) {
    a.input = files[0];
    a.report = files[1];
    a.haveReport = true;
  } else if (a.error.empty()) {
    a.error = "expected the input file and the report file";
  }
  return a;
}

// The report for input that cannot be searched: the count 0 alone. A usage error (code 2)
// writes nothing: a slip such as --reverse without --batch makes a library the last word.
int Fail(const Arguments& a, const std::string& message, int code) {
  std::fprintf(stderr, "tree-embed: %s\n", message.c_str());
  if (code == 2) {
    std::fprintf(stderr, "%s\n", kUsage);
    return code;
  }
  if (a.haveReport && !WriteOneLineReport(a.report, "0"))
    std::fprintf(stderr, "tree-embed: %s: cannot be written\n", a.report.c_str());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--batch") return RunEmbedBatch({argv + 2, argv + argc});
  const Arguments args = ParseArguments(argc, argv);
  if (!args.error.empty()) return Fail(args, args.error, 2);

  const GraphTexts parsed = ReadGraphTexts(args.input);
  if (!parsed.error.empty())
    return Fail(args, (args.input.empty() ? "" : args.input + ": ") + parsed.error, 1);
  if (parsed.graphs.size() != 2)
    return Fail(args,
                args.input + ": expected two graphs (pattern and host), found " +
                    std::to_string(parsed.graphs.size()),
                1);
  const SimpleGraph& pattern = parsed.graphs[0];
  const SimpleGraph& host = parsed.graphs[1];

  ReportWriter out;
  if (!out.Open(args.report)) {
    std::fprintf(stderr, "tree-embed: %s\n", out.Error().c_str());
    return 3;
  }
  // The lines' text of every host number is made only when there are lines to write.
  auto lines = [&] { return EmbeddingLines(out, pattern.n, host.n, args.maxLines, args.maxBytes); };
  std::unique_ptr<TreeEmbeddings> tree;
  if (IsTree(pattern) && IsForestIgnoringLoops(host)) {
    tree = std::make_unique<TreeEmbeddings>(pattern, host, !args.countOnly);
    if (!tree->Counted()) tree.reset();
  }
  if (tree) {
    out.Line(tree->Count().get_str());
    if (!args.countOnly && sgn(tree->Count()) > 0) {
      EmbeddingLines writer = lines();
      tree->List(writer);
    }
  } else {
    GeneralEmbeddings general(pattern, host);
    const mpz_class count = general.Count();
    out.Line(count.get_str());
    if (!args.countOnly && sgn(count) > 0) {
      EmbeddingLines writer = lines();
      general.List(writer);
    }
  }
  if (!out.Close()) {
    std::fprintf(stderr, "tree-embed: %s\n", out.Error().c_str());
    return 3;
  }
  return 0;
}
