// Reading a batch results file while it grows, whole or in slices of a few bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "plugins/BatchResultsFile.h"
#include "support/TempDir.h"

namespace {

// Number and cells of each row, for comparing.
std::vector<std::string> Flat(const std::vector<BatchResultRow>& rows) {
  std::vector<std::string> flat;
  for (const BatchResultRow& row : rows) flat.push_back(std::to_string(row.number) + "|" + row.cells);
  return flat;
}

// The file is written in random pieces (a line may end in the next piece) and read after each
// piece in slices of a few bytes until the reader says the file holds no more: the rows, the
// header and the bad lines are those of one reading of the finished file.
TEST(BatchResultsFile, ReadsInSlicesWhatOneWholeReadingGives) {
  TempDir dir;
  std::string text = "No.\tembeddings\tnote\r\n";
  for (int k = 1; k <= 300; ++k) {
    text += std::to_string(k) + "\t" + std::to_string(k * 37 % 101) + "\tx" + std::to_string(k) + "\n";
    if (k % 50 == 0) text += "not a line\n0\tzero\n" + std::to_string(k) + "\n";
  }
  text += "301\tbeyond the library\n7\tunfinished";  // the last line has no end yet
  const std::string path = dir.File("r.tsv");

  BatchResultsFile whole(dir.Write("whole.tsv", text));
  std::vector<BatchResultRow> expected;
  ASSERT_EQ(whole.ReadNew(expected, 300), 300u);
  EXPECT_FALSE(whole.More());
  EXPECT_EQ(whole.Header(), (std::vector<std::string>{"No.", "embeddings", "note"}));
  EXPECT_EQ(expected.back().cells, "91\tx300");
  EXPECT_EQ(whole.Malformed(), 6 * 3 + 1);

  std::mt19937 random(3);
  for (const int64_t slice : {1, 7, 64, 100000}) {
    std::ofstream(path, std::ios::binary | std::ios::trunc);
    BatchResultsFile reader(path);
    std::vector<BatchResultRow> rows;
    int64_t reads = 0;
    for (size_t written = 0; written < text.size();) {
      const size_t piece = std::min(text.size() - written, size_t{1} + random() % 200);
      std::ofstream(path, std::ios::binary | std::ios::app) << text.substr(written, piece);
      written += piece;
      do {
        ++reads;
        reader.ReadNew(rows, 300, slice);
      } while (reader.More());
    }
    EXPECT_EQ(Flat(rows), Flat(expected)) << slice;
    EXPECT_EQ(reader.Header(), whole.Header()) << slice;
    EXPECT_EQ(reader.Malformed(), whole.Malformed()) << slice;
    if (slice == 7) {
      EXPECT_GE(reads, static_cast<int64_t>(text.size() / 7)) << "slices are not bounded";
    }
  }
}

}  // namespace
