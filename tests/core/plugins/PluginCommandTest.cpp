/*
 * Pins how a plug-in's command text and the arguments of a run become a program path, an argument
 * list and two printable lines. The text is split into words, the first is placed below the
 * plug-in folder, and the other words go before the run's arguments. The shown line differs from
 * the plain one by the quoting that QuoteWord gives, and the last test hands that line to real
 * shells to see that the words survive.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "plugins/PluginCommand.h"
#include "support/TempDir.h"

namespace {

using Words = std::vector<std::string>;

// Double quotes group blanks and vanish, and a quoted piece joins what touches it: "a b"c is the
// one word a bc. An empty pair still makes a word, and an open quote runs to the end of the text.
// Characters special to a shell stay ordinary here.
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

// The empty argument leaves two blanks in a row in commandLine, so that line cannot be split back
// into the words; arguments is the form that keeps them apart.
TEST(PluginCommand, ProgramBelowTheFolderThenPathWordsThenRunArguments) {
  auto c = BuildPluginCommand("/q/app/", "Plugins/Search/", "sub/prog.sh /q", {"/in file.drg", "", "a;$(b)"});
  EXPECT_EQ(c.program, "/q/app/Plugins/Search/sub/prog.sh");
  EXPECT_EQ(c.arguments, (Words{"/q", "/in file.drg", "", "a;$(b)"}));
  // Joined by single blanks, nothing quoted; the shown form quotes what a shell would take apart.
  EXPECT_EQ(c.commandLine, "/q/app/Plugins/Search/sub/prog.sh /q /in file.drg  a;$(b)");
  EXPECT_EQ(c.shownLine, "/q/app/Plugins/Search/sub/prog.sh /q '/in file.drg' '' 'a;$(b)'");
}

TEST(PluginCommand, EmptyPathNamesTheFolderAndPathsLeadWhereTheyLead) {
  auto empty = BuildPluginCommand("/q/", "Plugins/Gener/", "", {"/q/x.drg", "10"});
  EXPECT_EQ(empty.program, "/q/Plugins/Gener/");
  EXPECT_EQ(empty.arguments, (Words{"/q/x.drg", "10"}));

  // The INI file is the user's own, and the program starts without a shell: a path outside
  // the folder is taken as it stands.
  struct Case {
    // A leading slash does not make the path absolute: /bin/sh lands below the plug-in folder.
    // Steps upwards are resolved in the text, so ../../bin/sh from /q/Plugins/Gener/ gives
    // /q/bin/sh.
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
  // The temporary stream closes at the end of the statement, so the file exists before the checks.
  std::ofstream(file).put('x');
  EXPECT_EQ(FileArgument(file), file);
  EXPECT_EQ(FileArgument(dir.Slash() + "./a b;$(x).rep"), file);
  EXPECT_EQ(FileArgument(dir.Slash() + "missing.rep"), "");
  EXPECT_EQ(FileArgument(""), "");
}

// Inside single quotes only the single quote itself needs care: it's closes the quote, adds an
// escaped one and opens it again. A tilde is quoted only at the start of a word, where a shell
// would expand it.
TEST(PluginCommand, QuotesOnlyWhereNeeded) {
  EXPECT_EQ(QuoteWord("plain-word_1.drg"), "plain-word_1.drg");
  EXPECT_EQ(QuoteWord("/q/app/~temp.drg"), "/q/app/~temp.drg");
  EXPECT_EQ(QuoteWord(""), "''");
  EXPECT_EQ(QuoteWord("say \"hi\""), "'say \"hi\"'");
  EXPECT_EQ(QuoteWord("back\\slash"), "'back\\slash'");
  EXPECT_EQ(QuoteWord("it's"), "'it'\\''s'");
  EXPECT_EQ(QuoteWord("~root"), "'~root'");
}

// The shell itself is the oracle: the shown form, run by sh and by an interactive bash (where
// ! would expand inside double quotes), hands back every word unchanged.
TEST(PluginCommand, ShownFormGivesAShellTheSameWords) {
  const Words words{"",           "plain",     "two words", "tab\there", "new\nline",  "a;b&c|d",
                    "$(touch x)", "`touch y`", "$HOME",     "it's",      "\"quoted\"", "back\\slash",
                    "wild*?[a]",  "!event",    "~root",     "{a,b}",     "#hash",      "caf\xc3\xa9",
                    "-n",         "a=b",       "'"};
  TempDir dir;
  const PluginCommand c = BuildPluginCommand(dir.Slash(), "", "printf", words);
  // The program's own word is cut off the shown line and replaced by printf with a format. printf
  // repeats the format for each argument and ends each with a zero byte, which no argument can
  // contain, so words with line breaks or no characters come back intact.
  const std::string line = "printf '%s\\0'" + c.shownLine.substr(QuoteWord(c.program).size());
  for (const std::string shell : {"sh -c", "bash --norc -i -c"}) {
    // The line goes through a file and a quoted $(cat run.sh), because the outer shell that
    // std::system starts does not expand the result again; the inner shell is the first to
    // interpret it.
    const std::string script = dir.Write("run.sh", line);
    const std::string out = dir.File("out");
    const std::string command =
        "cd " + dir.path.string() + " && " + shell + " \"$(cat run.sh)\" > out 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << shell;
    std::ifstream in(out, std::ios::binary);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Words back;
    size_t start = 0;
    for (size_t i = 0; i < got.size(); ++i)
      if (got[i] == '\0') {
        back.push_back(got.substr(start, i - start));
        start = i + 1;
      }
    EXPECT_EQ(back, words) << shell;
    // The shell runs inside the temporary folder, so a touch that got executed would leave x or y
    // there.
    EXPECT_FALSE(std::filesystem::exists(dir.path / "x"));
    EXPECT_FALSE(std::filesystem::exists(dir.path / "y"));
  }
}

}  // namespace
