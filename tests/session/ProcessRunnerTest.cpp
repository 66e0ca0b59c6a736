#include <gtest/gtest.h>
#include <signal.h>

#include <QSignalSpy>
#include <QTest>
#include <fstream>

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
  for (const char* body : {"exit 0", "exit 3", "kill -SEGV $$", "kill -KILL $$",
                           "head -c 20000000 /dev/zero; head -c 1000000 /dev/zero >&2"}) {
    EXPECT_EQ(RunToEnd(body), "") << body;
  }
}

TEST_F(ProcessRunnerTest, FailedStartGivesTheSystemsMessage) {
  EXPECT_EQ(runner.Start((dir.path / "missing").string(), {}, dir.path.string()),
            "No such file or directory");
  EXPECT_EQ(runner.Start(dir.Slash(), {}, dir.path.string()), "Permission denied");
  std::ofstream(dir.path / "plain.txt") << "echo hi\n";
  EXPECT_NE(runner.Start((dir.path / "plain.txt").string(), {}, dir.path.string()), "");
  EXPECT_FALSE(runner.IsRunning());
}

TEST_F(ProcessRunnerTest, OneChildAtATimeAndAChildOutlivesItsRunner) {
  WriteScript(dir.path / "p.sh", "exec sleep 600");
  auto owner = std::make_unique<ProcessRunner>();
  ASSERT_EQ(owner->Start((dir.path / "p.sh").string(), {}, dir.path.string()), "");
  EXPECT_TRUE(owner->IsRunning());
  EXPECT_NE(owner->Start((dir.path / "p.sh").string(), {}, dir.path.string()), "");
  const qint64 pid = owner->ProcessId();
  owner.reset();
  EXPECT_EQ(kill(static_cast<pid_t>(pid), 0), 0);
  kill(static_cast<pid_t>(pid), SIGKILL);
}

// Whether process pid has gone: no such process, or a zombie nobody has reaped yet.
bool Gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pidText, name, state;
  if (!(stat >> pidText >> name >> state)) return true;
  return state == "Z";
}

// Stop ends the child's whole group: a wrapper's worker goes with it, including one that
// ignores the polite request.
TEST_F(ProcessRunnerTest, StopEndsWhatTheChildStarted) {
  for (const char* worker : {"sleep 600", "trap '' TERM; sleep 600"}) {
    WriteScript(dir.path / "p.sh", std::string("sh -c \"") + worker + "\" &\necho $! > worker.pid\nwait");
    std::filesystem::remove(dir.path / "worker.pid");
    QSignalSpy finished(&runner, &ProcessRunner::Finished);
    ASSERT_EQ(runner.Start((dir.path / "p.sh").string(), {}, dir.path.string()), "");
    pid_t pid = 0;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (std::ifstream(dir.path / "worker.pid") >> pid) && pid > 0; }, 20000));
    runner.Stop(200);
    EXPECT_TRUE(finished.wait(20000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Gone(pid); }, 10000)) << worker;
    if (!Gone(pid)) kill(pid, SIGKILL);
  }
}

}  // namespace
