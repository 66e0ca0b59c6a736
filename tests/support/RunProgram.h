#pragma once
// The one process runner of the tests: a program with an argument list (never a shell line),
// its standard output and error read back once it has ended.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "support/TempFile.h"

extern char** environ;

struct ProgramRun {
  int status = -1;  // the exit code; 128 + the signal for a death by a signal; -1 when not started
  std::string out;
  std::string err;
};

// Runs program with arguments (argv[1] on) in workingDirectory (the caller's when empty) and
// waits for it; standard output goes to stdoutPath instead of being read back when one is given.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& workingDirectory = "", const std::string& stdoutPath = "") {
  TempFile out;
  TempFile err;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string& outPath = stdoutPath.empty() ? out.path() : stdoutPath;
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.path().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (!workingDirectory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
  }
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ProgramRun run;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int wait = 0;
    waitpid(pid, &wait, 0);
    run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = out.Read();
  run.err = err.Read();
  return run;
}
