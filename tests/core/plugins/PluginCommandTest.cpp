#include <gtest/gtest.h>

#include <fstream>

#include "plugins/PluginCommand.h"
#include "support/TempDir.h"

namespace {

using Words = std::vector<std::string>;

TEST(PluginCommand, SplitsWordsWithDoubleQuotesGrouping) {
  struct Case {
    const char* text;
    Words words;
  } cases[] = {
      {"", {}},
      {"  \t ", {}},
      {"prog", {"prog"}},
      {" sub/prog.sh  /q\t-x ", {"sub/prog.sh", "/q", "-x"}},
      {"\"my prog\" \"a b\"c", {"my prog", "a bc"}},
      {"prog \"\" x", {"prog", "", "x"}},
      {"\"unclosed word", {"unclosed word"}},
      {"a;b $(rm) `x`", {"a;b", "$(rm)", "`x`"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandWords(c.text), c.words) << c.text;
}

TEST(PluginCommand, ProgramBelowTheFolderThenPathWordsThenRunArguments) {
  auto c = BuildPluginCommand("/q/app/", "Plugins/Search/", "sub/prog.sh /q", {"/in file.drg", "", "a;$(b)"});
  EXPECT_EQ(c.program, "/q/app/Plugins/Search/sub/prog.sh");
  EXPECT_EQ(c.arguments, (Words{"/q", "/in file.drg", "", "a;$(b)"}));
  EXPECT_EQ(c.commandLine, "/q/app/Plugins/Search/sub/prog.sh /q \"/in file.drg\" \"\" \"a;\\$(b)\"");
}

TEST(PluginCommand, EmptyPathNamesTheFolderAndPathsLeadWhereTheyLead) {
  auto empty = BuildPluginCommand("/q/", "Plugins/Gener/", "", {"/q/x.drg", "10"});
  EXPECT_EQ(empty.program, "/q/Plugins/Gener/");
  EXPECT_EQ(empty.arguments, (Words{"/q/x.drg", "10"}));

  // The INI file is the user's own, and the program starts without a shell: a path outside
  // the folder is taken as it stands.
  struct Case {
    const char* path;
    const char* program;
  } cases[] = {
      {"/bin/sh", "/q/Plugins/Gener/bin/sh"},
      {"a/../b", "/q/Plugins/Gener/b"},
      {"../Shared/tool", "/q/Plugins/Shared/tool"},
      {"../../bin/sh", "/q/bin/sh"},
      {"..", "/q/Plugins/"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BuildPluginCommand("/q/", "Plugins/Gener/", c.path, {}).program, c.program);
}

TEST(PluginCommand, FileArgumentIsTheFullPathOfAnExistingFileOnly) {
  TempDir dir;
  const std::string file = dir.Slash() + "a b;$(x).rep";
  std::ofstream(file).put('x');
  EXPECT_EQ(FileArgument(file), file);
  EXPECT_EQ(FileArgument(dir.Slash() + "./a b;$(x).rep"), file);
  EXPECT_EQ(FileArgument(dir.Slash() + "missing.rep"), "");
  EXPECT_EQ(FileArgument(""), "");
}

TEST(PluginCommand, QuotesOnlyWhereNeeded) {
  EXPECT_EQ(QuoteWord("plain-word_1.drg"), "plain-word_1.drg");
  EXPECT_EQ(QuoteWord(""), "\"\"");
  EXPECT_EQ(QuoteWord("say \"hi\""), "\"say \\\"hi\\\"\"");
  EXPECT_EQ(QuoteWord("back\\slash"), "\"back\\\\slash\"");
}

}  // namespace
