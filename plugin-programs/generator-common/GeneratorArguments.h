#pragma once
// The generator command line: options first (from the INI Path), then the library path and the
// smallest size, the largest size and the step as the workbench appends them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/Text.h"

// What an option's value must look like. A following word of another kind is not taken as the
// value, so an option left without one cannot swallow the library path.
enum class OptionValue {
  None,       // a flag: "--unlabelled"
  Whole,      // a whole number: "--seed 7"
  WholePair,  // two whole numbers joined by one character: "--diameter 3:5", "--part 1/4"
  Range,      // nauty's range: "--leaves 4", "4:6", "4:" or ":6"
  WholeList,  // whole numbers joined by commas: "--degree-sequence 3,1,1,1"
};

struct OptionSpec {
  std::string_view name;  // "--seed"
  OptionValue value;
};

struct GeneratorArguments {
  std::string libraryPath;  // the first word that is not an option; empty when there is none
  int64_t minSize = 0;
  int64_t maxSize = 0;
  int64_t step = 0;
  std::vector<std::pair<std::string, std::string>> options;  // in command-line order; value empty for flags
  std::string error;                                         // empty when the command line is valid

  const std::string* Option(std::string_view name) const;  // the last value given, or null
  bool Has(std::string_view name) const { return Option(name) != nullptr; }
  // The sizes min, min+step, ... up to max.
  std::vector<int32_t> Sizes() const;
};

// Parses argv[1..argc-1]. Sizes must satisfy 1 <= min <= max <= sizeLimit and step >= 1;
// anything else sets error (the path is still filled in when it was given).
GeneratorArguments ParseGeneratorArguments(int argc, const char* const* argv,
                                           const std::vector<OptionSpec>& specs, int64_t sizeLimit);

// For invalid arguments: prints "<program>: <error>" and the usage to stderr and returns the exit
// code 2. Nothing is written: a slip on the command line must not cost a file.
int RejectArguments(const char* program, const std::string& error, const char* usage);
