// graph6, sparse6 and edge-list files opened in place through the library functions.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "formats/LibraryFile.h"
#include "support/TempFile.h"

namespace {

// A file with the extension the reader goes by.
class NamedFile : public TempFile {
 public:
  // The base's path() is named in full because plain path() would return path_, which is not yet
  // constructed here.
  NamedFile(const std::string& extension, const std::string& content) : path_(TempFile::path() + extension) {
    // The temporary stream closes at the end of the statement, so the content is on disk before a
    // test opens the file. Binary mode keeps the line ends as given, on which the expected byte
    // offsets depend.
    std::ofstream(path_, std::ios::binary) << content;
  }
  ~NamedFile() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// P3 (the path 1-2-3) in graph6, K3 in sparse6 with a header, the star S4 in graph6.
const std::string kPath = "Bg";
const std::string kGraphs = kPath + "\r\n\r\n>>sparse6<<:BcN\n&Bg\nnot graph6\n;Bo\nCs\n";

TEST(NautyLibrary, IndexesTheLinesAndSkipsThoseThatHoldNoGraph) {
  const NamedFile file(".G6", kGraphs);
  LibraryIndex index;
  LibraryNotes notes;
  ASSERT_TRUE(ReadLibraryIndex(file.path(), index, &notes));
  ASSERT_EQ(index.count, 3);
  const int64_t offsets[] = {0, 6, 41};
  const int32_t sizes[] = {3, 3, 4};
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(index.entries[k - 1].name, "G" + std::to_string(k));
    EXPECT_EQ(index.entries[k - 1].offset, offsets[k - 1]) << k;
    EXPECT_EQ(index.entries[k - 1].size, sizes[k - 1]) << k;
  }
  EXPECT_EQ(notes.skippedCount, 3);
  ASSERT_EQ(notes.skipped.size(), 3u);
  EXPECT_EQ(notes.skipped[0], "line 4: digraph6 is not supported");
  EXPECT_EQ(notes.skipped[1].substr(0, 8), "line 5: ");
  EXPECT_EQ(notes.skipped[2], "line 6: incremental sparse6 is not supported");
  EXPECT_NE(notes.Summary("x.g6").find("x.g6: 3 lines hold no graph and were skipped:\nline 4: "),
            std::string::npos);
}

TEST(NautyLibrary, LoadsOneGraphAsConvertListsIt) {
  const NamedFile file(".s6", kGraphs);
  LibraryIndex index;
  ReadLibraryIndex(file.path(), index);
  TreeTag g;
  LoadGraph(g, index.entries, index.count, 1, file.path());
  EXPECT_EQ(g.name, "G1");
  EXPECT_EQ(g.vertexCount, 3);
  // The lists lie end to end in neighbours: vertex v owns the entries from offsets[v - 1] up to
  // offsets[v]. For vertex 2 that is entries 1 and 2, its neighbours 1 and 3.
  EXPECT_EQ(g.offsets, (std::vector<int32_t>{0, 1, 3, 4}));
  EXPECT_EQ(g.neighbours, (std::vector<int32_t>{2, 1, 3, 2}));
  EXPECT_EQ(g.vertices.size(), 3u);
  LoadGraph(g, index.entries, index.count, 2, file.path());
  EXPECT_EQ(g.neighbours, (std::vector<int32_t>{2, 3, 1, 3, 1, 2}));
  // The view knows only the offset: the name follows from the graph's place.
  LoadGraph(g, {LibraryEntry{"", index.entries[2].offset, 0}}, 1, 1, file.path());
  EXPECT_EQ(g.name, "G3");
  EXPECT_EQ(g.vertexCount, 4);
  // No graph starts at an offset inside a line.
  LoadGraph(g, {LibraryEntry{"", 1, 0}}, 1, 1, file.path());
  // g still held the four vertices of G3, so the 0 shows that a failed load empties the graph.
  EXPECT_EQ(g.vertexCount, 0);
}

TEST(NautyLibrary, HandsPluginsTheGraphText) {
  const NamedFile file(".g6", kGraphs);
  LibraryIndex index;
  ReadLibraryIndex(file.path(), index);
  std::string text;
  ASSERT_TRUE(CopyGraphText(file.path(), index.entries[2].offset, text));
  // Name, vertex count, one neighbour list per vertex closed by 0, then a star.
  EXPECT_EQ(text, "G3\r\n4\r\n2 3 4 0 \r\n1 0 \r\n1 0 \r\n1 0 \r\n*\r\n");
  const TempFile input;
  ASSERT_EQ(WritePairInput(file.path(), 0, file.path(), index.entries[2].offset, input.path()),
            InputWrite::Written);
  // The pair is the pattern's text followed directly by the host's, each in the form CopyGraphText
  // gives.
  EXPECT_EQ(input.Read(), "G1\r\n3\r\n2 0 \r\n1 3 0 \r\n2 0 \r\n*\r\n" + text);
  // Offset 2 is the carriage return that ends the first line, not the start of a graph.
  EXPECT_FALSE(CopyGraphText(file.path(), 2, text));
}

TEST(NautyLibrary, ReadsEdgeListsUpToTheFirstBadGraph) {
  // A graph is its vertex count, its edge count and that many pairs counted from 0. Line breaks do
  // not matter inside it: the second graph fits on one line.
  const NamedFile good(".edges", "# two graphs\n3 2\n0 1\n1 2\n\n2 1 0 1\n");
  LibraryIndex index;
  ASSERT_TRUE(ReadLibraryIndex(good.path(), index));
  ASSERT_EQ(index.count, 2);
  EXPECT_EQ(index.entries[1].size, 2);
  TreeTag g;
  LoadGraph(g, index.entries, index.count, 2, good.path());
  EXPECT_EQ(g.name, "G2");
  // The file's edge 0-1 becomes 1-2, since vertices are counted from 1 in memory.
  EXPECT_EQ(g.neighbours, (std::vector<int32_t>{2, 1}));
  std::string text;
  ASSERT_TRUE(CopyGraphText(good.path(), index.entries[1].offset, text));
  EXPECT_EQ(text, "G2\r\n2\r\n2 0 \r\n1 0 \r\n*\r\n");

  const NamedFile bad(".edges", "2 1 0 1\n3 2\n0 1\n1 9\n2 1 0 1\n");
  LibraryNotes notes;
  ASSERT_TRUE(ReadLibraryIndex(bad.path(), index, &notes));
  EXPECT_EQ(index.count, 1);
  ASSERT_EQ(notes.skipped.size(), 1u);
  EXPECT_EQ(notes.skipped[0], "line 4: vertex 9 outside 0..2; the graphs after it are not read");
}

TEST(NautyLibrary, OpensOnlyRegularFiles) {
  LibraryIndex index;
  EXPECT_FALSE(ReadLibraryIndex(testing::TempDir() + "quenlor-no-such-file.g6", index));
  // The temporary is gone after this statement, but the joined string is a copy of its own and
  // gives the FIFO a free name.
  const std::string fifo = TempFile().path() + ".s6";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A plain open of a FIFO for reading waits for a writer. There is none here, so a reader that
  // opened it that way would hang the test instead of failing it.
  EXPECT_FALSE(ReadLibraryIndex(fifo, index));
  const std::string edges = TempFile().path() + ".edges";
  ASSERT_EQ(::mkfifo(edges.c_str(), 0600), 0);
  EXPECT_FALSE(ReadLibraryIndex(edges, index));
  EXPECT_EQ(index.count, 0);
  std::filesystem::remove(fifo);
  std::filesystem::remove(edges);
}

}  // namespace
