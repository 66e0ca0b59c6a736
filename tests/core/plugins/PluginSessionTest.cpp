// What a run may write, and the data section it appends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "plugins/PluginSession.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Refusal goes by where a path leads, not by how it is spelled, so the same folder is reached
// below directly, through .. and through a link.
TEST(PluginSession, PluginFolderAndRegisteredProgramsAreNoRunsTarget) {
  TempDir dir;
  const std::string app = dir.Slash() + "app/";
  fs::create_directories(app + "Plugins/Gener");
  fs::create_directories(app + "data");
  fs::create_directories(dir.Slash() + "installed");
  std::ofstream(dir.Slash() + "installed/random-trees") << "#!program";
  std::ofstream(dir.Slash() + "shared-tool") << "#!program";
  // The registered program is a link inside the plug-in folder to a file outside it; both the link
  // and the file it leads to must be refused.
  fs::create_symlink(dir.Slash() + "installed/random-trees", app + "Plugins/Gener/random-trees");
  fs::create_symlink(app + "Plugins", app + "data/plugins-link");
  PluginSession session;
  // Only the first word names the program; --seed 1 is no part of the path. Three steps up from
  // app/Plugins/Search/ lead to shared-tool beside app.
  session.GeneratorPlugins = {{"random-trees --seed 1", "Random"}};
  session.SearchPlugins = {{"../../../shared-tool", "Shared"}};

  struct Case {
    std::string path;
    bool refused;
  } cases[] = {
      {app + "Plugins/Gener/random-trees", true},  // the installed workspace's link
      {app + "Plugins/Gener/new.drg", true},
      {app + "Plugins/Search.ini", true},
      {app + "data/../Plugins/x.drg", true},
      {app + "data/plugins-link/Gener/x.drg", true},
      {dir.Slash() + "installed/random-trees", true},  // the program the link leads to
      {dir.Slash() + "shared-tool", true},             // a program outside the folder
      {app + "data/new.drg", false},
      {app + "Plugins-old/x.drg", false},
      {dir.Slash() + "installed/other", false},
  };
  // Plugins-old only shares its first letters with the plug-in folder and is allowed, so a plain
  // comparison of text prefixes would be wrong. The file other lies beside a registered program
  // and is allowed too.
  for (const Case& c : cases) EXPECT_EQ(IsPluginFile(app, session, c.path), c.refused) << c.path;
}

TEST(PluginSession, DataSectionGoesOnlyIntoARegularReport) {
  TempDir dir;
  const std::string library = dir.Slash() + "lib.drg";
  std::ofstream(library, std::ios::binary) << "1\r\nT2\r\n2\r\n2 0\r\n1 0\r\n";
  const std::string report = dir.Slash() + "out.rep";
  // The report ends without a line break, so the section must begin with one or its heading would
  // run on behind the x. The streams are binary to keep each \r\n as written.
  std::ofstream(report, std::ios::binary) << "1\r\nx";
  const RunningProcDataTag graph{library, 1};
  EXPECT_TRUE(AppendDataSection(report, graph, nullptr));
  std::ifstream in(report, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            "1\r\nx\r\n[Data]\r\nT2\r\n2\r\n2 0 \r\n1 0 \r\n*\r\n");

  // A report replaced by a link while the plug-in ran: the link's target stays as it was.
  fs::remove(report);
  fs::create_symlink(library, report);
  EXPECT_FALSE(AppendDataSection(report, graph, &graph));
  // The library was written with 3 + 4 + 3 + 5 + 5 = 20 bytes; any section appended through the
  // link would make it longer.
  EXPECT_EQ(fs::file_size(library), 20u);
}

}  // namespace
