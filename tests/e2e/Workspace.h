#pragma once
// A temporary AppDir made like the demo workspace: its libraries in data/, both INI
// files and the shipped plug-in programs in Plugins/Search and Plugins/Gener. The
// process works in it while the object lives, so a main window made meanwhile takes it
// as its AppDir.

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "support/TempDir.h"

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::string bytes(static_cast<size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

class Workspace {
  TempDir folder_;  // made first and removed last, after the working folder is given back

 public:
  Workspace() : root(folder_.path), previous_(fs::current_path()) {
    fs::copy(QUENLOR_SOURCE_WORKSPACE, root, fs::copy_options::recursive);
    fs::create_directories(root / "Plugins/Search");
    fs::create_directories(root / "Plugins/Gener");
    for (const char* program : {QUENLOR_SEARCH_PLUGINS}) fs::copy(program, root / "Plugins/Search");
    for (const char* program : {QUENLOR_GENERATOR_PLUGINS}) fs::copy(program, root / "Plugins/Gener");
    fs::current_path(root);
  }
  ~Workspace() { fs::current_path(previous_); }
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  std::string AppDir() const { return root.string() + "/"; }
  std::string Path(const std::string& relative) const { return (root / relative).string(); }
  std::string Write(const std::string& relative, const std::string& content) const {
    fs::create_directories((root / relative).parent_path());
    std::ofstream(root / relative, std::ios::binary) << content;
    return Path(relative);
  }
  // A shell script that stands in for a plug-in (a fault the shipped ones never make).
  std::string WriteScript(const std::string& relative, const std::string& body) const {
    const std::string path = Write(relative, "#!/bin/sh\n" + body + "\n");
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
    return path;
  }
  std::string Bytes(const std::string& relative) const { return ReadBytes(root / relative); }

  // Every regular file below the root with a digest of its bytes.
  std::map<std::string, std::string> Checksums() const {
    std::map<std::string, std::string> sums;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      uint64_t hash = 14695981039346656037ull;  // FNV-1a
      for (unsigned char c : ReadBytes(entry.path())) hash = (hash ^ c) * 1099511628211ull;
      sums[fs::relative(entry.path(), root).string()] =
          std::to_string(entry.file_size()) + ":" + std::to_string(hash);
    }
    return sums;
  }

  fs::path root;

 private:
  fs::path previous_;
};

// Runs action on the first modal window of type T that shows, from inside its modal loop.
template <class T>
void OnModal(std::function<void(T*)> action) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, action] {
    if (T* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      action(window);
    }
  });
  timer->start();
}
