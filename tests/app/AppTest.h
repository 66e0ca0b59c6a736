#pragma once
// Shared helpers of the window tests.

#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "support/MessageRecorder.h"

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
