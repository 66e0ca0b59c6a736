/*
 * Checks how plug-in lists are read from INI files and how menu captions get their access keys.
 * Reading gives one entry for each section in file order, with default types where a word is
 * missing or not known, and an empty list for a file that does not exist.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "plugins/PluginRegistry.h"
#include "support/TempDir.h"

namespace {

struct Case {
  const char* section;
  InType inType;
  OutType outType;
};

// Key names match in any case, but the values must match exactly: intype=Single counts, while
// InType=single falls back to Pair, as Both does. OutType falls back to Substitutions in the same
// way, and the unknown key Colour changes nothing.
TEST(PluginRegistry, ReadsEverySectionInOrderWithExactWords) {
  TempDir dir;
  std::ofstream(dir.path / "Search.ini")
      << "[Embeddings]\r\nPath=embed\r\nInType=Pair\r\nOutType=Substitutions\r\n"
         "[Tree facts]\r\npath = facts /q\r\nintype=Single\r\nOUTTYPE=Text\r\n"
         "[lower]\r\nInType=single\r\nOutType=text\r\n"
         "[bare]\r\n"
         "[other]\r\nInType=Both\r\nOutType=Pictures\r\nColour=red\r\n";
  auto list = ReadPluginList((dir.path / "Search.ini").string());
  const Case expected[] = {{"Embeddings", InType::Pair, OutType::Substitutions},
                           {"Tree facts", InType::Single, OutType::Text},
                           {"lower", InType::Pair, OutType::Substitutions},
                           {"bare", InType::Pair, OutType::Substitutions},
                           {"other", InType::Pair, OutType::Substitutions}};
  ASSERT_EQ(list.size(), std::size(expected));
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].caption, expected[i].section);
    EXPECT_EQ(list[i].inType, expected[i].inType) << expected[i].section;
    EXPECT_EQ(list[i].outType, expected[i].outType) << expected[i].section;
  }
  EXPECT_EQ(list[0].path, "embed");
  EXPECT_EQ(list[1].path, "facts /q");
  EXPECT_EQ(list[3].path, "");
}

TEST(PluginRegistry, MissingFileGivesNoPlugins) {
  TempDir dir;
  EXPECT_TRUE(ReadPluginList((dir.path / "Gener.ini").string()).empty());
}

}  // namespace

namespace {

// A caption gets the first character no other caption uses, compared without case: Embeddings
// takes E, so Edges moves on to d, and eee finds none and stays as it is. A caption with its own
// key is kept, and && is a literal ampersand, not a key.
TEST(PluginRegistry, AccessKeysAreAssignedWhereACaptionHasNone) {
  EXPECT_EQ(WithAccessKeys({"Embeddings", "E&xtra", "Edges", "eee", "Tom && Jerry", "12 trees", "&&", ""}),
            (std::vector<std::string>{"&Embeddings", "E&xtra", "E&dges", "eee", "&Tom && Jerry", "&12 trees",
                                      "&&", ""}));
}

}  // namespace
