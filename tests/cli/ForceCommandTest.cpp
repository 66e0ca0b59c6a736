// quenlor-cli force against the step the unit tests check.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "force/ForceModel.h"
#include "formats/LibraryFile.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

// Runs the command-line program and compares the layout it prints, bit for bit, with one computed
// in the test itself. The fixture writes a small library and a list of start positions; a test
// loads the same graph, gives it the same start, advances it with the serial step and checks the
// parsed JSON against the result. Both sides need equal positions, parameters and step counts, or
// the comparison fails. Refusals are judged by exit status and a piece of the message instead.
struct Output {
  int status = -1;
  std::string text;
};

// The force command with the words of arguments (split at blanks); standard output and
// error together.
Output RunCli(const std::string& arguments) {
  // No quoting is understood, so a path with a blank in it would arrive as two words.
  std::vector<std::string> words{"force"};
  std::istringstream split(arguments);
  for (std::string word; split >> word;) words.push_back(word);
  const ProgramRun run = RunProgram(QUENLOR_CLI, words);
  // Joining the streams lets one search find a message on either, but a successful run must then
  // print nothing beside the layout, or the parse in ExpectLayout fails.
  return {run.status, run.out + run.err};
}

class ForceCommand : public testing::Test {
 protected:
  void SetUp() override {
    // A path 1-2-3 with vertex 4 on 2, then a graph whose vertex 1 lists itself.
    std::ofstream(dir_.File("lib.drg"))
        << "2\r\nT4 a small tree\r\n4\r\n2 0\r\n1 3 4 0\r\n2 0\r\n2 0\r\n*1\r\n"
           "L2\r\n2\r\n1 2 0\r\n1 0\r\n";
    // FromStart sets these same four positions by hand, so the two change together. One line ends
    // in CRLF and the others in LF, and the program has to read both.
    std::ofstream(dir_.File("start.txt")) << "0 0\n40.5 3\n100 -20\r\n45 60\n";
  }

  std::string Path(const char* name) const { return dir_.File(name); }

  // k counts from 1: 1 is the tree of four vertices, 2 the two-vertex graph with the loop.
  TreeTag Load(int k) const {
    LibraryIndex index;
    ReadLibraryIndex(Path("lib.drg"), index);
    TreeTag g;
    LoadGraph(g, index.entries, index.count, k, Path("lib.drg"));
    return g;
  }

  TempDir dir_;
};

// Fits graph 1 only, since it assigns four coordinates per axis; the velocities stay as the set-up
// left them.
ForceLayout FromStart(const TreeTag& g) {
  ForceLayout layout;
  SetUpForceLayout(layout, g);
  layout.posX = {0, 40.5, 100, 45};
  layout.posY = {0, 3, -20, 60};
  return layout;
}

// Forces come first, then the movement, so each step works from the positions the one before it
// left.
void Steps(ForceLayout& layout, const ForceParameters& p, int steps) {
  for (int s = 0; s < steps; ++s) {
    stepForcesSerial(layout, p);
    movePositions(layout);
  }
}

// Compares bytes, not values: 0.0 and -0.0 differ, and the printed digits must read back to
// exactly the same double. The size check returns early, which keeps memcmp inside both arrays.
void ExpectSameBits(const nlohmann::json& got, const std::vector<double>& want, const char* name) {
  const std::vector<double> values = got.at(name).get<std::vector<double>>();
  ASSERT_EQ(values.size(), want.size()) << name;
  EXPECT_EQ(std::memcmp(values.data(), want.data(), want.size() * sizeof(double)), 0) << name;
}

void ExpectLayout(const Output& out, const ForceLayout& want) {
  // Leaves before the parse, which would throw on an error message instead of showing it.
  ASSERT_EQ(out.status, 0) << out.text;
  const nlohmann::json got = nlohmann::json::parse(out.text);
  // nlohmann::json sorts its keys, so this fails if a key sorting before posX is present, wherever
  // it stood in the text.
  EXPECT_EQ(got.begin().key(), "posX");
  ExpectSameBits(got, want.posX, "posX");
  ExpectSameBits(got, want.posY, "posY");
  ExpectSameBits(got, want.velX, "velX");
  ExpectSameBits(got, want.velY, "velY");
}

TEST_F(ForceCommand, StepsFromGivenPositions) {
  const TreeTag g = Load(1);
  ForceLayout want = FromStart(g);
  Steps(want, ForceParameters(), 25);
  ExpectLayout(RunCli(Path("lib.drg") + " 1 --positions " + Path("start.txt") + " --steps 25"), want);
}

TEST_F(ForceCommand, SetChangesAParameterByItsName) {
  ForceParameters p;
  p.gook = 0.02;
  p.springMin = 10;
  const TreeTag g = Load(1);
  ForceLayout want = FromStart(g);
  Steps(want, p, 7);
  ExpectLayout(RunCli(Path("lib.drg") + " 1 --positions " + Path("start.txt") +
                      " --set gook=0.02 --steps 7 --set springMin=10"),
               want);
}

TEST_F(ForceCommand, SeedPlacesRandomly) {
  const TreeTag g = Load(2);
  ForceLayout want;
  SetUpForceLayout(want, g);
  placeRandomly(want, 99);
  Steps(want, ForceParameters(), 3);
  ExpectLayout(RunCli(Path("lib.drg") + " 2 --seed 99 --steps 3"), want);
}

TEST_F(ForceCommand, RefusesBadArguments) {
  const std::string lib = Path("lib.drg");
  const std::pair<std::string, const char*> cases[] = {
      {lib + " 1 --seed 1", "--steps is required"},
      {lib + " 3 --seed 1 --steps 1", "no graph 3 (the library holds 2)"},
      {Path("missing.drg") + " 1 --steps 1", "no graph 1 (the library holds 0)"},
      {lib + " 1 --steps -1", "--steps takes a whole number of at least 0"},
      {lib + " 1 --steps 1 --set friction=2", "--set takes NAME=VALUE"},
      {lib + " 1 --steps 1 --set gook=nan", "--set takes NAME=VALUE"},
      {lib + " 1 --steps 1 --set springMax=4.5", "--set takes NAME=VALUE"},
      {lib + " 1 --steps 1 --seed 2 --positions " + Path("start.txt"), "exclude each other"},
      {lib + " 2 --steps 1 --positions " + Path("start.txt"),
       "line 3: more positions than the graph's 2 vertices"},
      {lib + " 1 --steps 1 --positions " + Path("none.txt"), "cannot be read"},
      {lib + " 1 --steps", "missing value after --steps"},
      // A device that never ends (as /dev/zero) and a pipe nobody writes: refused unopened.
      {lib + " 1 --steps 1 --positions " + Path("zero"), "is not a regular file"},
      {lib + " 1 --steps 1 --positions " + Path("pipe"), "is not a regular file"},
  };
  // Both nodes must exist before the loop runs the cases that name them. Making a device node
  // needs the CAP_MKNOD right on Linux.
  ASSERT_EQ(::mknod(Path("zero").c_str(), S_IFCHR | 0600, ::makedev(1, 5)), 0);
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  for (const auto& [arguments, message] : cases) {
    const Output out = RunCli(arguments);
    EXPECT_NE(out.status, 0) << arguments;
    EXPECT_NE(out.text.find(message), std::string::npos) << arguments << "\n" << out.text;
  }
}

// Two vertices without edges repel each other without end; with coefficients large enough their
// positions pass the largest double, and JSON has no number for what comes then.
TEST_F(ForceCommand, RefusesARunThatLeavesTheFiniteNumbers) {
  std::ofstream(Path("apart.drg")) << "1\r\nApart\r\n2\r\n0\r\n0\r\n";
  std::ofstream(Path("near.txt")) << "0 0\n1 1\n";
  const std::string start = Path("apart.drg") + " 1 --positions " + Path("near.txt");
  // The first case asks for 400 steps yet expects step 91: the message names the step that failed,
  // not the last one asked for.
  const std::pair<std::string, const char*> cases[] = {
      {start + " --steps 400 --set kulon=1e307", "step 91 took the layout beyond the finite numbers"},
      {start + " --steps 5 --set frictionMovement=-1e308",
       "step 4 took the layout beyond the finite numbers"},
  };
  for (const auto& [arguments, message] : cases) {
    const Output out = RunCli(arguments);
    EXPECT_EQ(out.status, 1) << arguments;
    EXPECT_NE(out.text.find(message), std::string::npos) << arguments << "\n" << out.text;
    // nlohmann::json writes infinities and NaN as null, so a match would mean such a layout had
    // been printed.
    EXPECT_EQ(out.text.find("null"), std::string::npos) << arguments << "\n" << out.text;
  }
  // Up to the last finite step the values are printed as they are.
  LibraryIndex index;
  ReadLibraryIndex(Path("apart.drg"), index);
  TreeTag g;
  LoadGraph(g, index.entries, index.count, 1, Path("apart.drg"));
  ForceLayout want;
  SetUpForceLayout(want, g);
  want.posX = {0, 1};
  want.posY = {0, 1};
  ForceParameters p;
  p.frictionMovement = -1e308;
  // Three steps is the longest run that succeeds here, as the same start and parameter fail at
  // step 4 above.
  Steps(want, p, 3);
  ExpectLayout(RunCli(start + " --steps 3 --set frictionMovement=-1e308"), want);
}

}  // namespace
