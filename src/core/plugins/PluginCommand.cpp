/*
 * Turns an INI path value and the arguments of a run into a program, its argument list and two
 * text forms of both. BuildPluginCommand takes the words from SplitCommandWords and uses QuoteWord
 * for the shown line only, so the argument list itself carries no added quotes. FileArgument
 * stands apart and prepares a file name.
 */
#include "plugins/PluginCommand.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::vector<std::string> SplitCommandWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') {
      // A quote only switches grouping and does not end a word: a"b c"d gives the one word ab cd.
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inWord) words.push_back(std::move(word));
      // A moved-from string has no specified content, so it is emptied before the next word.
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  // A quote left open groups everything up to the end of the text into this last word.
  if (inWord) words.push_back(std::move(word));
  return words;
}

std::string FileArgument(const std::string& path) {
  std::error_code ec;
  // With an error code these calls report failure instead of throwing, and a failed check counts
  // as a missing file.
  if (path.empty() || !fs::exists(path, ec)) return {};
  fs::path full = fs::absolute(path, ec);
  return ec ? std::string() : full.lexically_normal().string();
}

std::string QuoteWord(const std::string& word) {
  // Characters no shell acts on; a leading ~ would be a home folder.
  const auto plain = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("_./:=+@%,~-").find(c) != std::string_view::npos;
  };
  if (!word.empty() && word.front() != '~' && std::all_of(word.begin(), word.end(), plain)) return word;
  // Inside single quotes nothing is special; a quote itself closes, is escaped and reopens.
  std::string quoted = "'";
  // For example, it's becomes 'it'\''s', which a shell joins into one word.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + '\'';
}

PluginCommand BuildPluginCommand(const std::string& appDir, const std::string& pluginFolder,
                                 const std::string& path, const std::vector<std::string>& runArguments) {
  PluginCommand command;
  const std::string folder = appDir + pluginFolder;
  std::vector<std::string> words = SplitCommandWords(path);
  // Joined as text, not with operator/, so that an absolute word stays below the folder.
  command.program =
      fs::path(folder + (words.empty() ? std::string() : words.front())).lexically_normal().string();
  if (!words.empty()) words.erase(words.begin());
  command.arguments = std::move(words);
  command.arguments.insert(command.arguments.end(), runArguments.begin(), runArguments.end());

  // Arguments "a b" and "c" read a b c here but 'a b' c in shownLine, so only the list keeps their
  // borders exactly.
  command.commandLine = command.program;
  command.shownLine = QuoteWord(command.program);
  for (const std::string& argument : command.arguments) {
    command.commandLine += " " + argument;
    command.shownLine += " " + QuoteWord(argument);
  }
  return command;
}
