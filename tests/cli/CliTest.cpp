// quenlor-cli run as a program on the sample libraries and on small damaged files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TempDir.h"
#include "support/TempFile.h"

// Handed to posix_spawn below, so that the command gets this process's environment.
extern char** environ;

namespace {

using Json = nlohmann::json;

// Has to stay above the three paths built from it: objects of one source file are initialised from
// top to bottom.
const std::string kData = QUENLOR_DATA_DIR;
const std::string kExamples = kData + "/examples.drg";
const std::string kTrees = kData + "/trees.drg";
const std::string kNonTrees = kData + "/non-trees.drg";

using CliRun = ProgramRun;

// Standard output is read back, or goes to stdoutPath when one is given.
CliRun RunCli(const std::vector<std::string>& args, const std::string& stdoutPath = "") {
  return RunProgram(QUENLOR_CLI, args, "", stdoutPath);
}

// Parses the output of a run that should have succeeded. A bad status is only noted, since gtest's
// ASSERT macros cannot be used in a function that returns a value; output that is not JSON then
// makes parse throw, which ends the test as a failure.
Json Document(const CliRun& run) {
  EXPECT_EQ(run.status, 0) << run.err;
  return Json::parse(run.out);
}

TEST(Cli, IndexOfTheWorkedExample) {
  // nlohmann takes a brace list made up of pairs that begin with a string for an object, and other
  // lists for an array, so entries is an array of two objects. Objects compare by key, so the
  // order of keys in the output plays no part here.
  const Json expected = {
      {"fileName", kExamples},
      {"count", 2},
      {"entries",
       {{{"name", "P3"}, {"offset", 1}, {"size", 3}}, {{"name", "S4"}, {"offset", 52}, {"size", 4}}}}};
  EXPECT_EQ(Document(RunCli({"index", kExamples})), expected);
}

TEST(Cli, ShowRootsClassifiesAndLists) {
  // The levels lie 20 pixels apart, so depths 0, 1 and 2 give y 20, 40 and 60. The picture's
  // height is 20 per level plus 40: 3 levels give 100, and the path of 2000 vertices further down
  // gives 40040. A vertex's height counts the levels from it down to its deepest leaf, itself
  // included: 3 for the root, 1 for the leaf.
  const Json expected = Json::parse(R"({
    "name": "P3", "vertexCount": 3, "symmetric": true, "isTree": true, "edgeCount": 2,
    "componentCount": 1, "cyclomaticNumber": 0, "root": 1, "shape": "Chain", "maxLevelWidth": 1,
    "levels": [[1], [2], [3]],
    "extent": {"width": 60, "height": 100}, "image": {"width": 90, "height": 100},
    "vertices": [
      {"v": 1, "neighbours": [2], "depth": 0, "height": 3, "degree": 1, "column": 0, "x": 30, "y": 20},
      {"v": 2, "neighbours": [1, 3], "depth": 1, "height": 2, "degree": 2, "column": 0, "x": 30, "y": 40},
      {"v": 3, "neighbours": [2], "depth": 2, "height": 1, "degree": 1, "column": 0, "x": 30, "y": 60}]})");
  const CliRun run = RunCli({"show", kExamples, "1"});
  EXPECT_EQ(Document(run), expected);
  EXPECT_EQ(run.err, "");
}

TEST(Cli, ShowKeepsFileOrderAndNullsForANonTree) {
  // One component with 5 edges on 5 vertices has the cyclomatic number 5 - 5 + 1 = 1, so it is no
  // tree, and everything that needs a root is null. The neighbours of vertex 5 stay 4, 1 as in the
  // file, unsorted. Positions are given all the same, and render can draw this graph although
  // image is null here.
  const Json expected = Json::parse(R"({
    "name": "Cycle", "vertexCount": 5, "symmetric": true, "isTree": false, "edgeCount": 5,
    "componentCount": 1, "cyclomaticNumber": 1, "root": null, "shape": null, "maxLevelWidth": null,
    "levels": null, "extent": null, "image": null,
    "vertices": [
      {"v": 1, "neighbours": [2, 5], "depth": null, "height": null, "degree": null, "column": null, "x": 51, "y": 78},
      {"v": 2, "neighbours": [1, 3], "depth": null, "height": null, "degree": null, "column": null, "x": 84, "y": 67},
      {"v": 3, "neighbours": [2, 4], "depth": null, "height": null, "degree": null, "column": null, "x": 84, "y": 33},
      {"v": 4, "neighbours": [3, 5], "depth": null, "height": null, "degree": null, "column": null, "x": 51, "y": 22},
      {"v": 5, "neighbours": [4, 1], "depth": null, "height": null, "degree": null, "column": null, "x": 30, "y": 50}]})");
  EXPECT_EQ(Document(RunCli({"show", kNonTrees, "1"})), expected);
}

struct ShowCase {
  std::string library;
  int k;
  std::string name;
  // Json rather than bool or int, because each of these can also be null in the output. levelCount
  // is the number of levels, not the list itself.
  Json symmetric, isTree, componentCount, cyclomaticNumber, shape, maxLevelWidth, levelCount;
  std::string err;
};

// gtest finds this function by the argument's type and prints the graph's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class ShowSamples : public testing::TestWithParam<ShowCase> {};

TEST_P(ShowSamples, GiveTheirChecksAndBoxes) {
  const ShowCase& c = GetParam();
  const CliRun run = RunCli({"show", c.library, std::to_string(c.k)});
  // This also checks for status 0, so a graph with a warning or an error text on standard error
  // still counts as a successful run.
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

// The last argument makes the graph's name part of the test's name. gtest wants such names unique
// and made of letters and digits, so a new case needs a name that no other row uses, even when it
// comes from the other library.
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
  // Vertex 1 lists a neighbour 7 that a graph of 4 vertices does not have, and vertices 3 and 4
  // list none. The numbers are passed on unchecked; only the form is made uniform, with a blank
  // after each number and a closing star line.
  TempFile odd("1\r\nG\r\n4\r\n2 7 0\r\n1 0\r\n0\r\n0\r\n");
  EXPECT_EQ(RunCli({"text", odd.path(), "1"}).out, "G\r\n4\r\n2 7 0 \r\n1 0 \r\n0 \r\n0 \r\n*\r\n");
}

TEST(Cli, InputWritesOneOrTwoGraphTexts) {
  // The old content shows that the file is replaced and not added to. The second call below again
  // starts from an empty file, or s4 would stand in it twice.
  TempFile input("stale\r\n");
  EXPECT_EQ(RunCli({"input", input.path(), kExamples, "2"}).status, 0);
  const std::string s4 = "S4\r\n4\r\n2 3 4 0 \r\n1 0 \r\n1 0 \r\n1 0 \r\n*\r\n";
  EXPECT_EQ(input.Read(), s4);
  const CliRun pair = RunCli({"input", input.path(), kExamples, "2", kTrees, "1"});
  EXPECT_EQ(pair.status, 0) << pair.err;
  EXPECT_EQ(input.Read(), s4 + "Point\r\n1\r\n0 \r\n*\r\n");
}

TEST(Cli, InputNeverReplacesALibraryItReads) {
  const std::string library = "1\r\nA\r\n2\r\n2 0\r\n1 0\r\n";
  TempFile lib(library);
  const std::string relative = std::filesystem::relative(lib.path()).string();
  // The output is the library under the same name, under a relative name, and as the second of two
  // libraries. Comparing the names as text would miss the second call, and checking the first
  // library alone would miss the third.
  const std::vector<std::vector<std::string>> calls = {
      {"input", lib.path(), lib.path(), "1"},
      {"input", relative, lib.path(), "1"},
      {"input", lib.path(), kExamples, "1", lib.path(), "1"},
  };
  for (const auto& call : calls) {
    SCOPED_TRACE(testing::PrintToString(call));
    const CliRun run = RunCli(call);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("itself"), std::string::npos) << run.err;
    // Refusing is not enough: the file must not have been emptied before the check was made.
    EXPECT_EQ(lib.Read(), library);
  }
}

TEST(Cli, ShowGivesNoPositionsForAPointOrAsymmetricData) {
  const Json point = Document(RunCli({"show", kTrees, "1"}));
  // One level gives the height 1 * 20 + 40 = 60. The picture has a size although the point has no
  // extent and no position.
  EXPECT_EQ(point["image"], Json::parse(R"({"width": 90, "height": 60})"));
  EXPECT_EQ(point["extent"], nullptr);
  EXPECT_EQ(point["vertices"][0]["x"], nullptr);
  const Json star = Document(RunCli({"show", kTrees, "3"}));
  EXPECT_EQ(star["extent"], nullptr);
  EXPECT_EQ(star["vertices"][0]["column"], nullptr);
  // Here x = R + 30 = 60, so the radius R is 30.
  EXPECT_EQ(star["vertices"][0]["x"], 60);  // the centre at (R + 30, R + 20)
  const Json oneWay = Document(RunCli({"show", kNonTrees, "4"}));
  EXPECT_EQ(oneWay["image"], nullptr);
  EXPECT_EQ(oneWay["vertices"][0]["x"], nullptr);
}

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::string& png) {
  // Reads four bytes as one number, highest byte first, as PNG stores them: 0, 0, 1, 44 gives 256
  // + 44 = 300. The casts are needed because char may be signed, and a byte from 128 up would then
  // turn negative and spoil the higher bits.
  auto word = [&](size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  // The width stands at byte 16 and the height at byte 20, so both need 24 bytes. A shorter or
  // different file gives 0 by 0, which matches no picture, instead of a read past the end.
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
  return {word(16), word(20)};
}

TEST(Cli, RenderWritesThePictureOfTheLibraryWindow) {
  for (int k = 1; k <= 7; ++k) {
    SCOPED_TRACE(k);
    TempFile png;
    // render picks the format by the ending, which the temporary name lacks, so one is added.
    const std::string out = png.path() + ".png";
    const Json d = Document(RunCli({"render", kTrees, std::to_string(k), out}));
    const Json image = Document(RunCli({"show", kTrees, std::to_string(k)}))["image"];
    EXPECT_EQ(d["width"], image["width"]);
    EXPECT_EQ(d["height"], image["height"]);
    TempFile written;
    // Moves the picture to a name that a TempFile looks after, so that its Read can fetch the
    // bytes and no file stays under the longer name.
    std::filesystem::rename(out, written.path());
    EXPECT_EQ(PngSize(written.Read()), std::make_pair(image["width"].get<int>(), image["height"].get<int>()));
  }
  // A graph that is not a tree is drawn on its circle.
  TempFile png;
  // The ending counts in upper case too.
  const std::string out = png.path() + ".PNG";
  const Json cycle = Document(RunCli({"render", kNonTrees, "1", out}));
  EXPECT_EQ(cycle["width"], 120);
  EXPECT_EQ(cycle["height"], 100);
  std::filesystem::remove(out);
}

TEST(Cli, RenderWritesTheSameDrawingAsSvg) {
  TempFile svg;
  const std::string out = svg.path() + ".svg";
  const Json d = Document(RunCli({"render", kTrees, "7", out}));
  TempFile written;
  std::filesystem::rename(out, written.path());
  const std::string text = written.Read();
  const Json shown = Document(RunCli({"show", kTrees, "7"}));
  size_t discs = 0;
  // Each vertex is one disc with this fill and outline, so counting the attribute text counts the
  // vertices drawn. The search goes on one character past the last hit, or it would find the same
  // disc for ever.
  for (size_t at = text.find("fill=\"#ffff00\" stroke=\"#00ffff\""); at != std::string::npos;
       at = text.find("fill=\"#ffff00\" stroke=\"#00ffff\"", at + 1)) {
    ++discs;
  }
  EXPECT_EQ(discs, shown["vertices"].size());
  EXPECT_NE(text.find("width=\"" + std::to_string(d["width"].get<int>()) + "\""), std::string::npos);
  EXPECT_NE(text.find("</svg>"), std::string::npos);
}

TEST(Cli, RenderRefusesWhatItCannotDraw) {
  // A path of 2000 vertices is 40,040 pixels tall.
  std::string path = "1\r\nLong\r\n2000\r\n2 0\r\n";
  // The two ends have one neighbour each and are written outside the loop, which covers vertices 2
  // to 1999; vertex 2 gives the line "1 3 0".
  for (int v = 2; v < 2000; ++v) path += std::to_string(v - 1) + " " + std::to_string(v + 1) + " 0\r\n";
  path += "1999 0\r\n";
  TempFile library(path);
  TempFile target;
  for (const std::string extension : {".png", ".svg"}) {
    const CliRun run = RunCli({"render", library.path(), "1", target.path() + extension});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("90 x 40040 pixels, too large for one file"), std::string::npos) << run.err;
    // The size is refused before anything is left at the target's name.
    EXPECT_FALSE(std::filesystem::exists(target.path() + extension));
  }
  const CliRun oneWay = RunCli({"render", kNonTrees, "4", target.path() + ".png"});
  EXPECT_NE(oneWay.status, 0);
  EXPECT_EQ(oneWay.err, "Warning!: Assymmetric data in the graph stream.\n");
  EXPECT_FALSE(std::filesystem::exists(target.path() + ".png"));
}

// The files of a folder made for one test, by name.
std::set<std::string> FilesIn(const std::filesystem::path& folder) {
  // Links are listed under their own names and not followed, and a set lets two listings be
  // compared whatever order the folder gives them in.
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// convert writes a file of its own making: a link planted where its temporary file used to be, or
// at OUT itself, leads nowhere, and a run ended by a signal leaves OUT and the folder as they were.
TEST(Cli, ConvertFollowsNoPlantedLinkAndLeavesNothingBehind) {
  TempDir folder;
  const std::string victim = folder.File("victim");
  std::ofstream(victim) << "keep";
  std::ofstream(folder.File("in.g6")) << "A_\n";
  std::filesystem::create_symlink(victim, folder.File("out.drg.part"));
  std::filesystem::create_symlink(victim, folder.File("linked.drg"));
  for (const std::string out : {"out.drg", "linked.drg"}) {
    const CliRun run = RunCli({"convert", folder.File("in.g6"), folder.File(out)});
    EXPECT_EQ(run.status, 0) << run.err;
    // A link at the output's name has been replaced by a file of its own; the victim's content,
    // checked below, shows that nothing was written through it.
    EXPECT_FALSE(std::filesystem::is_symlink(folder.File(out)));
  }
  std::ifstream kept(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
  // The planted out.drg.part is still there, and no further name has appeared.
  EXPECT_EQ(FilesIn(folder.path),
            (std::set<std::string>{"in.g6", "linked.drg", "out.drg", "out.drg.part", "victim"}));

  // A million graphs take long enough to be stopped halfway.
  std::ofstream big(folder.File("big.g6"));
  for (int i = 0; i < 1000000; ++i) big << "A_\n";
  big.close();
  // Taken with out.drg already present from the first part, so the next new name in the folder can
  // only be the file convert is writing to. Its appearance is the sign that the run is under way.
  const std::set<std::string> before = FilesIn(folder.path);
  for (int signal : {SIGTERM, SIGINT}) {
    // Spawned directly, because the test needs the process number while the command still runs.
    // argv points into these strings, so they must stay unchanged until the spawn is done.
    std::vector<std::string> words = {QUENLOR_CLI, "convert", folder.File("big.g6"), folder.File("out.drg")};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, QUENLOR_CLI, nullptr, nullptr, argv.data(), environ), 0);
    while (FilesIn(folder.path).size() == before.size()) usleep(200);
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    // The run must end by the signal itself; an ordinary exit would mean that it had finished
    // first and that the folder check proves nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "convert ended before the signal; a larger input is needed";
    EXPECT_EQ(FilesIn(folder.path), before) << signal;
  }
}

// Every result (census, census-merge, a checkpoint, convert, a picture) is written into a device
// or a pipe at its name as it stands, replaces a link there without writing through it, and
// follows no link planted at a name its temporary file could be guessed to have.
TEST(Cli, ResultsGoIntoDevicesAndPipesAndReplaceLinks) {
  TempDir folder;
  const std::string victim = folder.File("victim"), null = folder.File("null.json"),
                    full = folder.File("full.json");
  std::ofstream(victim) << "keep";
  // On Linux the device numbers 1, 3 and 1, 7 are those of /dev/null and /dev/full: the one
  // swallows what is written, the other fails each write as a full disk does. With nodes in the
  // test's own folder, a command that replaces its target would not touch the system's. Making
  // them needs the right to create devices, and without it the test ends here.
  ASSERT_EQ(mknod(null.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
  ASSERT_EQ(mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)), 0);
  const CliRun intoFull = RunCli({"census", "5", "6", "--out", full});
  EXPECT_EQ(intoFull.status, 1);
  EXPECT_NE(intoFull.err.find("cannot write " + full), std::string::npos) << intoFull.err;
  EXPECT_EQ(RunCli({"census", "5", "6", "--out", null}).status, 0);
  ASSERT_EQ(mknod(folder.File("null.g6").c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
  EXPECT_EQ(RunCli({"convert", kTrees, folder.File("null.g6")}).status, 0);
  // symlink_status looks at the name itself, so a device replaced by a file or a link would fail.
  for (const char* device : {"null.json", "full.json", "null.g6"})
    EXPECT_TRUE(std::filesystem::is_character_file(std::filesystem::symlink_status(folder.File(device))))
        << device;

  // The old temporary name was OUT.part-PID; bash execs the command, which keeps its PID.
  const ProgramRun planted = RunProgram(
      "/bin/bash",
      {"-c", "ln -s victim o.json.part-$$; ln -s victim o.json.part; exec \"$0\" census 5 6 --out o.json",
       QUENLOR_CLI},
      folder.path.string());
  EXPECT_EQ(planted.status, 0) << planted.err;
  // Does not follow links: a link to a regular file does not count as a file, which is what tells
  // a replaced link from one that was written through.
  const auto isFile = [&](const std::string& name) {
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(folder.File(name)));
  };
  EXPECT_TRUE(isFile("o.json"));

  // The two halves of one census, s1.json and s2.json, which census-merge joins further down; the
  // digit in the name is the first character of "1/2" or "2/2".
  for (const char* r : {"1/2", "2/2"})
    ASSERT_EQ(
        RunCli({"census", "5", "6", "--part", r, "--out", folder.File(std::string("s") + r[0] + ".json")})
            .status,
        0);
  // Links to the victim at the names of the results. A command that writes through one would
  // change the victim's text, which is read again after all the calls.
  for (const char* link : {"merged.json", "picture.svg", "picture.png", "picture.dot", "out.g6"})
    std::filesystem::create_symlink(victim, folder.File(link));
  std::filesystem::create_symlink(folder.File("absent"),
                                  folder.File("ckpt"));  // a checkpoint to resume is read
  const std::vector<std::vector<std::string>> calls = {
      {"census-merge", folder.File("merged.json"), folder.File("s1.json"), folder.File("s2.json")},
      {"census", "5", "6", "--checkpoint", folder.File("ckpt")},
      {"render", kTrees, "4", folder.File("picture.svg")},
      {"render", kTrees, "4", folder.File("picture.png")},
      {"render", kTrees, "4", folder.File("picture.dot")},
      {"convert", kTrees, folder.File("out.g6")},
  };
  for (const auto& call : calls) {
    SCOPED_TRACE(testing::PrintToString(call));
    const CliRun run = RunCli(call);
    EXPECT_EQ(run.status, 0) << run.err;
  }
  for (const char* link : {"merged.json", "ckpt", "picture.svg", "picture.png", "picture.dot", "out.g6"})
    EXPECT_TRUE(isFile(link)) << link;
  std::ifstream kept(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
  EXPECT_TRUE(std::filesystem::is_symlink(folder.File("o.json.part")));
  // The checkpoint's link pointed to this missing name, so a write through the link would have
  // created it.
  EXPECT_FALSE(std::filesystem::exists(folder.File("absent")));

  // A named pipe at OUT is written into, its reader gets the whole result.
  const ProgramRun piped = RunProgram(
      "/bin/bash",
      {"-c", "mkfifo p && { timeout 20 cat p > got & } && \"$0\" census 5 6 --out p && wait && cat got",
       QUENLOR_CLI},
      folder.path.string());
  // The reader is put in the background first, because opening a pipe for writing waits until
  // someone reads. The time limit ends the reader if the command never opens the pipe, and the
  // wait lets it finish before its copy is printed.
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(Json::parse(piped.out).at("format"), "quenlor-census");
  EXPECT_TRUE(std::filesystem::is_fifo(folder.File("p")));
}

// A full disk, as a device like /dev/full stands for one, is a failure whether it takes the picture or the
// JSON on standard output.
TEST(Cli, RenderAndForceFailWhenTheirOutputCannotBeWritten) {
  TempDir folder;
  for (const std::string extension : {".png", ".svg"}) {
    // The ending has to be part of the device's name, since render chooses the format by it.
    const std::string full = folder.File("full" + extension);
    ASSERT_EQ(mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)), 0);
    const CliRun run = RunCli({"render", kTrees, "4", full});
    EXPECT_EQ(run.status, 1) << extension;
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
    // No document on standard output either, or a caller would read of a picture that was not
    // written.
    EXPECT_EQ(run.out, "");
    std::filesystem::remove(full);
  }
  TempFile png;
  const std::string picture = png.path() + ".png";
  const std::vector<std::vector<std::string>> calls = {
      {"render", kTrees, "4", picture},
      {"force", kTrees, "4", "--seed", "1", "--steps", "1"},
  };
  for (const auto& call : calls) {
    SCOPED_TRACE(testing::PrintToString(call));
    // The picture's own target can be written here, so the failure comes from the JSON alone.
    const CliRun run = RunCli(call, "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("standard output"), std::string::npos) << run.err;
  }
  std::filesystem::remove(picture);
}

TEST(Cli, NamesThatAreNotUtf8StillGiveJson) {
  // Neither byte is valid UTF-8 where it stands: E9 would need two following bytes of its
  // sequence, and n is not one. Each becomes the replacement character U+FFFD, the bytes EF BF BD,
  // and the n between them is kept.
  TempFile library("1\r\nG\xE9n\xFF\r\n1\r\n0\r\n");
  const Json d = Document(RunCli({"index", library.path()}));
  EXPECT_EQ(d["entries"][0]["name"], "G\xEF\xBF\xBDn\xEF\xBF\xBD");
}

// index and show write their documents as they go: laid out exactly as nlohmann lays out the
// same document, escapes and replaced bytes included.
TEST(Cli, StreamedDocumentsAreLaidOutAsTheirDump) {
  // The first name holds what a JSON writer must treat with care: a quote, a backslash, a control
  // character, the byte 7F and a broken UTF-8 byte. The second is one valid character of four
  // bytes, which must come through whole.
  TempFile odd(
      std::string("3\r\nq\"uo\\te\x01\x7f\xe9 name\r\n2\r\n2 0\r\n1 0\r\n*2\r\n\xf0\x9f\x8c\xb3\r\n0\r\n") +
      "*3\r\nEmpty\r\n1\r\n0\r\n");
  // Three graphs of a single vertex with a different one between them, so that duplicates has
  // something to report; one of the names needs a byte replaced.
  TempFile twins(
      "4\r\nA\r\n1\r\n0\r\n*2\r\nP2\r\n2\r\n2 0\r\n1 0\r\n*3\r\nB\xe9\r\n1\r\n0\r\n*4\r\nC\r\n1\r\n0\r\n");
  const std::vector<std::vector<std::string>> calls = {
      {"index", kTrees},           {"index", kNonTrees},      {"index", odd.path()},
      {"show", kTrees, "1"},       {"show", kTrees, "6"},     {"show", kNonTrees, "4"},
      {"show", kNonTrees, "5"},    {"show", odd.path(), "1"}, {"show", odd.path(), "2"},
      {"duplicates", kTrees},      {"duplicates", kNonTrees}, {"duplicates", odd.path()},
      {"duplicates", twins.path()}};
  for (const auto& call : calls) {
    SCOPED_TRACE(testing::PrintToString(call));
    const CliRun run = RunCli(call);
    EXPECT_EQ(run.status, 0) << run.err;
    // ordered_json keeps the keys in the order of the output. The plain Json type sorts them, and
    // its dump would differ from a correct output.
    const auto document = nlohmann::ordered_json::parse(run.out);
    EXPECT_EQ(run.out, document.dump(2) + "\n");
  }
  const Json d = Document(RunCli({"index", odd.path()}));
  EXPECT_EQ(d["count"], 3);
  // The name ends at the blank: the word after it in the file is not part of it.
  EXPECT_EQ(d["entries"][0]["name"], std::string("q\"uo\\te\x01\x7f\xef\xbf\xbd"));
  EXPECT_EQ(d["entries"][1]["name"], std::string("\xf0\x9f\x8c\xb3"));
}

// Every command whose output goes to standard output fails, naming it, when that is a full disk
// (a device like /dev/full, made in the test's folder).
TEST(Cli, EveryCommandFailsWhenTheOutputCannotBeWritten) {
  TempDir folder;
  const std::string full = folder.File("full");
  ASSERT_EQ(mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)), 0);
  const std::vector<std::vector<std::string>> calls = {
      {"index", kTrees},
      {"show", kTrees, "6"},
      {"text", kTrees, "6"},
      {"table", kTrees},
      {"table", kTrees, "--format", "json"},
      {"duplicates", kTrees},
      {"convert", kTrees, folder.File("out.g6")},
      {"census", "5", "6"},
      {"batch", kExamples, "1", kTrees},
  };
  for (const auto& call : calls) {
    SCOPED_TRACE(testing::PrintToString(call));
    // The full device is given as standard output itself. convert has a good file for its result
    // and must still fail, as its own report cannot be written.
    const CliRun run = RunCli(call, full);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("standard output"), std::string::npos) << run.err;
    // census must name standard output too, but is not held to the words "cannot write".
    if (call[0] != "census") {
      EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
    }
  }
  // The failed writes went into the device and did not put a file in its place.
  EXPECT_TRUE(std::filesystem::is_character_file(full));
}

// Each command reads its words in order and reports the first fault where it stands, in its
// own words: an unknown option is a word of render's, takes a value in force, table and census
// (force takes any word as an option), and is refused at once by batch.
TEST(Cli, EachCommandReportsTheFirstFaultOfItsCommandLine) {
  // Words and messages are matched exactly, because the order of the checks is the point. In the
  // first case --large is taken as the value of --width and refused as a width. In census, --foo
  // at the end lacks a value, which is reported before its name is looked at; with a value it is
  // an unknown option. The two table cases hold the same two mistakes in either order, and the one
  // that stands first is named.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"render", kExamples, "1", "out.tex", "--width", "--large"},
       1,
       "quenlor-cli: --width takes a width in cm, above 0 and at most 1000\n"},
      {{"render", kExamples, "1", "--foo"},
       1,
       "quenlor-cli: the output must end in .png, .svg, .tex, .graphml or .dot: --foo\n"},
      {{"force", kExamples, "1", "foo"}, 2, "quenlor-cli force: missing value after foo\n"},
      {{"force", kExamples, "1", "foo", "bar"},
       2,
       "quenlor-cli force: unknown option foo\nusage: quenlor-cli force LIB K [--positions FILE | --seed S] "
       "--steps N [--set NAME=VALUE ...]\n"},
      {{"force", kExamples, "1", "--seed", "x", "--steps", "3"},
       2,
       "quenlor-cli force: --seed takes a whole number from 0 to 4294967295: x\n"},
      {{"batch", kExamples, "1", "--foo", kExamples, "--out"},
       2,
       "quenlor-cli batch: unknown option --foo\nusage: quenlor-cli batch PATTERN_LIB K LIB [--reverse] "
       "[--out "
       "FILE]\n"},
      {{"batch", kExamples, "1", kExamples, "--out"},
       2,
       "quenlor-cli batch: missing file after --out\nusage: quenlor-cli batch PATTERN_LIB K LIB [--reverse] "
       "[--out FILE]\n"},
      {{"table", kExamples, "extra", "--columns", "bogus"}, 1, "quenlor-cli: unexpected argument 'extra'\n"},
      {{"table", kExamples, "--columns", "bogus", "extra"},
       1,
       "quenlor-cli: --columns: unknown column 'bogus'\n"},
      {{"table", kExamples, "--foo", "x"}, 1, "quenlor-cli: unexpected argument '--foo'\n"},
      {{"table", kExamples, "--foo"}, 1, "quenlor-cli: --foo needs a value\n"},
      {{"census", "1", "5", "--foo"}, 2, "quenlor-cli census: option --foo needs a value\n"},
      {{"census", "1", "5", "--foo", "x"}, 2, "quenlor-cli census: unknown option '--foo'\n"},
      {{"census", "1", "5", "--5"}, 2, "quenlor-cli census: expected the orders N1 N2\n"},
      {{"census", "1", "5", "--part", "1/2", "--res-mod", "0/2"},
       2,
       "quenlor-cli census: --part and --res-mod name the same split: give one of them\n"},
  };
  for (const auto& c : cases) {
    // Puts the words of the call into the message of a failed check, which would otherwise give no
    // hint of the case.
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
}

TEST(Cli, ErrorsGoToStandardErrorWithFailureStatus) {
  const TempDir folder;
  // The graphs of a library are numbered from 1, and the examples hold two, so 0 and 3 lie just
  // outside on either side; 1x begins with a good number and must be refused as a whole. The other
  // calls lack a word, name an ending that render does not know, or name a file or folder that
  // does not exist.
  const std::vector<std::vector<std::string>> calls = {
      {"index"},
      {"index", kData + "/no-such.drg"},
      {"show", kExamples},
      {"show", kExamples, "3"},
      {"show", kExamples, "0"},
      {"show", kExamples, "1x"},
      {"render", kExamples, "1"},
      {"render", kExamples, "1", folder.File("picture.bmp")},
      {"render", kExamples, "9", folder.File("picture.png")},
      {"render", kExamples, "1", folder.File("no-such-folder/picture.png")},
      {"text", kData + "/no-such.drg", "1"},
      {"input", folder.File("in.drg"), kExamples},
      {"input", folder.File("no-such-folder/in.drg"), kExamples, "1"},
  };
  for (const auto& call : calls) {
    SCOPED_TRACE(testing::PrintToString(call));
    const CliRun run = RunCli(call);
    // Just not 0: the commands differ in the status they use for a mistake.
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err, "");
  }
}

// batch counts one graph of a library in every graph of another with the shipped plug-in, to
// standard output or to --out.
TEST(Cli, BatchCountsOneGraphInEveryGraphOfALibrary) {
  const CliRun run = RunCli({"batch", kExamples, "1", kTrees});
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "No.\tembeddings");
  int count = 0;
  // Checks the number before the tab, which must run 1, 2, 3 without a gap; the embeddings after
  // it are not checked here.
  for (; std::getline(lines, line); ++count)
    EXPECT_EQ(line.substr(0, line.find('\t')), std::to_string(count + 1));
  EXPECT_EQ(count, Document(RunCli({"index", kTrees})).at("count").get<int>());

  TempFile out;
  const CliRun written = RunCli({"batch", kExamples, "1", kTrees, "--reverse", "--out", out.path()});
  EXPECT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(written.out, "");
  // The header is 15 characters long: 3 for "No.", the tab, 10 for "embeddings" and the line end.
  EXPECT_EQ(out.Read().substr(0, 15), "No.\tembeddings\n");

  // --out that is either library, by any name, is refused and the library stays as it was.
  TempDir folder;
  const std::string patterns = folder.File("patterns.drg"), hosts = folder.File("hosts.drg");
  std::filesystem::copy_file(kExamples, patterns);
  std::filesystem::copy_file(kTrees, hosts);
  std::filesystem::create_hard_link(hosts, folder.File("hard.drg"));
  // A hard link and a path with /./ in it name the same file in other ways, so the command has to
  // compare the files and not the text of their names.
  for (const std::string& target :
       {patterns, hosts, folder.File("hard.drg"), folder.path.string() + "/./hosts.drg"}) {
    const CliRun refused = RunCli({"batch", patterns, "1", hosts, "--out", target});
    EXPECT_EQ(refused.status, 1) << target;
    EXPECT_NE(refused.err.find("itself"), std::string::npos) << refused.err;
  }
  for (const auto& [copy, original] : {std::pair{patterns, kExamples}, std::pair{hosts, kTrees}}) {
    // Both copies are compared with their originals byte by byte after all the refusals, so damage
    // from any one of them shows.
    std::ifstream a(copy, std::ios::binary), b(original, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}),
              std::string(std::istreambuf_iterator<char>(b), {}));
  }

  // A plug-in that fails before it writes speaks alone, and its status is the command's.
  const CliRun cycle = RunCli({"batch", kNonTrees, "1", kTrees});
  EXPECT_EQ(cycle.status, 1);
  EXPECT_EQ(cycle.out, "");
  EXPECT_NE(cycle.err.find("the pattern is not a tree"), std::string::npos) << cycle.err;
  // The command must not add a complaint of its own about the empty output to the plug-in's
  // message.
  EXPECT_EQ(cycle.err.find("standard output"), std::string::npos) << cycle.err;
  // Lines of a nauty library that hold no graph are named once, and the others counted.
  const std::string nautyHosts = folder.Write("nautyHosts.g6", "DhG\nxyz\nDh?\n;Dxx\nDhG\n");
  const CliRun skipping = RunCli({"batch", kExamples, "1", nautyHosts});
  EXPECT_EQ(skipping.status, 0) << skipping.err;
  // Of the five lines, the second and the fourth hold no graph, which leaves three.
  EXPECT_EQ(std::count(skipping.out.begin(), skipping.out.end(), '\n'), 4);  // the header and three graphs
  EXPECT_NE(skipping.err.find("2 lines hold no graph"), std::string::npos) << skipping.err;
  EXPECT_NE(skipping.err.find("line 2"), std::string::npos) << skipping.err;
  EXPECT_NE(skipping.err.find("line 4"), std::string::npos) << skipping.err;
  // The first and the last place of the words are the same, so the message appears once and not
  // once per bad line.
  EXPECT_EQ(skipping.err.find("hold no graph"), skipping.err.rfind("hold no graph")) << skipping.err;

  // A missing word gives status 2, a graph number that the library does not have gives 1.
  EXPECT_EQ(RunCli({"batch", kExamples, "1"}).status, 2);
  EXPECT_EQ(RunCli({"batch", kExamples, "9999", kTrees}).status, 1);
}

// A plug-in that lives on after its command, and temporary files left behind, are what a killed
// batch must not leave: the plug-in dies with the command, and a signal that can be caught also
// takes the temporary files with it (SIGKILL cannot leave a word, so its files stay).
TEST(Cli, BatchTakesItsPluginAndTemporaryFilesWithItWhenEnded) {
  const TempDir folder;
  std::string path = "P\r\n30\r\n";
  // Each vertex lists the one before and the one after where there is one: vertex 1 gives "2 0",
  // vertex 2 "1 3 0" and vertex 30 "29 0".
  for (int v = 1; v <= 30; ++v)
    path +=
        (v > 1 ? std::to_string(v - 1) + " " : "") + (v < 30 ? std::to_string(v + 1) + " " : "") + "0\r\n";
  std::string library = "200000\r\n";
  // The same large file serves as the pattern's library and as the hosts, so that the plug-in has
  // enough work to be caught while it runs.
  for (int k = 0; k < 200000; ++k) library += path;
  const std::string hosts = folder.Write("hosts.drg", library);
  const std::string temp = folder.File("tmp");
  std::filesystem::create_directory(temp);
  for (const int signal : {SIGKILL, SIGTERM, SIGINT}) {
    const std::string out = folder.File("out.tsv");
    // Forked here, because the test has to know the command's process number and signal it during
    // the run.
    const pid_t cli = fork();
    if (cli == 0) {
      // Set in the child alone. The command's temporary files then land in a folder that holds
      // nothing else, so that what is left there can be counted.
      setenv("TMPDIR", temp.c_str(), 1);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execl(QUENLOR_CLI, QUENLOR_CLI, "batch", hosts.c_str(), "1", hosts.c_str(), "--out", out.c_str(),
            static_cast<char*>(nullptr));
      // Reached only when the exec fails. _exit leaves without running the exit handlers and
      // flushing the buffers that the child has copied from the test process.
      _exit(127);
    }
    // The plug-in, caught while it runs and held there, so that the command is waiting on it.
    pid_t plugin = 0;
    // Linux lists the children of a process's main thread in this file as numbers with blanks
    // between them; the loop below reads the first.
    const std::string children =
        "/proc/" + std::to_string(cli) + "/task/" + std::to_string(cli) + "/children";
    // A child that has just been forked still bears the command's name until it execs the plug-in,
    // so having a child is not enough: its name must have changed.
    const auto isPlugin = [](pid_t pid) {
      std::string name;
      std::ifstream("/proc/" + std::to_string(pid) + "/comm") >> name;
      return name == "tree-embed";
    };
    // At most 20000 rounds of half a millisecond, about 10 seconds, before the test gives up.
    for (int i = 0; i < 20000 && plugin == 0; ++i) {
      pid_t child = 0;
      std::ifstream(children) >> child;
      if (child > 0 && isPlugin(child)) plugin = child;
      if (plugin == 0) usleep(500);
    }
    ASSERT_GT(plugin, 0) << "tree-embed was not seen running";
    // A stopped plug-in cannot finish by itself. It also cannot act on a SIGTERM, which stays
    // pending until the process goes on, whereas SIGKILL ends it even while it is stopped.
    kill(plugin, SIGSTOP);
    kill(cli, signal);
    int status = 0;
    waitpid(cli, &status, 0);
    // The caller must see an end by that very signal, not an exit with some status.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
    bool gone = false;
    for (int i = 0; i < 200 && !gone; ++i) {
      std::ifstream stat("/proc/" + std::to_string(plugin) + "/stat");
      std::string pidText, name, state;
      // The plug-in is not this process's child and cannot be waited for, so its state is read
      // from /proc: the third word, after the number and the name. An unreadable file means that
      // it has gone, and Z that it has died and is yet to be collected. The loop allows about 4
      // seconds, 200 rounds of 20 milliseconds.
      gone = !(stat >> pidText >> name >> state) || state == "Z";
      if (!gone) usleep(20000);
    }
    EXPECT_TRUE(gone) << "tree-embed outlived the command ended by signal " << signal;
    // After a failed check the plug-in would otherwise stay behind, stopped for good.
    if (!gone) kill(plugin, SIGKILL);
    int left = 0;
    for (const auto& entry : std::filesystem::directory_iterator(temp)) {
      ++left;
      // Emptied on each round, because the files that SIGKILL leaves would be counted against the
      // next signal.
      std::filesystem::remove(entry.path());
    }
    if (signal != SIGKILL) {
      EXPECT_EQ(left, 0) << "temporary files left after signal " << signal;
    }
  }
}

}  // namespace
