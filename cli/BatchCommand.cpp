// batch PATTERN_LIB K LIB [--reverse] [--out FILE]
// Counts the embeddings of graph K of PATTERN_LIB in every graph of LIB (with --reverse: of
// every tree of LIB in graph K) with the shipped tree-embed's batch mode, on all cores. The
// results file is TSV with a header; without --out it goes to standard output.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "Commands.h"
#include "GraphArgument.h"
#include "Options.h"
#include "ProcessRunner.h"
#include "formats/LibraryFile.h"
#include "plugins/PluginSession.h"

namespace {

namespace fs = std::filesystem;

int BatchFail(const std::string& message, int status) {
  std::fprintf(stderr, "quenlor-cli batch: %s\n", message.c_str());
  return status;
}

// The installed plug-in beside this program (both in libexec/quenlor), else the build folder's.
std::string TreeEmbedProgram() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path installed = self.parent_path() / "tree-embed";
    if (fs::is_regular_file(installed, ec)) return installed.string();
  }
  return QUENLOR_BATCH_PLUGIN;
}

// A fresh file in the temporary folder, removed with the object.
struct TempPath {
  TempPath() {
    std::string pattern = (fs::temp_directory_path() / "quenlor-batch-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd >= 0) {
      close(fd);
      path = pattern;
    }
  }
  ~TempPath() {
    std::error_code ec;
    if (!path.empty()) fs::remove(path, ec);
  }
  std::string path;
};

// What a signal that ends the command removes and ends first: copies a handler may read.
char gTempPaths[2][4096];
volatile sig_atomic_t gChildGroup = 0;

void EndOnSignal(int signal) {
  if (gChildGroup > 0) kill(-gChildGroup, SIGKILL);
  for (const char* path : gTempPaths) {
    if (path[0] != '\0') unlink(path);
  }
  ::signal(signal, SIG_DFL);
  raise(signal);
}

// From now on the signals that end the command and can be caught remove the temporary files
// and end the plug-in's group; SIGKILL leaves the files, and the plug-in dies with the command.
void RemoveOnSignals(const std::string& a, const std::string& b) {
  std::strncpy(gTempPaths[0], a.c_str(), sizeof gTempPaths[0] - 1);
  std::strncpy(gTempPaths[1], b.c_str(), sizeof gTempPaths[1] - 1);
  struct sigaction action = {};
  action.sa_handler = EndOnSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) sigaction(signal, &action, nullptr);
}

}  // namespace

int RunBatch(const Args& args) {
  const char* usage = "usage: quenlor-cli batch PATTERN_LIB K LIB [--reverse] [--out FILE]";
  std::vector<std::string> positional;
  bool reverse = false;
  std::string out;
  const std::vector<CliOption> options = {
      {"--reverse", false,
       [&](const std::string&) {
         reverse = true;
         return Fault();
       }},
      {"--out", true,
       [&](const std::string& value) {
         out = value;
         return Fault();
       }},
  };
  const CliSyntax syntax{
      OptionWords::Dashed, UnknownOption::Refused,
      [&](const std::string&) { return "missing file after --out\n" + std::string(usage); },
      [&](const std::string& option) { return "unknown option " + option + "\n" + usage; }};
  const Fault fault = ReadOptions(args, options, syntax, [&](const std::string& word) {
    positional.push_back(word);
    return Fault();
  });
  if (!fault.empty()) return BatchFail(fault, 2);
  if (positional.size() != 3) return BatchFail(usage, 2);
  // The results replace OUT, so OUT must not be a library they are counted from.
  for (size_t library : {0, 2}) {
    if (!out.empty() && SameFile(out, positional[library]))
      return BatchFail(out + " is the library " + positional[library] + " itself", 1);
  }
  RunningProcDataTag chosen;
  if (!ReadGraphArgument(positional[0], positional[1], chosen)) return 1;
  TempPath input, results;
  if (input.path.empty() || results.path.empty()) return BatchFail("no temporary file can be made", 1);
  RemoveOnSignals(input.path, results.path);
  if (WriteSingleInput(chosen.fileName, chosen.offset, input.path) != InputWrite::Written) {
    return BatchFail("graph " + positional[1] + " of " + positional[0] + " cannot be read", 1);
  }
  const std::string program = TreeEmbedProgram();
  std::vector<std::string> arguments{"--batch"};
  if (reverse) arguments.push_back("--reverse");
  arguments.insert(arguments.end(), {input.path, positional[2], out.empty() ? results.path : out});
  // The plug-in's messages reach the user as it writes them.
  ProcessRunner runner;
  runner.SetErrorStream(ProcessRunner::ErrorStream::Inherited);
  runner.SetDiesWithParent(true);
  if (const std::string error = runner.Start(program, arguments, {}); !error.empty()) {
    return BatchFail("cannot start " + program + ": " + error, 1);
  }
  gChildGroup = static_cast<sig_atomic_t>(runner.ProcessId());
  const ProcessRunner::Ending ending = runner.WaitForEnd();
  gChildGroup = 0;
  const int status = ending.bySignal ? 128 + ending.code : ending.code;
  if (out.empty()) {
    std::ifstream in(results.path, std::ios::binary);
    // Copying an empty buffer marks the stream failed: a plug-in that failed before it wrote
    // anything is left to say so alone.
    if (in.peek() != std::ifstream::traits_type::eof()) std::cout << in.rdbuf();
    if (!std::cout.flush()) return BatchFail("cannot write to standard output", 1);
  }
  return status;
}
