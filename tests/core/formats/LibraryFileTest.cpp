/*
 * Checks how a graph library is indexed, how single graphs are loaded or copied out by their
 * offset, and how input files for one or two graphs are written from it. The index gives each
 * graph's name, byte offset and size; loading and copying then go straight to that offset and read
 * the record again. Damaged files are meant to give whatever could be read, without messages. A
 * character-by-character reading of the rules serves as the expected index for large random files
 * and for headers cut by the end of a block. The index is also built in several pieces, which must
 * not change the result.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "formats/LibraryFile.h"
#include "formats/LibraryReader.h"
#include "support/MessageRecorder.h"
#include "support/TempFile.h"

namespace {

// The two-graph library with its byte positions as documented for the format.
const std::string kExample =
    "2\r\nP3 path on three vertices\r\n3\r\n2 0\r\n1 3 0\r\n2 0\r\n*1\r\nS4\r\n4\r\n2 3 4 0\r\n1 0\r\n1 "
    "0\r\n1 0\r\n";
// A copied graph has its name without the remark, a space behind each number of a list, and a bare
// star as its end.
const std::string kP3Text = "P3\r\n3\r\n2 0 \r\n1 3 0 \r\n2 0 \r\n*\r\n";
const std::string kS4Text = "S4\r\n4\r\n2 3 4 0 \r\n1 0 \r\n1 0 \r\n1 0 \r\n*\r\n";

LibraryIndex Index(const TempFile& file) {
  LibraryIndex index;
  EXPECT_TRUE(ReadLibraryIndex(file.path(), index));
  return index;
}

// Graphs are numbered from 1, while the entries start at 0. The index is built anew on each call.
TreeTag Load(const TempFile& file, int k) {
  const LibraryIndex index = Index(file);
  TreeTag g;
  LoadGraph(g, index.entries, index.count, k, file.path());
  return g;
}

// An entry in plain types that compare and copy on their own, used both for the index read and for
// the expected one.
struct OracleEntry {
  std::string name;
  int64_t offset;
  int32_t size;
  bool operator==(const OracleEntry&) const = default;
};

std::vector<OracleEntry> Entries(const LibraryIndex& index) {
  std::vector<OracleEntry> entries;
  for (const LibraryEntry& e : index.entries) entries.push_back({e.name, e.offset, e.size});
  return entries;
}

// The index and the count of the library read in so many pieces, each on a thread of its own,
// are the expected ones.
void ExpectInPieces(const TempFile& file, const std::vector<OracleEntry>& expected,
                    std::initializer_list<int> pieces) {
  for (int each : pieces) {
    SCOPED_TRACE(std::to_string(each) + " pieces");
    LibraryIndex index;
    // The last argument sets the number of pieces; the results are compared entry by entry, so
    // that a failure names the graph.
    ASSERT_TRUE(ReadLibraryIndex(file.path(), index, nullptr, each));
    EXPECT_EQ(index.count, static_cast<int32_t>(expected.size()));
    const std::vector<OracleEntry> got = Entries(index);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t k = 0; k < got.size(); ++k) ASSERT_EQ(got[k], expected[k]) << "graph " << k + 1;
    // No count can be -1, so a count that was not filled in shows.
    int32_t count = -1;
    LibraryNotes notes;
    ASSERT_TRUE(CountLibraryGraphs(file.path(), count, notes, each));
    EXPECT_EQ(count, static_cast<int32_t>(expected.size()));
  }
}

std::string Copy(const TempFile& file, int k) {
  const LibraryIndex index = Index(file);
  std::string text;
  // The index supplies the offset alone; the text comes from reading the file again. A graph
  // number outside the index makes at() throw.
  EXPECT_TRUE(CopyGraphText(file.path(), index.entries.at(k - 1).offset, text));
  return text;
}

TEST(LibraryFile, WorkedExampleIndex) {
  TempFile file(kExample);
  const LibraryIndex index = Index(file);
  EXPECT_EQ(index.fileName, file.path());
  EXPECT_EQ(index.count, 2);
  EXPECT_EQ(index.selected, 0);
  ASSERT_EQ(index.entries.size(), 2u);
  EXPECT_EQ(index.entries[0].name, "P3");
  // An offset points right behind the number before the record: the count for the first graph, the
  // separator's number for later ones. Here the count is byte 0, so the first offset is 1; the
  // second separator's digit is byte 51, so the second is 52.
  EXPECT_EQ(index.entries[0].offset, 1);
  EXPECT_EQ(index.entries[0].size, 3);
  EXPECT_EQ(index.entries[1].name, "S4");
  EXPECT_EQ(index.entries[1].offset, 52);
  EXPECT_EQ(index.entries[1].size, 4);
}

TEST(LibraryFile, WorkedExampleLoadsSecondGraph) {
  TempFile file(kExample);
  const TreeTag g = Load(file, 2);
  EXPECT_EQ(g.name, "S4");
  EXPECT_EQ(g.vertexCount, 4);
  // Running sums of the list lengths 3, 1, 1, 1, starting at 0. Vertex 1's list is entries 0 to 2,
  // and the three leaves have one entry each.
  EXPECT_EQ(g.offsets, (std::vector<int32_t>{0, 3, 4, 5, 6}));
  EXPECT_EQ(g.neighbours, (std::vector<int32_t>{2, 3, 4, 1, 1, 1}));
  ASSERT_EQ(g.vertices.size(), 4u);
  // Loading fills the lists and sizes the vertex table, but degrees, edge count, components, root
  // and levels stay at zero or empty.
  EXPECT_EQ(g.vertices[3].degree, 0);
  EXPECT_EQ(g.edgeCount, 0);
  EXPECT_EQ(g.componentCount, 0);
  EXPECT_EQ(g.root, 0);
  EXPECT_TRUE(g.levels.empty());
}

TEST(LibraryFile, WorkedExampleGraphTextAndNameLine) {
  TempFile file(kExample);
  EXPECT_EQ(Load(file, 1).name, "P3");
  EXPECT_EQ(Copy(file, 1), kP3Text);
  EXPECT_EQ(Copy(file, 2), kS4Text);
}

TEST(LibraryFile, DemoExampleIsTheWorkedExample) {
  TempFile demo;
  // copy_file refuses a target that exists, so a TempFile made without text must not have created
  // its file yet.
  std::filesystem::copy_file(QUENLOR_DATA_DIR "/examples.drg", demo.path());
  EXPECT_EQ(demo.Read(), kExample);
}

TEST(LibraryFile, LineFeedsAloneAndSeparatorOnItsOwnLineReadTheSame) {
  // The second text has the separator's number on the line after the star, which counts as blank
  // space before it.
  for (const std::string& text :
       {std::string("2\nP3 path\n3\n2 0\n1 3 0\n2 0\n*1\nS4\n4\n2 3 4 0\n1 0\n1 0\n1 0\n"),
        std::string("2\r\nP3\r\n3\r\n2 0\r\n1 3 0\r\n2 0\r\n*\r\n1\r\nS4\r\n4\r\n2 3 4 "
                    "0\r\n1 0\r\n1 0\r\n1 0\r\n")}) {
    SCOPED_TRACE(text);
    TempFile file(text);
    const LibraryIndex index = Index(file);
    ASSERT_EQ(index.count, 2);
    EXPECT_EQ(index.entries[1].name, "S4");
    EXPECT_EQ(index.entries[1].size, 4);
    EXPECT_EQ(Load(file, 2).neighbours, (std::vector<int32_t>{2, 3, 4, 1, 1, 1}));
    EXPECT_EQ(Copy(file, 1), kP3Text);
  }
}

TEST(LibraryFile, NeighbourAboveCountIsSkippedWhenLoadedAndCopiedAsItStands) {
  // With 4 vertices, the 7 names none. Loading drops it, so vertex 1 keeps one neighbour and the
  // offsets close up; the copy is made from the numbers in the file and keeps it.
  TempFile file("1\r\nG\r\n4\r\n2 7 0\r\n1 0\r\n0\r\n0\r\n");
  const TreeTag g = Load(file, 1);
  EXPECT_EQ(g.offsets, (std::vector<int32_t>{0, 1, 2, 2, 2}));
  EXPECT_EQ(g.neighbours, (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(Copy(file, 1), "G\r\n4\r\n2 7 0 \r\n1 0 \r\n0 \r\n0 \r\n*\r\n");
}

TEST(LibraryFile, NegativeNeighbourIsSkippedWhenLoadedAndCopiedAsItStands) {
  // A -0 reads as 0 and ends the list like one, and the copy writes it as a plain 0.
  TempFile file("1\r\nG\r\n2\r\n-1 2 0\r\n1 -0\r\n");
  const TreeTag g = Load(file, 1);
  EXPECT_EQ(g.offsets, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(g.neighbours, (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(Copy(file, 1), "G\r\n2\r\n-1 2 0 \r\n1 0 \r\n*\r\n");
}

TEST(LibraryFile, GraphWithoutVertices) {
  TempFile file("1\r\nE nothing here\r\n0\r\n");
  const TreeTag g = Load(file, 1);
  EXPECT_EQ(g.name, "E");
  EXPECT_EQ(g.vertexCount, 0);
  // Without vertices there is not even the leading 0 in the offsets, so code must look at the
  // vertex count before it reads them.
  EXPECT_TRUE(g.offsets.empty());
  EXPECT_TRUE(g.neighbours.empty());
  EXPECT_TRUE(g.vertices.empty());
  EXPECT_EQ(Copy(file, 1), "E\r\n0\r\n*\r\n");
}

TEST(LibraryFile, NameIsClippedTo39Characters) {
  // The name is 45 characters long. Index, loader and copy each clip it to 39, and the rest of the
  // word and the remark are skipped.
  const std::string name(45, 'n');
  TempFile file("1\r\n" + name + " remark\r\n1\r\n0\r\n");
  const std::string clipped(39, 'n');
  EXPECT_EQ(Index(file).entries.at(0).name, clipped);
  EXPECT_EQ(Load(file, 1).name, clipped);
  EXPECT_EQ(Copy(file, 1), clipped + "\r\n1\r\n0 \r\n*\r\n");
}

// The names and sizes run in parallel, one pair for each graph the index should hold.
struct IndexCase {
  const char* label;
  std::string text;
  std::vector<std::string> names;
  std::vector<int32_t> sizes;
};

// Lets a failing test print the label in place of the raw bytes of the case.
void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.label; }

class IndexOfDamagedFiles : public testing::TestWithParam<IndexCase> {};

// The index holds the graphs that were found, never more than the data holds.
TEST_P(IndexOfDamagedFiles, HoldsWhatWasFound) {
  const IndexCase& c = GetParam();
  MessageRecorder recorder;
  TempFile file(c.text);
  const LibraryIndex index = Index(file);
  std::vector<std::string> names;
  std::vector<int32_t> sizes;
  for (const LibraryEntry& e : index.entries) {
    names.push_back(e.name);
    sizes.push_back(e.size);
  }
  EXPECT_EQ(index.count, static_cast<int32_t>(index.entries.size()));
  EXPECT_EQ(names, c.names);
  EXPECT_EQ(sizes, c.sizes);
  // The index just read serves as the expected one here, so reading in one piece and in three must
  // agree with it.
  ExpectInPieces(file, Entries(index), {1, 3});
  EXPECT_TRUE(recorder.messages.empty());
}

// A size that is read but negative counts as 0 and the index goes on, so B is still found. A size
// that cannot be read also gives 0 but ends the index after that graph. The stated count is an
// upper limit: two billion in a tiny file gives the one graph that is there.
INSTANTIATE_TEST_SUITE_P(
    Files, IndexOfDamagedFiles,
    testing::Values(
        IndexCase{"Empty", "", {}, {}}, IndexCase{"CountZero", "0\r\n", {}, {}},
        IndexCase{"CountNegative", "-3\r\nA\r\n1\r\n0\r\n", {}, {}},
        IndexCase{"CountNotANumber", "two\r\nA\r\n1\r\n0\r\n", {}, {}},
        IndexCase{"FewerGraphsThanCounted", "3\r\nA\r\n1\r\n0\r\n*1\r\nB\r\n1\r\n0\r\n", {"A", "B"}, {1, 1}},
        IndexCase{"MoreGraphsThanCounted", "1\r\nA\r\n1\r\n0\r\n*2\r\nB\r\n1\r\n0\r\n", {"A"}, {1}},
        IndexCase{"HugeCountInTinyFile", "2000000000\r\nA\r\n1\r\n0\r\n", {"A"}, {1}},
        IndexCase{"SeparatorWithoutInteger", "2\r\nA\r\n1\r\n0\r\n*\r\nB\r\n1\r\n0\r\n", {"A"}, {1}},
        IndexCase{"EndsAfterSeparator", "2\r\nA\r\n1\r\n0\r\n*1", {"A"}, {1}},
        IndexCase{"EndsAfterName", "2\r\nA\r\n", {"A"}, {0}},
        IndexCase{"NegativeSize", "2\r\nA\r\n-4\r\n*1\r\nB\r\n1\r\n0\r\n", {"A", "B"}, {0, 1}},
        IndexCase{"SizeTooLarge", "1\r\nA\r\n99999999999\r\n", {"A"}, {0}},
        IndexCase{"SizeNotANumber", "2\r\nA\r\nx\r\n*1\r\nB\r\n1\r\n0\r\n", {"A"}, {0}},
        IndexCase{
            "SeparatorIntegerIsAnyValue", "2\r\nA\r\n1\r\n0\r\n*-77 B\r\n1\r\n0\r\n", {"A", "B"}, {1, 1}},
        IndexCase{
            "SeparatorIntegersOfAnySize",
            "3\r\nA\r\n1\r\n0\r\n*99999999999999999999999\r\nB\r\n1\r\n0\r\n*-4294967296 C\r\n2\r\n0\r\n0",
            {"A", "B", "C"},
            {1, 1, 2}}),
    [](const testing::TestParamInfo<IndexCase>& info) { return std::string(info.param.label); });

// The index as the reading rules give it, character by character over the whole text: a failed
// read stays failed; a record is a separator '*' and an integer of any size (none before the
// first), a name word, the rest of its line and a vertex count.
std::vector<OracleEntry> OracleIndex(const std::string& text) {
  // The position and the failure flag are shared by the small readers below, much like the state
  // of an input stream.
  std::size_t i = 0;
  bool failed = false;
  auto space = [&](std::size_t at) {
    return at < text.size() && std::string(" \t\n\v\f\r").find(text[at]) != std::string::npos;
  };
  auto digit = [&](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
  auto skipSpace = [&] {
    while (space(i)) ++i;
    // Reaching the end of the text while looking for a token is a failure too.
    if (i == text.size()) failed = true;
    return !failed;
  };
  auto readInt = [&](int32_t& value) {
    if (failed || !skipSpace()) return false;
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+') ++i;
    // The assignment sets the flag and its negation returns false, so one expression does both.
    if (!digit(i)) return !(failed = true);
    int64_t magnitude = 0;
    for (; digit(i); ++i) {
      magnitude = magnitude * 10 + (text[i] - '0');
      // Tested after each digit, so the sum cannot overflow however long the number is. A
      // magnitude of 2147483648 passes here, because with a minus sign it is the smallest 32-bit
      // value; without one it fails at the test below.
      if (magnitude > int64_t{1} << 31) return !(failed = true);
    }
    if (negative) magnitude = -magnitude;
    if (magnitude > INT32_MAX) return !(failed = true);
    value = static_cast<int32_t>(magnitude);
    return true;
  };
  auto skipPast = [&](char c) {
    // After a failure nothing is searched any more, which keeps the failed state.
    const std::size_t found = failed ? std::string::npos : text.find(c, i);
    if (found == std::string::npos) return !(failed = true);
    i = found + 1;
    return true;
  };
  std::vector<OracleEntry> entries;
  int32_t stated = 0;
  // A count that is missing, unreadable or negative means no graphs.
  if (!readInt(stated) || stated < 0) stated = 0;
  while (static_cast<int32_t>(entries.size()) < stated) {
    if (!entries.empty()) {
      // The separator's number is stepped over digit by digit and not read as a value, since it
      // may be larger than any integer type.
      if (!skipPast('*') || !skipSpace()) break;
      if (text[i] == '-' || text[i] == '+') ++i;
      if (!digit(i)) break;
      while (digit(i)) ++i;
    }
    // The offset is taken before the blanks are skipped, so it lies right behind the separator's
    // number or the count.
    OracleEntry entry{"", static_cast<int64_t>(i), 0};
    if (failed || !skipSpace()) break;
    const std::size_t start = i;
    while (i < text.size() && !space(i)) ++i;
    // The position has moved past the whole word, even where the name kept is shorter.
    entry.name = text.substr(start, std::min<std::size_t>(i - start, kMaxNameLength));
    // The result can be ignored: if no line feed follows, the failed state makes the size below
    // unreadable.
    skipPast('\n');
    int32_t size = 0;
    // The entry is kept with size 0 when its size cannot be read; the failure then ends the loop
    // at the next separator. For 12x the digits are read as 12 and the x is left for the search
    // for the next star.
    entry.size = readInt(size) && size > 0 ? size : 0;
    entries.push_back(entry);
  }
  return entries;
}

// Random libraries of several read blocks whose records mix what a header may hold: spaces and
// line ends around every token, signs, numbers beyond 32 bits, stars inside names, long names,
// sizes that are no number. Tokens fall on every side of the blocks' ends.
TEST(LibraryFile, IndexAgreesWithTheReadingRulesAcrossBlocks) {
  std::mt19937 random(2024);
  auto pick = [&](const std::vector<std::string>& choices) {
    return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
  };
  // The gap may be empty, so names and numbers also stand directly against what comes before them.
  const std::vector<std::string> gaps = {"", " ", "\r\n", "\n", "\t \r\n  ", "\n\n\n"};
  const std::vector<std::string> integers = {"7", "-3", "+12", "99999999999999999999", "0", "007"};
  const std::vector<std::string> names = {"T1", "a*b", "*", std::string(50, 'n'), "\xe9t\xe9", "x\"y"};
  const std::vector<std::string> lines = {"", " random tree", " * and more *", "\t"};
  const std::vector<std::string> sizes = {"3",           "-4", "+2",          "2147483647",
                                          "-2147483648", "0",  "00000000012", "12x"};
  // Sizes that cannot be read end the index: rare, so that it goes on past most records.
  const std::vector<std::string> endings = {"2147483648", "-2147483649", "x", "-"};
  for (int round = 0; round < 12; ++round) {
    // The stated count is drawn without regard to how many records follow, so either may limit the
    // index.
    std::string text = std::to_string(std::uniform_int_distribution<int>(1000, 40000)(random)) + "\r\n";
    while (text.size() < 3 * LibraryReader::kBlockSize) {
      text += pick(gaps) + pick(names) + pick(lines) + "\r\n" + pick(gaps);
      const int draw = std::uniform_int_distribution<int>(0, 20000)(random);
      // One draw in 20001 gives a size that ends the index, about one in ten an unusual but mostly
      // readable one, and the rest a plain 3.
      text += draw == 0 ? pick(endings) : draw < 2000 ? pick(sizes) : std::string("3");
      text += "\r\n2 0\r\n1 3 0\r\n" + std::string(std::uniform_int_distribution<int>(0, 300)(random), ' ');
      text += "\r\n*" + pick(gaps) + pick(integers);
    }
    // In every third round up to 40 bytes are cut off the end, which may fall inside the last
    // record's tokens.
    if (round % 3 == 0) text.resize(text.size() - std::uniform_int_distribution<std::size_t>(0, 40)(random));
    SCOPED_TRACE(round);
    TempFile file(text);
    const std::vector<OracleEntry> expected = OracleIndex(text);
    // Keeps the comparison from passing on an index that ended almost at once.
    EXPECT_GT(expected.size(), 100u);
    EXPECT_EQ(Entries(Index(file)), expected);
    // In pieces, a separator near every piece's start or not.
    ExpectInPieces(file, expected, {1, 2, 3, 5, 8, 13});
  }
}

// Every record header cut by the end of a read block at each of its characters; the file is two
// blocks long, so that counting it in two pieces cuts it there too.
TEST(LibraryFile, IndexAgreesWithTheReadingRulesWhereABlockEnds) {
  const std::vector<std::string> headers = {
      "*12345\r\nLongerName\r\n1234\r\n",        "* -99999999999999999999 \t\r\n n*me rest * \r\n+0012\r\n",
      "*7\r\nx\r\n\r\n  -2147483648\r\n",        "*1 A\r\n2147483648\r\n",
      "*0\r\n" + std::string(45, 'w') + "\r\n7", "*3 B -\r\n00000000000000000009 "};
  for (const std::string& header : headers) {
    for (std::size_t cut = 0; cut <= header.size() + 1; ++cut) {
      const std::string first = "3\r\nA\r\n1\r\n0";
      // Places the header so that the block ends header.size() + 1 - cut bytes behind the header's
      // start. With cut at 0 the header ends one byte before the block does; at the largest cut it
      // starts exactly with the next block.
      const std::size_t start = LibraryReader::kBlockSize + cut - header.size() - 1;
      // Blanks fill the room between the first graph and the header. A last graph Z follows, to
      // show whether the reading is still in step after the cut.
      std::string text =
          first + std::string(start - first.size(), ' ') + header + " 0\r\n*9\r\nZ\r\n1\r\n0\r\n";
      // Padded to exactly two blocks.
      text.resize(2 * LibraryReader::kBlockSize, ' ');
      SCOPED_TRACE(testing::PrintToString(header) + " cut at " + std::to_string(cut));
      TempFile file(text);
      const std::vector<OracleEntry> expected = OracleIndex(text);
      EXPECT_EQ(Entries(Index(file)), expected);
      ExpectInPieces(file, expected, {2});
    }
  }
}

// Enough graphs that the index's tables take several MiB each; a copy of the index holds the same.
TEST(LibraryFile, IndexOfManyGraphsKeepsEveryEntry) {
  constexpr int kGraphs = 300'000;
  std::string text = std::to_string(kGraphs) + "\n";
  for (int k = 1; k <= kGraphs; ++k) {
    // The first record follows the count without a separator. Sizes run from 0 to 4 while a single
    // list follows each, which does not matter to the index as it does not check the lists.
    text += (k > 1 ? "*" + std::to_string(k) + "\n" : std::string()) + "G" + std::to_string(k % 977) + "\n" +
            std::to_string(k % 5) + "\n0\n";
  }
  TempFile file(text);
  const LibraryIndex index = Index(file);
  const std::vector<OracleEntry> expected = OracleIndex(text);
  ASSERT_EQ(expected.size(), static_cast<std::size_t>(kGraphs));
  // The copy is compared while the original is still alive, and both must hold the expected
  // entries.
  const LibraryIndex copy = index;
  for (const LibraryIndex* each : {&index, &copy}) {
    ASSERT_EQ(each->count, kGraphs);
    ASSERT_EQ(each->entries.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
      const LibraryEntry e = each->entries[k];
      // ASSERT stops at the first wrong entry, where EXPECT could print hundreds of thousands.
      ASSERT_EQ((OracleEntry{e.name, e.offset, e.size}), expected[k]) << "graph " << k + 1;
    }
  }
  ExpectInPieces(file, expected, {4});
}

TEST(LibraryFile, MissingFileGivesNoGraphs) {
  LibraryIndex index;
  // Set beforehand to show that a failed reading resets the count.
  index.count = 5;
  EXPECT_FALSE(ReadLibraryIndex(testing::TempDir() + "quenlor-no-such-file.drg", index));
  EXPECT_EQ(index.count, 0);
  EXPECT_TRUE(index.entries.empty());
  EXPECT_FALSE(ReadLibraryIndex(testing::TempDir(), index));  // a folder
}

TEST(LibraryFile, ListsCutOffLoadTheCompleteOnes) {
  // The third list has no closing 0 and is dropped whole, so the graph has 2 vertices instead of
  // the 5 stated.
  TempFile file("1\r\nT\r\n5\r\n2 0\r\n1 3 0\r\n2 4");
  const TreeTag g = Load(file, 1);
  EXPECT_EQ(g.vertexCount, 2);
  EXPECT_EQ(g.vertices.size(), 2u);
  EXPECT_EQ(g.offsets, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(g.neighbours, (std::vector<int32_t>{2, 1}));  // 3 is no vertex of what was read
  // The copy keeps the 3, though it writes 2 as the vertex count.
  EXPECT_EQ(Copy(file, 1), "T\r\n2\r\n2 0 \r\n1 3 0 \r\n*\r\n");
}

TEST(LibraryFile, HugeVertexCountLoadsWhatIsThere) {
  MessageRecorder recorder;
  // Two lists are there: an empty one and one in which vertex 2 lists itself. The vertex count
  // follows the lists found, not the two billion stated.
  TempFile file("1\r\nH\r\n2000000000\r\n0 2 0\r\n");
  const TreeTag g = Load(file, 1);
  EXPECT_EQ(g.vertexCount, 2);
  EXPECT_EQ(g.offsets, (std::vector<int32_t>{0, 0, 1}));
  EXPECT_EQ(g.neighbours, (std::vector<int32_t>{2}));
  EXPECT_EQ(Copy(file, 1), "H\r\n2\r\n0 \r\n2 0 \r\n*\r\n");
  EXPECT_TRUE(recorder.messages.empty());
}

TEST(LibraryFile, UnreadableVertexCountLoadsNoVertices) {
  // The list behind the count is not taken for a vertex, and the name is kept.
  for (const char* count : {"-4", "x", "99999999999"}) {
    SCOPED_TRACE(count);
    TempFile file(std::string("1\r\nA\r\n") + count + "\r\n1 0\r\n");
    const TreeTag g = Load(file, 1);
    EXPECT_EQ(g.name, "A");
    EXPECT_EQ(g.vertexCount, 0);
    EXPECT_TRUE(g.vertices.empty());
    EXPECT_EQ(Copy(file, 1), "A\r\n0\r\n*\r\n");
  }
}

TEST(LibraryFile, GraphThatCannotBeReadAtItsOffsetIsEmpty) {
  TempFile file(kExample);
  // One offset before the file, one far beyond it and one exactly at its end.
  for (const int64_t offset : {int64_t{-1}, int64_t{10'000}, static_cast<int64_t>(kExample.size())}) {
    SCOPED_TRACE(offset);
    const LibraryEntries entries{{"P3", offset, 3}};
    TreeTag g;
    // A failed load empties the graph, old name included, whereas a failed copy leaves the
    // caller's text as it was.
    g.name = "old";
    LoadGraph(g, entries, 1, 1, file.path());
    EXPECT_EQ(g.vertexCount, 0);
    EXPECT_EQ(g.name, "");
    std::string text = "kept";
    EXPECT_FALSE(CopyGraphText(file.path(), offset, text));
    EXPECT_EQ(text, "kept");
  }
  TreeTag g;
  LoadGraph(g, {{"P3", 1, 3}}, 1, 2, file.path());  // k beyond the entries
  EXPECT_EQ(g.vertexCount, 0);
  LoadGraph(g, {{"P3", 1, 3}}, 1, 1, file.path() + ".gone");
  EXPECT_EQ(g.vertexCount, 0);
}

TEST(LibraryFile, GraphNamedByFileAndOffsetAlone) {
  TempFile file(kExample);
  // 52 is the offset of S4 in the example. The entry made from it has no name and size 0, so both
  // name and vertex count must come from the file.
  const RunningProcDataTag ref{file.path(), 52};
  TreeTag g;
  LoadGraph(g, {LibraryEntry{"", ref.offset, 0}}, 1, 1, ref.fileName);
  EXPECT_EQ(g.name, "S4");
  EXPECT_EQ(g.vertexCount, 4);
}

TEST(LibraryFile, InputFilesAreReplacedOnEachWrite) {
  TempFile library(kExample);
  TempFile input("old content that must go\r\n");
  ASSERT_EQ(WriteSingleInput(library.path(), 52, input.path()), InputWrite::Written);
  EXPECT_EQ(input.Read(), kS4Text);
  ASSERT_EQ(WritePairInput(library.path(), 1, library.path(), 52, input.path()), InputWrite::Written);
  // The two texts stand one after the other, each closed by its own star.
  EXPECT_EQ(input.Read(), kP3Text + kS4Text);
  // The shorter text replaces the longer one, so anything left of the old content would show.
  ASSERT_EQ(WriteSingleInput(library.path(), 1, input.path()), InputWrite::Written);
  EXPECT_EQ(input.Read(), kP3Text);
}

TEST(LibraryFile, InputFileFailuresAreReported) {
  TempFile library(kExample);
  TempFile input("old\r\n");
  // Either graph unreadable: never one graph where two belong, and nothing stale either.
  EXPECT_EQ(WritePairInput(library.path(), 1, library.path() + ".gone", 52, input.path()),
            InputWrite::GraphUnreadable);
  EXPECT_EQ(input.Read(), "");
  // The input file is filled again before each case, as the one before has emptied it.
  input.Write("old\r\n");
  EXPECT_EQ(WritePairInput(library.path() + ".gone", 1, library.path(), 52, input.path()),
            InputWrite::GraphUnreadable);
  EXPECT_EQ(input.Read(), "");
  input.Write("old\r\n");
  EXPECT_EQ(WriteSingleInput(library.path(), 9999, input.path()), InputWrite::GraphUnreadable);
  EXPECT_EQ(input.Read(), "");
  // The graph can be read here; it is the target that cannot be created, because its folder is
  // missing.
  EXPECT_EQ(WriteSingleInput(library.path(), 1, testing::TempDir() + "no-such-folder/in.drg"),
            InputWrite::NotWritten);
}

// Enough graphs to fill several read blocks, so that records straddle block ends.
TEST(LibraryFile, LargeLibraryAcrossReadBlocks) {
  std::string text = "5000";
  std::vector<int64_t> offsets;
  // The 700 blanks bring a record to more than 700 bytes, so 5000 of them make over 3 MiB.
  const std::string lists = "2 0\r\n1 3 0\r\n2 0\r\n" + std::string(700, ' ') + "\r\n";
  for (int k = 1; k <= 5000; ++k) {
    if (k > 1) text += "*" + std::to_string(k);
    // Noted before the record's own line end, since the offset lies right behind the count or the
    // separator's number.
    offsets.push_back(static_cast<int64_t>(text.size()));
    text += "\r\ng" + std::to_string(k) + "\r\n3\r\n" + lists;
  }
  ASSERT_GT(text.size(), 3u << 20);
  TempFile file(text);
  const LibraryIndex index = Index(file);
  ASSERT_EQ(index.count, 5000);
  for (int k = 1; k <= 5000; ++k) {
    ASSERT_EQ(index.entries[k - 1].offset, offsets[k - 1]) << k;
    ASSERT_EQ(index.entries[k - 1].name, "g" + std::to_string(k));
    ASSERT_EQ(index.entries[k - 1].size, 3);
  }
  // Loads the first and last graphs and some between them, starting from offsets deep in the file.
  for (int k : {1, 1400, 1401, 2800, 5000}) {
    TreeTag g;
    LoadGraph(g, index.entries, index.count, k, file.path());
    EXPECT_EQ(g.neighbours, (std::vector<int32_t>{2, 1, 3, 2})) << k;
  }
}

}  // namespace
