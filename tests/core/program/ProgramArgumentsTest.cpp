/*
 * Checks how command-line words are sorted into files to open, options and notes on what is left
 * out. Files keep their order and get full paths, and an unusable word does not stop the ones
 * after it from being read.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "program/ProgramArguments.h"

namespace {

// The extension decides the kind without regard to case, while the path keeps its spelling.
// Relative names are resolved against the current folder and sub/.. is folded away, none of which
// needs the files to exist.
TEST(ProgramArguments, FilesOpenInOrderByExtensionWithFullPaths) {
  const ProgramArguments parsed =
      ParseProgramArguments({"a.drg", "/tmp/r.REP", "sub/../b.DRG", "t.g6", "t.S6", "t.edges"});
  EXPECT_TRUE(parsed.leftOut.empty());
  ASSERT_EQ(parsed.files.size(), 6u);
  for (size_t i : {3u, 4u, 5u}) EXPECT_EQ(parsed.files[i].kind, FileToOpen::Kind::Library) << i;
  const std::string here = std::filesystem::current_path().string();
  EXPECT_EQ(parsed.files[0].kind, FileToOpen::Kind::Library);
  EXPECT_EQ(parsed.files[0].path, here + "/a.drg");
  EXPECT_EQ(parsed.files[1].kind, FileToOpen::Kind::Report);
  EXPECT_EQ(parsed.files[1].path, "/tmp/r.REP");
  EXPECT_EQ(parsed.files[2].path, here + "/b.DRG");
  EXPECT_FALSE(parsed.help || parsed.version);
}

TEST(ProgramArguments, OptionsAndWhatIsLeftOut) {
  EXPECT_TRUE(ParseProgramArguments({"--help"}).help);
  EXPECT_TRUE(ParseProgramArguments({"-h"}).help);
  EXPECT_TRUE(ParseProgramArguments({"--version"}).version);
  EXPECT_TRUE(ParseProgramArguments({}).files.empty());
  // Unknown options and other files are left out, each with its note; the rest still counts.
  const ProgramArguments mixed =
      ParseProgramArguments({"--frobnicate", "a.drg", "notes.txt", "-platform", "--help", "b.rep"});
  EXPECT_EQ(mixed.leftOut,
            (std::vector<std::string>{
                "unknown option '--frobnicate' left out",
                "'notes.txt' is neither a library (.drg, .g6, .s6, .edges) nor a .rep report; left out",
                "unknown option '-platform' left out"}));
  // The option still counts after words that were left out, and b.rep, which follows it, is still
  // opened.
  EXPECT_TRUE(mixed.help);
  ASSERT_EQ(mixed.files.size(), 2u);
  EXPECT_EQ(std::filesystem::path(mixed.files[1].path).filename(), "b.rep");
  // After "--" a name that starts with '-' is a file.
  const ProgramArguments dashed = ParseProgramArguments({"--", "-odd.drg"});
  // The marker itself gives no file, so one entry remains.
  ASSERT_EQ(dashed.files.size(), 1u);
  EXPECT_EQ(std::filesystem::path(dashed.files[0].path).filename(), "-odd.drg");
}

}  // namespace
