/*
 * Drives ProcessRunner with real shell scripts in a temporary folder. An empty string from Start
 * means that the child is running, and other text is the reason it is not. The end arrives later
 * through the Finished signal, so tests that need it go through RunToEnd, whose wait keeps the Qt
 * event loop turning.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <QSignalSpy>

#include "ProcessRunner.h"
#include "support/FakePlugin.h"
#include "support/TempDir.h"

namespace {

using Words = std::vector<std::string>;

class ProcessRunnerTest : public testing::Test {
 protected:
  // Starts script body and waits for its end; returns the start's error text.
  std::string RunToEnd(const std::string& body, const Words& args = {}) {
    WriteScript(dir.path / "p.sh", body);
    // Attached before Start, so that the signal of a script that ends at once is not missed.
    QSignalSpy finished(&runner, &ProcessRunner::Finished);
    std::string error = runner.Start((dir.path / "p.sh").string(), args, dir.path.string());
    if (error.empty()) {
      EXPECT_TRUE(finished.wait(20000));
      EXPECT_FALSE(runner.IsRunning());
    }
    return error;
  }

  TempDir dir;
  ProcessRunner runner;
};

TEST_F(ProcessRunnerTest, ArgumentsArriveUnchangedInTheWorkingDirectory) {
  const Words args = {dir.Slash() + "in put.drg", "",         "a;b", "$(touch hacked)",
                      "`touch hacked`",           "\"q\" 'x'"};
  EXPECT_EQ(RunToEnd(kRecordArguments, args), "");
  Words expected = {dir.path.string()};
  expected.insert(expected.end(), args.begin(), args.end());
  EXPECT_EQ(RecordedCall(dir.path), expected);
  EXPECT_FALSE(std::filesystem::exists(dir.path / "hacked"));
}

TEST_F(ProcessRunnerTest, AnyEndCountsAsCompletion) {
  // Exit codes, deaths by signal and 21 MB of output all count as an end; a child stuck on a full
  // pipe would run into the 20 second limit.
  for (const char* body : {"exit 0", "exit 3", "kill -SEGV $$", "kill -KILL $$",
                           "head -c 20000000 /dev/zero; head -c 1000000 /dev/zero >&2"}) {
    EXPECT_EQ(RunToEnd(body), "") << body;
  }
}

TEST_F(ProcessRunnerTest, FailedStartGivesTheSystemsMessage) {
  EXPECT_EQ(runner.Start((dir.path / "missing").string(), {}, dir.path.string()),
            "No such file or directory");
  // The path names a folder, which the system refuses to execute.
  EXPECT_EQ(runner.Start(dir.Slash(), {}, dir.path.string()), "Permission denied");
  std::ofstream(dir.path / "plain.txt") << "echo hi\n";
  EXPECT_NE(runner.Start((dir.path / "plain.txt").string(), {}, dir.path.string()), "");
  EXPECT_FALSE(runner.IsRunning());
}

TEST_F(ProcessRunnerTest, OneChildAtATimeAndAChildOutlivesItsRunner) {
  // With exec, sleep takes over the shell's pid, so the kill at the end reaches sleep itself.
  WriteScript(dir.path / "p.sh", "exec sleep 600");
  auto owner = std::make_unique<ProcessRunner>();
  ASSERT_EQ(owner->Start((dir.path / "p.sh").string(), {}, dir.path.string()), "");
  EXPECT_TRUE(owner->IsRunning());
  EXPECT_NE(owner->Start((dir.path / "p.sh").string(), {}, dir.path.string()), "");
  const qint64 pid = owner->ProcessId();
  owner.reset();
  // Signal 0 delivers nothing and only tests that the process still exists.
  EXPECT_EQ(kill(static_cast<pid_t>(pid), 0), 0);
  kill(static_cast<pid_t>(pid), SIGKILL);
}

}  // namespace
