#pragma once
// A fresh folder below the system's temporary folder, removed with everything in it.

#include <stdlib.h>

#include <filesystem>
#include <string>

struct TempDir {
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quenlor-plugins-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder with a final '/', the form AppDir takes.
  std::string Slash() const { return path.string() + "/"; }

  std::filesystem::path path;
};
