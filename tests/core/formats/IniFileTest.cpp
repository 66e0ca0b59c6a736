/*
 * Checks that INI text becomes sections in file order, each with its key and value pairs, and that
 * lookups by key find the right value. ParseIni works on text in memory; ReadIniFile takes a path
 * and gives no sections when the path is missing or a folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "formats/IniFile.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(IniFile, SectionsInFileOrderWithTrimmedKeysAndValues) {
  auto s = ParseIni(
      "; comment\r\nstray=1\r\n[Zeta]\r\n  Path =  z.sh  /q \r\nnoequals\r\n[ Alpha ]\r\nInType=Single\r\n");
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].name, "Zeta");
  EXPECT_EQ(s[0].values, (Pairs{{"Path", "z.sh  /q"}}));
  EXPECT_EQ(s[1].name, "Alpha");
  EXPECT_EQ(s[1].values, (Pairs{{"InType", "Single"}}));
}

TEST(IniFile, LineEndsOfEveryKindAndNoFinalNewline) {
  // The explicit length keeps the zero bytes inside the last text, where each ends a line like a
  // line feed.
  for (std::string text : {std::string("[A]\nk=1\n[B]\nk=2"), std::string("[A]\rk=1\r[B]\rk=2"),
                           std::string("[A]\r\nk=1\r\n[B]\r\nk=2"), std::string("[A]\0k=1\0[B]\0k=2", 16)}) {
    auto s = ParseIni(text);
    ASSERT_EQ(s.size(), 2u) << text;
    EXPECT_EQ(IniValue(s[0], "k"), "1");
    EXPECT_EQ(IniValue(s[1], "k"), "2");
  }
}

TEST(IniFile, KeysIgnoreCaseAndTheFirstOneWins) {
  auto s = ParseIni("[A]\nintype=Single\nINTYPE=Pair\nx = a = b\n");
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(IniValue(s[0], "InType"), "Single");
  // The value starts behind the first equals sign and keeps any later one; a missing key gives an
  // empty value.
  EXPECT_EQ(IniValue(s[0], "X"), "a = b");
  EXPECT_EQ(IniValue(s[0], "Path"), "");
}

TEST(IniFile, MalformedHeadersAndEmptyNames) {
  // The byte order mark is skipped, and text behind a closing bracket does not spoil the header.
  auto s = ParseIni("\xEF\xBB\xBF[First]\n[unclosed\nk=1\n[]\nk=2\n[Tail]x\nk=3\n");
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].name, "First");
  EXPECT_EQ(IniValue(s[0], "k"), "1");  // the unclosed header is an ignored line
  EXPECT_EQ(s[1].name, "Tail");
  EXPECT_EQ(s[1].values, (Pairs{{"k", "3"}}));  // keys of the nameless section are dropped
}

TEST(IniFile, HugeLineAndMissingFile) {
  std::string text = "[A]\nPath=" + std::string(3'000'000, 'x') + "\n[B]\n";
  auto s = ParseIni(text);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(IniValue(s[0], "path").size(), 3'000'000u);
  EXPECT_TRUE(ReadIniFile("/nonexistent/dir/x.ini").empty());
  EXPECT_TRUE(ReadIniFile("/").empty());
}

}  // namespace
