/*
 * Feeds ReadPositions with text from memory and checks the coordinates it stores or the message it
 * gives. The tests go through one helper that turns the outcome into a string, and they cover
 * accepted forms, rejected lines and the length limit of a line.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "formats/PositionsFile.h"

namespace {

// Gives "" for success and the error text otherwise, so one comparison checks both the outcome and
// the message.
std::string Read(const std::string& text, size_t n, std::vector<double>& x, std::vector<double>& y) {
  std::istringstream in(text);
  std::string error;
  return ReadPositions(in, n, x, y, error) ? "" : error;
}

TEST(PositionsFile, ReadsOneLinePerVertex) {
  std::vector<double> x, y;
  // Blank lines are passed over and do not count towards the three positions.
  EXPECT_EQ(Read("1 2\r\n\n  -3.5\t0.1  \r\n1e3 0\n", 3, x, y), "");
  EXPECT_EQ(x, (std::vector<double>{1, -3.5, 1000}));
  EXPECT_EQ(y, (std::vector<double>{2, 0.1, 0}));
  EXPECT_EQ(Read("0.30000000000000004 5", 1, x, y), "");
  // This double is next to 0.3, so the comparison fails if the last bit is lost.
  EXPECT_EQ(x[0], 0.30000000000000004);
  EXPECT_EQ(Read("", 0, x, y), "");
}

TEST(PositionsFile, RejectsWhatIsNotAPosition) {
  const std::pair<const char*, const char*> cases[] = {
      {"1 2\n", "found 1 positions for the graph's 2 vertices"},
      {"1 2\n3 4\n5 6\n", "line 3: more positions than the graph's 2 vertices"},
      {"1\n3 4\n", "line 1: expected two numbers"},
      {"1 2 3\n3 4\n", "line 1: expected two numbers"},
      {"1 2\n3x 4\n", "line 2: expected two numbers"},
      {"1 2\n+3 4\n", "line 2: expected two numbers"},
      {"nan 2\n3 4\n", "line 1: coordinates must be finite and at most 1e9 in size"},
      {"1 inf\n3 4\n", "line 1: coordinates must be finite and at most 1e9 in size"},
      {"1 2\n3 -1e10\n", "line 2: coordinates must be finite and at most 1e9 in size"},
      {"1 2\n3 1e400\n", "line 2: expected two numbers"},
  };
  // The graph has 2 vertices in each case. 1e400 fits no double and fails as a number, while -1e10
  // parses and fails the size check.
  for (const auto& [text, message] : cases) {
    std::vector<double> x, y;
    EXPECT_EQ(Read(text, 2, x, y), message) << text;
  }
}

// A line is never held beyond its bound, however long the file makes it; blanks up to the
// bound are still a line.
TEST(PositionsFile, ALineHasABound) {
  std::vector<double> x, y;
  // The three characters "1 2" plus these blanks make a line of exactly the bound; one more blank
  // is too long.
  const std::string blanks(kMaxPositionLine - 3, ' ');
  EXPECT_EQ(Read("1 2" + blanks + "\n3 4" + blanks, 2, x, y), "");
  EXPECT_EQ(Read("1 2\n3 4" + blanks + " \n", 2, x, y), "line 2: longer than 4096 bytes");
  EXPECT_EQ(Read("1 2\n" + std::string(size_t{1} << 24, '7'), 2, x, y), "line 2: longer than 4096 bytes");
  // The explicit length 14 keeps the text behind the zero byte, where a plain C string would end.
  // That byte does not end the line for the reader.
  EXPECT_EQ(Read(std::string("1 2\n3 4\0 junk\n", 14), 2, x, y), "line 2: expected two numbers");
}

}  // namespace
