/*
 * Turns a generator's command line into checked options, a library path and a size range, and
 * lists the sizes that range covers. One left-to-right pass matches each option against the
 * caller's specs and tests its value's form, while the other words are collected and read
 * afterwards as path, smallest size, largest size and step. The first problem found is kept as the
 * error and parsing goes on, so callers must look at the error before using the rest.
 */
#include "GeneratorArguments.h"

#include <charconv>
#include <cstdio>
#include <limits>

// Scans to the end without stopping, so a repeated option yields its last value. The pointer
// refers into options and is invalidated when that vector changes.
const std::string* GeneratorArguments::Option(std::string_view name) const {
  const std::string* found = nullptr;
  for (const auto& [key, value] : options) {
    if (key == name) found = &value;
  }
  return found;
}

std::vector<int32_t> GeneratorArguments::Sizes() const {
  std::vector<int32_t> sizes;
  if (!error.empty()) return sizes;
  // With 3, 10 and 3 this gives 3, 6, 9: at 9 only 1 is left, less than the step. The loop ends
  // only because a valid command line has a step of at least 1.
  for (int64_t n = minSize;; n += step) {
    sizes.push_back(static_cast<int32_t>(n));
    if (maxSize - n < step) break;  // also keeps n + step from overflowing
  }
  return sizes;
}

namespace {

// Two whole numbers joined by one character, "3:5" or "1/4"; which character is the program's
// to check.
bool IsWholePair(std::string_view text) {
  // Starting at 1 leaves a leading sign to the first number. The first character that is neither
  // digit nor blank is the separator, so "3::5" fails on ":5".
  for (size_t at = 1; at + 1 < text.size(); ++at) {
    const char c = text[at];
    if ((c < '0' || c > '9') && c != ' ' && c != '\t')
      return ParseInteger<int64_t>(text.substr(0, at)) && ParseInteger<int64_t>(text.substr(at + 1));
  }
  return false;
}

bool Fits(OptionValue kind, std::string_view text) {
  switch (kind) {
    case OptionValue::None:
      return false;
    case OptionValue::Whole:
      // The unsigned attempt admits values from 2^63 up to 2^64 - 1, which the signed one refuses.
      return ParseInteger<int64_t>(text).has_value() || ParseInteger<uint64_t>(text).has_value();
    case OptionValue::WholePair:
      return IsWholePair(text);
    case OptionValue::Range:
      // Equal first and last colon positions mean one colon or none: "4:6" passes, "4:6:8" does
      // not. The order of the bounds is not compared.
      return text.find_first_not_of("0123456789:+ \t") == std::string_view::npos &&
             text.find_first_of("0123456789") != std::string_view::npos && text.find(':') == text.rfind(':');
    case OptionValue::WholeList:
      return text.find_first_not_of("0123456789,+ \t") == std::string_view::npos &&
             text.find_first_of("0123456789") != std::string_view::npos;
  }
  return false;
}

const char* Expected(OptionValue kind) {
  switch (kind) {
    case OptionValue::WholePair:
      return "two whole numbers such as 3:5";
    case OptionValue::Range:
      return "a range such as 4, 4:6, 4: or :6";
    case OptionValue::WholeList:
      return "whole numbers joined by commas such as 3,1,1,1";
    default:
      return "a whole number";
  }
}

const OptionSpec* FindSpec(const std::vector<OptionSpec>& specs, std::string_view name) {
  for (const OptionSpec& s : specs) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

std::string CheckSizes(GeneratorArguments& a, const std::vector<std::string>& positional, int64_t sizeLimit) {
  if (positional.size() != 4)
    return "expected LIBRARY MIN MAX STEP, got " + std::to_string(positional.size()) + " arguments";
  const char* names[] = {"smallest size", "largest size", "step"};
  int64_t* fields[] = {&a.minSize, &a.maxSize, &a.step};
  for (int i = 0; i < 3; ++i) {
    // positional[0] is the library path, hence the shift by one.
    std::optional<int64_t> v = ParseInteger<int64_t>(positional[i + 1]);
    if (!v) return std::string(names[i]) + " '" + positional[i + 1] + "' is not a whole number";
    *fields[i] = *v;
  }
  if (a.minSize < 1) return "the smallest size must be at least 1";
  if (a.maxSize < a.minSize) return "the largest size is below the smallest size";
  if (a.maxSize > sizeLimit) return "sizes above " + std::to_string(sizeLimit) + " are not supported";
  if (a.step < 1) return "the step must be at least 1";
  return "";
}

}  // namespace

GeneratorArguments ParseGeneratorArguments(int argc, const char* const* argv,
                                           const std::vector<OptionSpec>& specs, int64_t sizeLimit) {
  GeneratorArguments a;
  std::vector<std::string> positional;
  auto isOption = [](std::string_view word) { return word.size() > 2 && word.substr(0, 2) == "--"; };
  // wordsFrom[i]: the words from argv[i] on that are not options.
  std::vector<int> wordsFrom(static_cast<size_t>(argc) + 1, 0);
  // Filled from the back; the extra last entry stays 0, so the lookup at i + 2 below stays in
  // bounds.
  for (int i = argc - 1; i >= 1; --i) wordsFrom[i] = wordsFrom[i + 1] + (isOption(argv[i]) ? 0 : 1);
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (isOption(arg)) {
      std::string_view name = arg;
      std::string value;
      // Kept apart from value so that "--seed=" counts as an empty value given and does not take
      // the next word.
      bool hasValue = false;
      if (size_t eq = arg.find('='); eq != std::string_view::npos) {
        name = arg.substr(0, eq);
        value = std::string(arg.substr(eq + 1));
        hasValue = true;
      }
      const OptionSpec* option = FindSpec(specs, name);
      if (!option) {
        if (a.error.empty()) a.error = "unknown option '" + std::string(name) + "'";
        continue;
      }
      const bool takesValue = option->value != OptionValue::None;
      // The next word is the value unless it is needed for LIBRARY MIN MAX STEP, so an option
      // left without its value cannot take the library's place.
      if (takesValue && !hasValue && i + 1 < argc && !isOption(argv[i + 1]) &&
          static_cast<int>(positional.size()) + wordsFrom[i + 2] >= 4) {
        // For "--seed 7 lib 3 10 1" four words follow the 7, so it is taken, and advancing i keeps
        // it out of positional. For "--seed lib 3 10 1" only three follow lib, so the option is
        // reported as lacking its value.
        value = argv[++i];
        hasValue = true;
      }
      if (takesValue && !hasValue) {
        if (a.error.empty()) a.error = "option " + std::string(name) + " needs " + Expected(option->value);
        continue;
      }
      if (takesValue && !Fits(option->value, value)) {
        if (a.error.empty())
          a.error =
              "option " + std::string(name) + " needs " + Expected(option->value) + ", not '" + value + "'";
      } else if (!takesValue && hasValue) {
        if (a.error.empty()) a.error = "option " + std::string(name) + " takes no value";
      }
      a.options.emplace_back(std::string(name), value);
    } else {
      positional.emplace_back(arg);
    }
  }
  if (!positional.empty()) a.libraryPath = positional[0];
  std::string sizeError = CheckSizes(a, positional, sizeLimit);
  // An option error outranks a size error, which may merely follow from it.
  if (a.error.empty()) a.error = sizeError;
  return a;
}

int RejectArguments(const char* program, const std::string& error, const char* usage) {
  std::fprintf(stderr, "%s: %s\nusage: %s\n", program, error.c_str(), usage);
  return 2;
}
