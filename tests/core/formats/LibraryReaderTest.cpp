/*
 * Runs LibraryReader over small temporary files and checks what each read returns, where the
 * position ends up and when the reader counts as failed. ReadInt has a parameterised suite, one
 * case per text; the other tests cover words, skipping and seeking. They share the rule that a
 * failure lasts until a successful Seek clears it. Several texts are sized from kBlockSize so that
 * the data in question lies across or beyond a block end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "formats/LibraryReader.h"
#include "support/TempFile.h"

namespace {

struct IntCase {
  // The whole file content; reads then lists the expected result of successive ReadInt calls on
  // it, in order.
  std::string text;
  std::vector<std::optional<int32_t>> reads;  // nullopt: the read fails
};

void PrintTo(const IntCase& c, std::ostream* os) { *os << testing::PrintToString(c.text); }

class ReadInt : public testing::TestWithParam<IntCase> {};

TEST_P(ReadInt, ReadsAsATextStreamDoesAndStaysFailed) {
  TempFile file(GetParam().text);
  LibraryReader in;
  ASSERT_TRUE(in.Open(file.path()));
  for (const std::optional<int32_t>& expected : GetParam().reads) {
    // No case expects -99, so a read that reports success without storing a number is caught.
    int32_t value = -99;
    const bool read = in.ReadInt(value);
    EXPECT_EQ(read, expected.has_value());
    if (expected) {
      EXPECT_EQ(value, *expected);
    }
  }
}

// After 2147483648 overflows, the 5 behind it must not be read either: the failure sticks. In
// "12abc 5" the first read stops at the a and gives 12, and the next one fails on the letters.
INSTANTIATE_TEST_SUITE_P(Numbers, ReadInt,
                         testing::Values(IntCase{" \t\r\n12\r\n-3 +7 -0", {12, -3, 7, 0, std::nullopt}},
                                         IntCase{"2147483647 -2147483648", {2147483647, -2147483648}},
                                         IntCase{"2147483648 5", {std::nullopt, std::nullopt}},
                                         IntCase{"-2147483649", {std::nullopt}},
                                         IntCase{"00000000000000000000042", {42}},
                                         IntCase{"12abc 5", {12, std::nullopt, std::nullopt}},
                                         IntCase{"- 5", {std::nullopt, std::nullopt}},
                                         IntCase{"", {std::nullopt}}));

TEST(LibraryReader, WordsArePositionsAreBytes) {
  TempFile file("  first\tsecond-is-long\r\nthird");
  LibraryReader in;
  ASSERT_TRUE(in.Open(file.path()));
  std::string word;
  ASSERT_TRUE(in.ReadWord(word, 39));
  EXPECT_EQ(word, "first");
  EXPECT_EQ(in.Position(), 7);
  // The limit of 6 cuts what is stored, not what is consumed: the 14-byte word starts at 8, so the
  // position moves to 22.
  ASSERT_TRUE(in.ReadWord(word, 6));
  EXPECT_EQ(word, "second");
  EXPECT_EQ(in.Position(), 22);
  // The carriage return at 22 and the newline at 23 go together, which leaves 24, the start of
  // "third".
  in.SkipLine();
  EXPECT_EQ(in.Position(), 24);
  ASSERT_TRUE(in.ReadWord(word, 39));
  EXPECT_EQ(word, "third");
  EXPECT_FALSE(in.ReadWord(word, 39));
  EXPECT_TRUE(in.Failed());
  ASSERT_TRUE(in.Seek(2));  // seeking clears the failure
  ASSERT_TRUE(in.ReadWord(word, 39));
  EXPECT_EQ(word, "first");
  // The file has 29 bytes, so this seeks to 30. A refused seek leaves the reader failed, as the
  // next read shows.
  EXPECT_FALSE(in.Seek(file.Read().size() + 1));
  EXPECT_FALSE(in.ReadWord(word, 39));
}

TEST(LibraryReader, SkipPastFindsTheCharacterAcrossBlocks) {
  const std::size_t star = LibraryReader::kBlockSize + 10;
  TempFile file(std::string(star, 'x') + "*7");
  LibraryReader in;
  ASSERT_TRUE(in.Open(file.path()));
  ASSERT_TRUE(in.SkipPast('*'));
  EXPECT_EQ(in.Position(), static_cast<int64_t>(star) + 1);
  int32_t value = 0;
  ASSERT_TRUE(in.ReadInt(value));
  EXPECT_EQ(value, 7);
  EXPECT_FALSE(in.SkipPast('*'));
}

TEST(LibraryReader, NumberSplitByABlockEndReadsWhole) {
  // With blanks up to three bytes before the block size, 123 ends the first block and 456 opens
  // the next.
  TempFile file(std::string(LibraryReader::kBlockSize - 3, ' ') + "123456 ");
  LibraryReader in;
  ASSERT_TRUE(in.Open(file.path()));
  int32_t value = 0;
  ASSERT_TRUE(in.ReadInt(value));
  EXPECT_EQ(value, 123456);
}

// Seeks inside the block in memory (back, forward, after a failure) and beyond it all land
// on the same bytes as a fresh reader would.
TEST(LibraryReader, SeeksInsideAndOutsideTheBlockReadTheSame) {
  std::string text;
  for (int i = 0; i < 300000; ++i) text += std::to_string(i) + " ";
  TempFile file(text);
  LibraryReader in;
  ASSERT_TRUE(in.Open(file.path()));
  int32_t value = 0;
  for (int number : {5, 2, 99999, 7, 250000, 0, 250001, 299999, 3}) {
    const int64_t position = static_cast<int64_t>(text.find(" " + std::to_string(number) + " ")) + 1;
    // 0 opens the text with no blank before it, so the search cannot find it and its offset is
    // given directly.
    ASSERT_TRUE(in.Seek(number == 0 ? 0 : position));
    ASSERT_TRUE(in.ReadInt(value));
    EXPECT_EQ(value, number);
    if (number == 299999) {
      EXPECT_FALSE(in.ReadInt(value));  // the end of data, then a seek back
    }
  }
}

}  // namespace
