/*
 * Parses short lists of command-line words and checks what comes back: the files to open with
 * their kind and full path, the help and version flags, and an error text that is empty on
 * success. The words are passed without a program name, and the tests create none of the files
 * they name.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "program/ProgramArguments.h"

namespace {

TEST(ProgramArguments, FilesOpenInOrderByExtensionWithFullPaths) {
  const ProgramArguments parsed = ParseProgramArguments({"a.drg", "/tmp/r.REP", "sub/../b.DRG"});
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  ASSERT_EQ(parsed.files.size(), 3u);
  const std::string here = std::filesystem::current_path().string();
  EXPECT_EQ(parsed.files[0].kind, FileToOpen::Kind::Library);
  EXPECT_EQ(parsed.files[0].path, here + "/a.drg");
  EXPECT_EQ(parsed.files[1].kind, FileToOpen::Kind::Report);
  EXPECT_EQ(parsed.files[1].path, "/tmp/r.REP");
  // The dots are folded away and the case of the ending is kept: from a current folder /w,
  // sub/../b.DRG becomes /w/b.DRG.
  EXPECT_EQ(parsed.files[2].path, here + "/b.DRG");
  EXPECT_FALSE(parsed.help || parsed.version);
}

TEST(ProgramArguments, OptionsAndMistakes) {
  EXPECT_TRUE(ParseProgramArguments({"--help"}).help);
  EXPECT_TRUE(ParseProgramArguments({"-h"}).help);
  EXPECT_TRUE(ParseProgramArguments({"--version"}).version);
  EXPECT_TRUE(ParseProgramArguments({}).files.empty());
  EXPECT_EQ(ParseProgramArguments({"--frobnicate"}).error, "unknown option '--frobnicate'");
  EXPECT_EQ(ParseProgramArguments({"notes.txt"}).error,
            "'notes.txt' is neither a .drg library nor a .rep report");
  // A mistake does not hide a later --help: both results come back set.
  const ProgramArguments both = ParseProgramArguments({"-platform", "--help"});
  EXPECT_TRUE(both.help);
  EXPECT_EQ(both.error, "unknown option '-platform'");
  // After "--" a name that starts with '-' is a file.
  const ProgramArguments dashed = ParseProgramArguments({"--", "-odd.drg"});
  ASSERT_EQ(dashed.files.size(), 1u);
  EXPECT_EQ(std::filesystem::path(dashed.files[0].path).filename(), "-odd.drg");
}

}  // namespace
