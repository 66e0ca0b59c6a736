#include "GeneratorArguments.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace {

// Blanks around the number are allowed, as a typed edit may hold them.
template <typename Integer>
std::optional<Integer> ParseWhole(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  if (text.front() == '+') text.remove_prefix(1);
  Integer value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<int64_t> ParseInteger(std::string_view text) { return ParseWhole<int64_t>(text); }
std::optional<uint64_t> ParseUnsigned(std::string_view text) { return ParseWhole<uint64_t>(text); }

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
  for (int64_t n = minSize;; n += step) {
    sizes.push_back(static_cast<int32_t>(n));
    if (maxSize - n < step) break;  // also keeps n + step from overflowing
  }
  return sizes;
}

namespace {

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
    std::optional<int64_t> v = ParseInteger(positional[i + 1]);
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
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.size() > 2 && arg.substr(0, 2) == "--") {
      std::string_view name = arg;
      std::string value;
      bool inlineValue = false;
      if (size_t eq = arg.find('='); eq != std::string_view::npos) {
        name = arg.substr(0, eq);
        value = std::string(arg.substr(eq + 1));
        inlineValue = true;
      }
      const OptionSpec* option = FindSpec(specs, name);
      if (!option) {
        if (a.error.empty()) a.error = "unknown option '" + std::string(name) + "'";
        continue;
      }
      if (option->takesValue && !inlineValue) {
        if (i + 1 >= argc) {
          if (a.error.empty()) a.error = "option " + std::string(name) + " needs a value";
          continue;
        }
        value = argv[++i];
      } else if (!option->takesValue && inlineValue) {
        if (a.error.empty()) a.error = "option " + std::string(name) + " takes no value";
      }
      a.options.emplace_back(std::string(name), value);
    } else {
      positional.emplace_back(arg);
    }
  }
  if (!positional.empty()) a.libraryPath = positional[0];
  std::string sizeError = CheckSizes(a, positional, sizeLimit);
  if (a.error.empty()) a.error = sizeError;
  return a;
}

int RejectArguments(const char* program, const std::string& libraryPath, const std::string& error,
                    const char* usage) {
  if (!libraryPath.empty()) {
    if (std::FILE* f = std::fopen(libraryPath.c_str(), "wb")) {
      std::fputs("0\r\n", f);
      std::fclose(f);
    }
  }
  std::fprintf(stderr, "%s: %s\nusage: %s\n", program, error.c_str(), usage);
  return 2;
}
