#pragma once
// Shared helpers of the window tests.

#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "graph/Messages.h"

// Records every message box instead of showing it; restores the previous handler.
class MessageRecorder {
 public:
  MessageRecorder() {
    previous_ = SetMessageHandler(
        [this](const std::string& text, const std::string& caption) { boxes.emplace_back(text, caption); });
  }
  ~MessageRecorder() { SetMessageHandler(previous_); }

  std::vector<std::pair<std::string, std::string>> boxes;  // text, caption

 private:
  MessageHandler previous_;
};

// A folder of test files that disappears with the test.
class TestFolder {
 public:
  std::string Path(const std::string& name) const {
    return folder_.filePath(QString::fromStdString(name)).toStdString();
  }
  std::string Write(const std::string& name, const std::string& content) const {
    const std::string path = Path(name);
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

 private:
  QTemporaryDir folder_;
};
