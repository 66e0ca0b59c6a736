#pragma once
// The command of a plug-in start: a program and an argument list, never a shell line.
// No Qt.

#include <string>
#include <string_view>
#include <vector>

struct PluginCommand {
  std::string program;                 // full path of the program to start
  std::vector<std::string> arguments;  // each reaches the program as one argument, unchanged
  std::string commandLine;             // program and arguments joined by single blanks, unquoted
  std::string shownLine;               // the same as a shell would take it, words quoted where needed
};

// Splits an INI "Path" value into words at blanks and tabs; double quotes group a word that
// holds blanks and are removed ("" gives an empty word). There are no escapes.
std::vector<std::string> SplitCommandWords(std::string_view text);

// The form in which a file reaches a plug-in: its absolute path when the file exists,
// otherwise an empty argument.
std::string FileArgument(const std::string& path);

// The command for plug-in path of the folder pluginFolder (relative to appDir, which ends
// in '/'): the first word of path names the program below that folder, the further words
// come first among the arguments, then runArguments. A path without words names the folder
// itself, whose start then fails. The path is the user's own: "../" leads where it leads.
PluginCommand BuildPluginCommand(const std::string& appDir, const std::string& pluginFolder,
                                 const std::string& path, const std::vector<std::string>& runArguments);

// One word as the shown form writes it: in single quotes (a quote in it as '\'') when it is
// empty, starts with ~ or holds any character but letters, digits and _ . / : = + @ % , ~ -.
std::string QuoteWord(const std::string& word);
