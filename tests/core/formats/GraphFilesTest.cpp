// convert's reading of whole files: a library front to back gives what its index and the loader
// give, graph by graph and message by message.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "formats/GraphFiles.h"
#include "support/LibraryByIndex.h"
#include "support/TempFile.h"

namespace {

// Both readings fill one of these, so they can be compared field by field.
struct Outcome {
  bool ok = false;
  std::string error;
  std::vector<ListedGraph> graphs;
};

// The reader hands each graph to the callback, which checks the order that comes with it and keeps
// a listed form. A library's edges come grouped by their smaller end, with no separate list of the
// edges as read.
Outcome ReadFrontToBack(const std::string& path) {
  Outcome out;
  out.ok = ReadGraphFile(
      path, GraphFormat::Library,
      [&](const TreeTag& g, const EdgeSequence& order, std::string&) {
        EXPECT_EQ(order.order, EdgeOrder::BySmallerEnd);
        EXPECT_EQ(order.asRead, nullptr);
        out.graphs.push_back(Listed(g));
        return true;
      },
      out.error);
  return out;
}

// The reading through the index sets the expectation. The temporary file lives until the function
// returns, so both readings see the same bytes.
void ExpectAsThroughTheIndex(const std::string& text, const std::string& label) {
  const TempFile file(text);
  Outcome expected;
  expected.ok = ReadLibraryByIndex(file.path(), expected.graphs, expected.error);
  const Outcome got = ReadFrontToBack(file.path());
  EXPECT_EQ(got.ok, expected.ok) << label;
  EXPECT_EQ(got.error, expected.error) << label;
  // When the library is refused, only the flag and the message have to agree: the front-to-back
  // reading may already have handed over graphs that came before the fault.
  if (expected.ok) {
    EXPECT_EQ(got.graphs, expected.graphs) << label;
  }
}

TEST(LibraryFiles, ReadFrontToBackAsThroughTheIndex) {
  // The path 1-2-3: vertex 1 lists 2, vertex 2 lists 1 and 3, vertex 3 lists 2, and a 0 ends each
  // list.
  const std::string p3 = "P3\r\n3\r\n2 0\r\n1 3 0\r\n2 0\r\n";
  const struct {
    std::string label, text;
  } cases[] = {
      {"two graphs", "2\r\n" + p3 + "*2\r\n" + p3},
      {"no graphs", "0\r\n"},
      {"a graph without vertices", "2\r\nE\r\n0\r\n*2\r\n" + p3},
      {"signs, repeats, numbers beyond the graph and leading zeros",
       "1\r\nS\r\n3\r\n+2 -4 7 002 -0\r\n1 1 03 0\r\n2 0000000000 99999999999 0\r\n"},
      {"a number of ten digits", "1\r\nT\r\n2\r\n2147483647 2 0\r\n1 0\r\n"},
      {"lists cut short", "1\r\nC\r\n3\r\n2 0\r\n1 0\r\n"},
      {"a word inside the lists", "1\r\nW\r\n2\r\n2 x 0\r\n1 0\r\n"},
      {"fewer graphs than stated", "3\r\n" + p3 + "*2\r\n" + p3},
      {"fewer graphs and a bad one", "3\r\nA\r\n2\r\n2 0\r\n0\r\n"},
      {"more graphs than stated", "1\r\n" + p3 + "*2\r\n" + p3},
      {"separators with spaces and signs", "3\r\n" + p3 + "*  +2\r\n" + p3 + "* -3 \r\n" + p3},
      {"a separator without its number", "2\r\n" + p3 + "*x\r\n" + p3},
      {"no separator", "2\r\n" + p3 + p3},
      {"no line end after the last list", "1\r\nE\r\n2\r\n2 0 1 0"},
      {"a name that runs to the end", "1\r\nName"},
      {"a long name, tabs and bare line feeds",
       "1\n\t" + std::string(50, 'n') + " more words\n\t2\n2\t0\n1 0\n"},
      {"a count that is no number", "x\r\n"},
      {"a negative count", "-1\r\n"},
      {"a count beyond 32 bits", "99999999999\r\n" + p3},
      {"an empty file", ""},
  };
  for (const auto& c : cases) ExpectAsThroughTheIndex(c.text, c.label);
}

// Records on both sides of the reader's block boundaries, one larger than a block, a damaged
// one among them.
TEST(LibraryFiles, RecordsAcrossAndBeyondABlockReadAsThroughTheIndex) {
  // The fixed seed gives the same libraries on each run.
  std::mt19937 random(3);
  auto path = [&](int n, const std::string& name, const std::string& before) {
    std::string text = name + "\r\n" + std::to_string(n) + "\r\n" + before;
    for (int v = 1; v <= n; ++v) {
      // Vertex 1 has no predecessor and vertex n no successor, so a path of three gives the lists
      // "2 0", "1 3 0" and "2 0".
      if (v > 1) text += std::to_string(v - 1) + " ";
      if (v < n) text += std::to_string(v + 1) + " ";
      text += "0\r\n";
    }
    return text;
  };
  for (const std::string damage : {"", "-1", "x"}) {
    std::string body;
    int count = 0;
    // The body grows to at least 5 MiB.
    while (body.size() < (std::size_t{5} << 20)) {
      if (count > 0) body += "*" + std::to_string(count + 1) + "\r\n";
      // The 41st graph has 300000 vertices, which makes its record about 4.9 MB of text.
      const int n = count == 40 ? 300000 : std::uniform_int_distribution<int>(1, 2000)(random);
      body += path(n, "G" + std::to_string(count + 1), count == 60 ? damage + " " : "");
      ++count;
    }
    // The count stands first in the file but is known only once the body is built, so it is put in
    // front here.
    ExpectAsThroughTheIndex(std::to_string(count) + "\r\n" + body, "damage '" + damage + "'");
  }
}

}  // namespace
