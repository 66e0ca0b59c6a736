#pragma once
// A fresh folder below the system's temporary folder, removed with everything in it: the one
// temporary-folder helper of the tests.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

struct TempDir {
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quenlor-test-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The path of name inside the folder.
  std::string File(const std::string& name) const { return (path / name).string(); }
  // Writes content to name inside the folder and returns its path.
  std::string Write(const std::string& name, const std::string& content) const {
    const std::string file = File(name);
    std::ofstream(file, std::ios::binary) << content;
    return file;
  }
  // The folder with a final '/', the form AppDir takes.
  std::string Slash() const { return path.string() + "/"; }

  std::filesystem::path path;
};
