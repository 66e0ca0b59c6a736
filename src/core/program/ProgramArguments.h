#pragma once
// The command line of quenlor: options and the files to open at start. No Qt.

#include <string>
#include <vector>

struct FileToOpen {
  enum class Kind { Library, Report } kind;
  std::string path;  // made absolute: windows name their files by full path
};

struct ProgramArguments {
  bool help = false;
  bool version = false;
  std::vector<FileToOpen> files;  // in the order given
  // One message for each argument that is left out: an unknown option, or a file that is
  // neither a library nor a report. The program still starts.
  std::vector<std::string> leftOut;
};

// A .drg, .g6, .s6 or .edges path (any letter case) is a library, a .rep path a report;
// false for others.
bool FileToOpenFromPath(const std::string& path, FileToOpen& file);

// args without the program name. Files are told apart by extension, without regard to
// case: .drg, .g6, .s6 and .edges open a library window, .rep a report window. "--" ends the options.
ProgramArguments ParseProgramArguments(const std::vector<std::string>& args);
std::string ProgramUsage();
