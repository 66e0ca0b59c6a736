// Writing the files the program makes: whatever stands at the name is replaced, never written
// through.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "formats/FileWriting.h"
#include "formats/LibraryFile.h"
#include "support/TempFile.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FileWritingTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder);
    std::ofstream(elsewhere, std::ios::binary) << "precious";
  }
  void TearDown() override { fs::remove_all(folder); }

  const fs::path folder = fs::path(testing::TempDir()) / ("quenlor-writing-" + std::to_string(::getpid()));
  const fs::path target = folder / "~temp.drg";
  const fs::path elsewhere = folder / "elsewhere";
};

TEST_F(FileWritingTest, WhatStandsAtTheNameIsReplacedAndNothingElseIsWritten) {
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
      {"a named pipe", [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    fs::remove(target);
    c.plant(target, elsewhere);
    EXPECT_TRUE(WriteReplacing(target.string(), "new text")) << c.name;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target))) << c.name;
    EXPECT_EQ(Read(target), "new text") << c.name;
    EXPECT_EQ(Read(elsewhere), "precious") << c.name;
    EXPECT_FALSE(fs::exists(elsewhere.string() + ".new")) << c.name;
  }
}

TEST_F(FileWritingTest, FoldersAndMissingFoldersFailAndDevicesStay) {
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
  fs::create_symlink(elsewhere, target);
  EXPECT_FALSE(AppendToRegularFile(target.string(), "[Data]\r\n"));
  EXPECT_EQ(Read(elsewhere), "precious");
  fs::remove(target);
  ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
  EXPECT_FALSE(AppendToRegularFile(target.string(), "[Data]\r\n"));  // no reader: no wait either
  fs::remove(target);
  EXPECT_FALSE(AppendToRegularFile(target.string(), "[Data]\r\n"));
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(FileWritingTest, InputFilesReplaceALinkAtTheirName) {
  const std::string library =
      "2\r\nP3\r\n3\r\n2 0\r\n1 3 0\r\n2 0\r\n*1\r\nS4\r\n4\r\n2 3 4 0\r\n1 0\r\n1 0\r\n1 0\r\n";
  std::ofstream(folder / "lib.drg", std::ios::binary) << library;
  fs::create_symlink(elsewhere, target);
  EXPECT_EQ(WriteSingleInput((folder / "lib.drg").string(), 1, target.string()), InputWrite::Written);
  EXPECT_EQ(Read(elsewhere), "precious");
  EXPECT_EQ(Read(target), "P3\r\n3\r\n2 0 \r\n1 3 0 \r\n2 0 \r\n*\r\n");
}

}  // namespace
