#pragma once
// The commands' option tables: each command lists its options and one loop reads the words in
// command-line order, so the first fault met is the one reported, where it stands.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Commands.h"

// A fault as a command words it, or empty when there is none.
using Fault = std::string;

struct CliOption {
  std::string_view name;                                // "--width"
  bool takesValue;                                      // the next word is its value, whatever it looks like
  std::function<Fault(const std::string& value)> take;  // value is empty for a flag
};

// Which words name options; the others are the command's own words.
enum class OptionWords {
  All,               // every word (force's options after LIB K)
  Dashed,            // "--" and what follows
  DashedNotNumbers,  // "--x" whose x is no digit, so "--5" stays a word
};

// What an unknown option does.
enum class UnknownOption {
  IsAWord,      // it is one of the command's own words
  Refused,      // a fault at once
  TakesAValue,  // it takes the next word as a known one would, then is a fault
};

struct CliSyntax {
  OptionWords words;
  UnknownOption unknown;
  std::function<Fault(const std::string& option)> missingValue;
  std::function<Fault(const std::string& option)> unknownOption;
};

// Reads args with options and syntax, handing the command's own words to word in order.
Fault ReadOptions(const Args& args, const std::vector<CliOption>& options, const CliSyntax& syntax,
                  const std::function<Fault(const std::string& word)>& word);
