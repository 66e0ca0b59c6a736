// File names through QString and back, byte for byte.
#include <gtest/gtest.h>

#include "FileNames.h"

namespace {

TEST(FileNamesTest, EveryByteSequenceComesBack) {
  const std::string cases[] = {
      "",
      "data/trees.drg",
      "data/caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\xB3.drg",  // two-, three- and four-byte characters
      "data/caf\xE9.drg",                                    // Latin-1: not UTF-8
      "\x80\xFF\xC0\xAF",                                    // stray continuation, overlong form
      "\xED\xA0\x80",                                        // an encoded surrogate
      "\xF4\x90\x80\x80",                                    // beyond U+10FFFF
      "\xE2\x82",                                            // cut short
  };
  for (const std::string& path : cases) EXPECT_EQ(ToPath(FromPath(path)), path) << path;
}

TEST(FileNamesTest, Utf8NamesReadAsTheirCharacters) {
  EXPECT_EQ(FromPath("caf\xC3\xA9\xF0\x9F\x8C\xB3"), QString::fromUtf8("caf\xC3\xA9\xF0\x9F\x8C\xB3"));
  EXPECT_EQ(ToPath(QString::fromUtf8("caf\xC3\xA9")), "caf\xC3\xA9");
  // Each byte that is not UTF-8 stands as one character of its own.
  EXPECT_EQ(FromPath("a\xE9z").size(), 3);
}

}  // namespace
