// tree-facts: a search plug-in that writes a readable report about the graph (or graphs) of its
// input file: size, components, and for a tree its degrees, leaves, diameter, centres,
// centroids, height, automorphisms, canonical form, Wiener index, polynomials and indices of
// degrees.
#include <cstdio>
#include <string>
#include <vector>

#include "BatchRun.h"
#include "GraphText.h"
#include "ReportWriter.h"
#include "TreeFacts.h"

namespace {

// tree-facts --batch INPUT LIBRARY RESULTS: one line of facts per library graph (INPUT, the
// graph the workbench chose, is not needed). The columns are the invariants' default ones, then
// the polynomial and chemical ones.
int RunFactsBatch(const std::vector<std::string>& files) {
  if (files.size() != 3) {
    std::fprintf(stderr, "usage: tree-facts --batch INPUT LIBRARY RESULTS\n");
    return 2;
  }
  std::vector<Column> columns = DefaultColumns();
  for (const Column c :
       {Column::IndependencePolynomial, Column::MatchingPolynomial, Column::IndependenceUnimodal,
        Column::IndependenceLogConcave, Column::IndependenceLogConcaveBreaks, Column::IndependenceMode,
        Column::MerrifieldSimmonsIndex, Column::HosoyaIndex, Column::FirstZagrebIndex,
        Column::SecondZagrebIndex, Column::RandicIndex})
    columns.push_back(c);
  std::string header;
  for (const Column c : columns) header += std::string(header.empty() ? "" : "\t") + InfoOf(c).name;
  return RunBatch("tree-facts", files[1], files[2], header, columns,
                  [](const TreeTag&, const std::vector<Value>& row) {
                    std::string line;
                    for (size_t i = 0; i < row.size(); ++i) line += (i ? "\t" : "") + row[i].Text();
                    return line;
                  });
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files(argv + 1, argv + argc);
  if (!files.empty() && files[0] == "--batch") return RunFactsBatch({files.begin() + 1, files.end()});
  if (files.size() != 2 || (!files[0].empty() && files[0].starts_with("--"))) {
    std::fprintf(stderr, "usage: tree-facts INPUT REPORT\n");
    return 2;
  }
  const std::string& input = files[0];
  const std::string& report = files[1];
  const GraphTexts parsed = ReadGraphTexts(input);
  const std::string error = parsed.error.empty() ? (parsed.graphs.empty() ? input + ": no graph" : "")
                                                 : (input.empty() ? "" : input + ": ") + parsed.error;
  if (!error.empty()) {
    std::fprintf(stderr, "tree-facts: %s\n", error.c_str());
    if (!WriteOneLineReport(report, "Malformed input: " + error))
      std::fprintf(stderr, "tree-facts: %s: cannot be written\n", report.c_str());
    return 1;
  }
  ReportWriter out;
  if (!out.Open(report)) {
    std::fprintf(stderr, "tree-facts: %s\n", out.Error().c_str());
    return 3;
  }
  for (size_t i = 0; i < parsed.graphs.size(); ++i) {
    if (i > 0) out.EndLine();
    for (const std::string& line : DescribeGraph(parsed.names[i], parsed.graphs[i])) out.Line(line);
  }
  if (!out.Close()) {
    std::fprintf(stderr, "tree-facts: %s\n", out.Error().c_str());
    return 3;
  }
  return 0;
}
