/*
 * Sorts the command line into flags, files to open and messages about what is left out.
 * ParseProgramArguments takes the arguments once, in order, and asks FileToOpenFromPath about
 * those that are not options.
 */
#include "program/ProgramArguments.h"

#include <algorithm>
#include <filesystem>

#include "formats/NautyLibrary.h"
#include "text/Text.h"

bool FileToOpenFromPath(const std::string& path, FileToOpen& file) {
  const std::string extension = LowerExtension(path);
  const bool library = extension == ".drg" || IsNautyLibrary(path);
  if (!library && extension != ".rep") return false;
  std::error_code ec;
  // absolute does not need the file to exist; should it fail, the path is passed on as given.
  const std::filesystem::path full = std::filesystem::absolute(path, ec);
  file = {library ? FileToOpen::Kind::Library : FileToOpen::Kind::Report,
          ec ? path : full.lexically_normal().string()};
  return true;
}

ProgramArguments ParseProgramArguments(const std::vector<std::string>& args) {
  ProgramArguments result;
  bool options = true;
  for (const std::string& arg : args) {
    if (options && arg == "--") {
      // From here on "-a.drg" is taken as a file, and a second "--" is no longer special.
      options = false;
    } else if (options && (arg == "--help" || arg == "-h")) {
      result.help = true;
    } else if (options && arg == "--version") {
      result.version = true;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      result.leftOut.push_back("unknown option '" + arg + "' left out");
    } else if (FileToOpen file; FileToOpenFromPath(arg, file)) {
      // kind has no default value, so file may be read only after FileToOpenFromPath has returned
      // true.
      result.files.push_back(file);
    } else {
      result.leftOut.push_back("'" + arg +
                               "' is neither a library (.drg, .g6, .s6, .edges) nor a .rep report; left out");
    }
  }
  return result;
}

// The extensions named here and in the message above repeat what FileToOpenFromPath accepts; a new
// one has to be added in each place.
std::string ProgramUsage() {
  return "usage: quenlor [--help] [--version] [FILE...]\n"
         "\n"
         "Start in a workspace folder (the one that holds data/ and Plugins/).\n"
         "Each FILE opens in its own window: a .drg graph library, a .g6, .s6 or\n"
         ".edges file of graphs (opened as a library), or a .rep report.\n"
         "\n"
         "  -h, --help   show this text and exit\n"
         "  --version    show the version and exit\n";
}
