#pragma once
// Fake plug-ins: small shell scripts that tests write into a temporary AppDir.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Writes an executable script with body at path (folders created).
inline void WriteScript(const std::filesystem::path& path, const std::string& body) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << "#!/bin/sh\n" << body << "\n";
  chmod(path.c_str(), 0755);
}

// A script body that records its working directory and arguments, NUL-separated, in args.bin
// of its working directory.
inline const char* kRecordArguments = "{ pwd; printf '%s\\0' \"$@\"; } > args.bin\n";

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a recording script saw: its working directory, then each argument.
inline std::vector<std::string> RecordedCall(const std::filesystem::path& dir) {
  std::string bytes = ReadBytes(dir / "args.bin");
  std::vector<std::string> parts;
  size_t newline = bytes.find('\n');
  if (newline == std::string::npos) return parts;
  parts.push_back(bytes.substr(0, newline));
  size_t pos = newline + 1;
  for (size_t end; (end = bytes.find('\0', pos)) != std::string::npos; pos = end + 1) {
    parts.push_back(bytes.substr(pos, end - pos));
  }
  return parts;
}
