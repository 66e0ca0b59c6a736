// Writing the files the program makes: whatever stands at the name is replaced, never written
// through.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "formats/FileWriting.h"
#include "formats/LibraryFile.h"
#include "support/TempFile.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps "\r\n" as written. A file that cannot be opened reads as an empty string, and
// links are followed, so the tests check the kind of file separately.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each test gets its own folder holding one file, elsewhere, whose content "precious" shows
// whether a write went through a link.
class FileWritingTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder);
    std::ofstream(elsewhere, std::ios::binary) << "precious";
  }
  void TearDown() override { fs::remove_all(folder); }

  // The process id keeps test processes that run at the same time apart. This member must stay
  // declared before the two paths built from it.
  const fs::path folder = fs::path(testing::TempDir()) / ("quenlor-writing-" + std::to_string(::getpid()));
  const fs::path target = folder / "~temp.drg";
  const fs::path elsewhere = folder / "elsewhere";
};

TEST_F(FileWritingTest, WhatStandsAtTheNameIsReplacedAndNothingElseIsWritten) {
  struct Case {
    const char* name;
    // The first argument is the name to be written, the second the file that links planted there
    // lead to.
    std::function<void(const fs::path&, const fs::path&)> plant;
  } cases[] = {
      {"nothing", [](const fs::path&, const fs::path&) {}},
      {"a regular file", [](const fs::path& at, const fs::path&) { std::ofstream(at) << "old content"; }},
      {"a link to a file", [](const fs::path& at, const fs::path& to) { fs::create_symlink(to, at); }},
      {"a dangling link",
       [](const fs::path& at, const fs::path& to) { fs::create_symlink(to.string() + ".new", at); }},
      {"a hard link", [](const fs::path& at, const fs::path& to) { fs::create_hard_link(to, at); }},
      {"a named pipe", [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    // Removes the link itself, not what it leads to. The name must be free, as creating a link or
    // pipe fails where something stands.
    fs::remove(target);
    c.plant(target, elsewhere);
    EXPECT_TRUE(WriteReplacing(target.string(), "new text")) << c.name;
    // symlink_status does not follow links, so a link left in place fails here even if it leads to
    // a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target))) << c.name;
    EXPECT_EQ(Read(target), "new text") << c.name;
    // In the hard link case both names share one file, so truncating it in place would destroy
    // this content too; only a new file under the name passes.
    EXPECT_EQ(Read(elsewhere), "precious") << c.name;
    // Appears only if the write followed the dangling link and created its target.
    EXPECT_FALSE(fs::exists(elsewhere.string() + ".new")) << c.name;
  }
}

TEST_F(FileWritingTest, FoldersAndMissingFoldersFailAndDevicesStay) {
  // The folder is empty, so a plain remove of the name would succeed in deleting it; the write has
  // to fail and leave it.
  fs::create_directory(target);
  EXPECT_FALSE(WriteReplacing(target.string(), "x"));
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_FALSE(WriteReplacing((folder / "no such folder/x.drg").string(), "x"));
  EXPECT_EQ(CreateReplacing((folder / "no such folder/x.drg").string()), -1);
  EXPECT_TRUE(WriteReplacing("/dev/null", "x"));  // chosen on purpose
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(FileWritingTest, AppendingNeedsARegularFileAtTheName) {
  std::ofstream(target, std::ios::binary) << "2\r\n";
  EXPECT_TRUE(AppendToRegularFile(target.string(), "[Data]\r\n"));
  EXPECT_EQ(Read(target), "2\r\n[Data]\r\n");

  fs::remove(target);
  // The link leads to a regular file and is still refused: what counts is the name itself, not
  // what it resolves to.
  fs::create_symlink(elsewhere, target);
  EXPECT_FALSE(AppendToRegularFile(target.string(), "[Data]\r\n"));
  EXPECT_EQ(Read(elsewhere), "precious");
  fs::remove(target);
  ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
  EXPECT_FALSE(AppendToRegularFile(target.string(), "[Data]\r\n"));  // no reader: no wait either
  fs::remove(target);
  // Appending never creates the file, so a missing one is a failure.
  EXPECT_FALSE(AppendToRegularFile(target.string(), "[Data]\r\n"));
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(FileWritingTest, InputFilesReplaceALinkAtTheirName) {
  // Two entries, P3 and S4. Number 1 picks P3, and the output is no byte copy: every row of
  // numbers gains a blank before its line end and the closing "*1" becomes a bare "*".
  const std::string library =
      "2\r\nP3\r\n3\r\n2 0\r\n1 3 0\r\n2 0\r\n*1\r\nS4\r\n4\r\n2 3 4 0\r\n1 0\r\n1 0\r\n1 0\r\n";
  std::ofstream(folder / "lib.drg", std::ios::binary) << library;
  fs::create_symlink(elsewhere, target);
  EXPECT_EQ(WriteSingleInput((folder / "lib.drg").string(), 1, target.string()), InputWrite::Written);
  EXPECT_EQ(Read(elsewhere), "precious");
  EXPECT_EQ(Read(target), "P3\r\n3\r\n2 0 \r\n1 3 0 \r\n2 0 \r\n*\r\n");
}

// Lists the entries themselves, dangling links, pipes and hidden files included, so a leftover
// temporary file of any name shows up.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// A result replaces what stands at its name (a link itself, never its target) with a file of
// its own, keeps the old file's permissions, and leaves nothing else in the folder.
TEST_F(FileWritingTest, AResultReplacesWhatStandsAtItsNameAndNothingElse) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&, const fs::path&)> plant;
  } cases[] = {
      {"nothing", [](const fs::path&, const fs::path&) {}},
      {"a regular file", [](const fs::path& at, const fs::path&) { std::ofstream(at) << "old content"; }},
      {"a link to a file", [](const fs::path& at, const fs::path& to) { fs::create_symlink(to, at); }},
      {"a dangling link",
       [](const fs::path& at, const fs::path& to) { fs::create_symlink(to.string() + ".new", at); }},
      {"a hard link", [](const fs::path& at, const fs::path& to) { fs::create_hard_link(to, at); }},
  };
  // Names that a writer might derive from the target. Each is planted as a link to elsewhere, so
  // opening one for writing would overwrite "precious".
  const std::string guesses[] = {".part", ".part-" + std::to_string(::getpid()), ".tmp"};
  for (const Case& c : cases) {
    fs::remove(target);
    c.plant(target, elsewhere);
    // Links at the names a temporary file could be guessed to have lead nowhere either.
    for (const std::string& guess : guesses) fs::create_symlink(elsewhere, target.string() + guess);
    std::string error;
    EXPECT_TRUE(WriteResultFile(target.string(), "new text", error)) << c.name << error;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target))) << c.name;
    EXPECT_EQ(Read(target), "new text") << c.name;
    EXPECT_EQ(Read(elsewhere), "precious") << c.name;
    EXPECT_EQ(Names(folder).size(), 5u) << c.name;  // the result, elsewhere and the three links
    for (const std::string& guess : guesses) fs::remove(target.string() + guess);
  }
  // Mode 0640 differs from the 0600 or 0644 a new file commonly gets, so the check below shows
  // that the mode was taken from the old file.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  std::string error;
  ASSERT_TRUE(WriteResultFile(target.string(), "again", error)) << error;
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A device or a named pipe at the name is written as it stands; one that cannot take the
// result is a failure that names it, and so is a pipe nobody reads or a folder.
TEST_F(FileWritingTest, DevicesAndPipesAreWrittenAsTheyStand) {
  const fs::path null = folder / "null", full = folder / "full", pipe = folder / "pipe";
  // On Linux, numbers 1,3 are the null device and 1,7 the full device, where every write fails for
  // lack of space. Making device nodes needs privileges; without them the test ends here.
  ASSERT_EQ(::mknod(null.c_str(), S_IFCHR | 0600, ::makedev(1, 3)), 0);
  ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0600, ::makedev(1, 7)), 0);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string error;
  EXPECT_TRUE(WriteResultFile(null.string(), "text", error)) << error;
  EXPECT_FALSE(WriteResultFile(full.string(), std::string(1 << 17, 'x'), error));
  EXPECT_NE(error.find(full.string()), std::string::npos) << error;
  EXPECT_FALSE(WriteResultFile(pipe.string(), "text", error));  // nobody reads: no endless wait
  EXPECT_NE(error.find("nobody reads"), std::string::npos) << error;

  std::string heard;
  // The reader sees the end of its input only when the writing side closes the pipe. heard is read
  // after join, so the two threads never touch it at once.
  std::thread reader([&] {
    std::ifstream in(pipe, std::ios::binary);
    heard.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  });
  EXPECT_TRUE(WriteResultFile(pipe.string(), "through the pipe", error)) << error;
  reader.join();
  EXPECT_EQ(heard, "through the pipe");

  for (const fs::path& p : {null, full}) EXPECT_TRUE(fs::is_character_file(fs::symlink_status(p))) << p;
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
  // No temporary file may remain beside a device or pipe.
  EXPECT_EQ(Names(folder), (std::set<std::string>{"elsewhere", "full", "null", "pipe"}));

  fs::create_directory(target);
  EXPECT_FALSE(WriteResultFile(target.string(), "x", error));
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_FALSE(WriteResultFile((folder / "no such folder/x.json").string(), "x", error));
}

// A result that cannot be written whole (here: past the file size limit) leaves the old file
// as it was and no temporary file; so does a signal that ends the program halfway.
TEST_F(FileWritingTest, AFailedOrKilledResultLeavesTheNameAsItWas) {
  std::ofstream(target) << "old content";
  // The limit is set in a child process because it would otherwise bind the whole test program.
  const pid_t limited = ::fork();
  if (limited == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // 1 MiB against a limit of 4096 bytes fails partway. With SIGXFSZ ignored the write returns an
    // error instead of killing the child. Exit code 3 reports the expected failure, and _exit
    // skips the exit handlers and buffers inherited from the parent.
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    ::_exit(WriteResultFile(target.string(), std::string(1 << 20, 'x'), error) ? 0 : 3);
  }
  int status = 0;
  ::waitpid(limited, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(Read(target), "old content");
  EXPECT_EQ(Names(folder), (std::set<std::string>{"elsewhere", "~temp.drg"}));

  // Carries one byte from the child, sent once the half result is flushed.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t killed = ::fork();
  if (killed == 0) {
    // ResultFile is used directly because WriteResultFile would finish in one call and leave no
    // halfway point to stop at.
    ResultFile result;
    std::string error;
    if (!result.Open(target.string(), error)) ::_exit(1);
    result.Stream() << "half of it" << std::flush;
    (void)!::write(ready[1], "x", 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  // Waits for that byte, so the signal cannot arrive before the temporary file exists.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_EQ(Names(folder).size(), 3u);  // the temporary file is there
  ::kill(killed, SIGTERM);
  ::waitpid(killed, &status, 0);
  // The child must die of the signal itself. If a handler merely returned, pause would return too
  // and the child would exit with 0. A signal's death runs no destructors, so the removal checked
  // below cannot rest on ResultFile's.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_EQ(Read(target), "old content");
  EXPECT_EQ(Names(folder), (std::set<std::string>{"elsewhere", "~temp.drg"}));
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
