/*
 * Sorts each command-line word into a known option, an unknown option or a word of the command, in
 * one left-to-right pass that ends at the first fault.
 */
#include "Options.h"

namespace {

bool NamesAnOption(OptionWords words, const std::string& word) {
  switch (words) {
    case OptionWords::All:
      return true;
    case OptionWords::Dashed:
      return word.starts_with("--");
    case OptionWords::DashedNotNumbers:
      return word.size() > 2 && word.starts_with("--") && !(word[2] >= '0' && word[2] <= '9');
  }
  return false;
}

}  // namespace

Fault ReadOptions(const Args& args, const std::vector<CliOption>& options, const CliSyntax& syntax,
                  const std::function<Fault(const std::string& word)>& word) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const CliOption* option = nullptr;
    for (const CliOption& o : options) {
      if (o.name == a) option = &o;
    }
    // With IsAWord an unknown option never gets past this test, so syntax.unknownOption may be
    // empty, as render leaves it.
    if (!option && (!NamesAnOption(syntax.words, a) || syntax.unknown == UnknownOption::IsAWord)) {
      if (Fault fault = word(a); !fault.empty()) return fault;
      continue;
    }
    if (!option && syntax.unknown == UnknownOption::Refused) return syntax.unknownOption(a);
    std::string value;
    // Under TakesAValue an unknown option reaches this point too: as the last word it reports a
    // missing value, otherwise it is refused below.
    if (!option || option->takesValue) {
      if (i + 1 == args.size()) return syntax.missingValue(a);
      value = args[++i];
    }
    if (!option) return syntax.unknownOption(a);
    if (Fault fault = option->take(value); !fault.empty()) return fault;
  }
  return {};
}
