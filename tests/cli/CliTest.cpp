// quenlor-cli run as a program on the sample libraries and on small damaged files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/TempFile.h"

extern char** environ;

namespace {

using Json = nlohmann::json;

const std::string kData = QUENLOR_DATA_DIR;
const std::string kExamples = kData + "/examples.drg";
const std::string kTrees = kData + "/trees.drg";
const std::string kNonTrees = kData + "/non-trees.drg";

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

CliRun RunCli(const std::vector<std::string>& args) {
  TempFile out;
  TempFile err;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.path().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.path().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> words{QUENLOR_CLI};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  CliRun run;
  if (posix_spawn(&pid, QUENLOR_CLI, &actions, nullptr, argv.data(), environ) == 0) {
    int wait = 0;
    waitpid(pid, &wait, 0);
    run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = out.Read();
  run.err = err.Read();
  return run;
}

Json Document(const CliRun& run) {
  EXPECT_EQ(run.status, 0) << run.err;
  return Json::parse(run.out);
}

TEST(Cli, IndexOfTheWorkedExample) {
  const Json expected = {
      {"fileName", kExamples},
      {"count", 2},
      {"entries",
       {{{"name", "P3"}, {"offset", 1}, {"size", 3}}, {{"name", "S4"}, {"offset", 52}, {"size", 4}}}}};
  EXPECT_EQ(Document(RunCli({"index", kExamples})), expected);
}

TEST(Cli, ShowRootsClassifiesAndLists) {
  const Json expected = Json::parse(R"({
    "name": "P3", "vertexCount": 3, "symmetric": true, "isTree": true, "edgeCount": 2,
    "componentCount": 1, "cyclomaticNumber": 0, "root": 1, "shape": "Chain", "maxLevelWidth": 1,
    "levels": [[1], [2], [3]],
    "vertices": [
      {"v": 1, "neighbours": [2], "depth": 0, "height": 3, "degree": 1},
      {"v": 2, "neighbours": [1, 3], "depth": 1, "height": 2, "degree": 2},
      {"v": 3, "neighbours": [2], "depth": 2, "height": 1, "degree": 1}]})");
  const CliRun run = RunCli({"show", kExamples, "1"});
  EXPECT_EQ(Document(run), expected);
  EXPECT_EQ(run.err, "");
}

TEST(Cli, ShowKeepsFileOrderAndNullsForANonTree) {
  const Json expected = Json::parse(R"({
    "name": "Cycle", "vertexCount": 5, "symmetric": true, "isTree": false, "edgeCount": 5,
    "componentCount": 1, "cyclomaticNumber": 1, "root": null, "shape": null, "maxLevelWidth": null,
    "levels": null,
    "vertices": [
      {"v": 1, "neighbours": [2, 5], "depth": null, "height": null, "degree": null},
      {"v": 2, "neighbours": [1, 3], "depth": null, "height": null, "degree": null},
      {"v": 3, "neighbours": [2, 4], "depth": null, "height": null, "degree": null},
      {"v": 4, "neighbours": [3, 5], "depth": null, "height": null, "degree": null},
      {"v": 5, "neighbours": [4, 1], "depth": null, "height": null, "degree": null}]})");
  EXPECT_EQ(Document(RunCli({"show", kNonTrees, "1"})), expected);
}

struct ShowCase {
  std::string library;
  int k;
  std::string name;
  Json symmetric, isTree, componentCount, cyclomaticNumber, shape, maxLevelWidth, levelCount;
  std::string err;
};

void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class ShowSamples : public testing::TestWithParam<ShowCase> {};

TEST_P(ShowSamples, GiveTheirChecksAndBoxes) {
  const ShowCase& c = GetParam();
  const CliRun run = RunCli({"show", c.library, std::to_string(c.k)});
  const Json d = Document(run);
  EXPECT_EQ(d["name"], c.name);
  EXPECT_EQ(d["symmetric"], c.symmetric);
  EXPECT_EQ(d["isTree"], c.isTree);
  EXPECT_EQ(d["componentCount"], c.componentCount);
  EXPECT_EQ(d["cyclomaticNumber"], c.cyclomaticNumber);
  EXPECT_EQ(d["shape"], c.shape);
  EXPECT_EQ(d["maxLevelWidth"], c.maxLevelWidth);
  EXPECT_EQ(d["levels"].is_null() ? Json(nullptr) : Json(d["levels"].size()), c.levelCount);
  EXPECT_EQ(run.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, ShowSamples,
    testing::Values(ShowCase{kTrees, 1, "Point", true, true, 1, 0, "Point", 1, 1, ""},
                    ShowCase{kTrees, 2, "Chain", true, true, 1, 0, "Chain", 1, 5, ""},
                    ShowCase{kTrees, 3, "Star", true, true, 1, 0, "Star", 5, 2, ""},
                    ShowCase{kTrees, 4, "Spider", true, true, 1, 0, "Tree", 3, 4, ""},
                    ShowCase{kTrees, 5, "Deep", true, true, 1, 0, "Tree", 2, 16, ""},
                    ShowCase{kTrees, 6, "Wide", true, true, 1, 0, "Tree", 18, 3, ""},
                    ShowCase{kTrees, 7, "Tree", true, true, 1, 0, "Tree", 3, 4, ""},
                    ShowCase{kNonTrees, 2, "TwoParts", true, false, 2, 0, nullptr, nullptr, nullptr, ""},
                    ShowCase{kNonTrees, 3, "SelfListed", true, false, 1, 1, nullptr, nullptr, nullptr, ""},
                    ShowCase{kNonTrees, 4, "OneWay", false, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, "Warning!: Assymmetric data in the graph stream.\n"},
                    ShowCase{kNonTrees, 5, "NoVertices", true, false, 1, 1, nullptr, nullptr, nullptr,
                             "Error in data: Attention\n"}),
    [](const testing::TestParamInfo<ShowCase>& info) { return info.param.name; });

TEST(Cli, TextIsTheGraphTextByteForByte) {
  const CliRun run = RunCli({"text", kExamples, "1"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "P3\r\n3\r\n2 0 \r\n1 3 0 \r\n2 0 \r\n*\r\n");
  TempFile odd("1\r\nG\r\n4\r\n2 7 0\r\n1 0\r\n0\r\n0\r\n");
  EXPECT_EQ(RunCli({"text", odd.path(), "1"}).out, "G\r\n4\r\n2 7 0 \r\n1 0 \r\n0 \r\n0 \r\n*\r\n");
}

TEST(Cli, InputWritesOneOrTwoGraphTexts) {
  TempFile input("stale\r\n");
  EXPECT_EQ(RunCli({"input", input.path(), kExamples, "2"}).status, 0);
  const std::string s4 = "S4\r\n4\r\n2 3 4 0 \r\n1 0 \r\n1 0 \r\n1 0 \r\n*\r\n";
  EXPECT_EQ(input.Read(), s4);
  const CliRun pair = RunCli({"input", input.path(), kExamples, "2", kTrees, "1"});
  EXPECT_EQ(pair.status, 0) << pair.err;
  EXPECT_EQ(input.Read(), s4 + "Point\r\n1\r\n0 \r\n*\r\n");
}

TEST(Cli, NamesThatAreNotUtf8StillGiveJson) {
  TempFile library("1\r\nG\xE9n\xFF\r\n1\r\n0\r\n");
  const Json d = Document(RunCli({"index", library.path()}));
  EXPECT_EQ(d["entries"][0]["name"], "G\xEF\xBF\xBDn\xEF\xBF\xBD");
}

TEST(Cli, ErrorsGoToStandardErrorWithFailureStatus) {
  const std::vector<std::vector<std::string>> calls = {
      {"index"},
      {"index", kData + "/no-such.drg"},
      {"show", kExamples},
      {"show", kExamples, "3"},
      {"show", kExamples, "0"},
      {"show", kExamples, "1x"},
      {"text", kData + "/no-such.drg", "1"},
      {"input", testing::TempDir() + "in.drg", kExamples},
      {"input", testing::TempDir() + "no-such-folder/in.drg", kExamples, "1"},
  };
  for (const auto& call : calls) {
    SCOPED_TRACE(testing::PrintToString(call));
    const CliRun run = RunCli(call);
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err, "");
  }
}

}  // namespace
