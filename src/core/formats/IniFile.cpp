/*
 * Turns INI text into sections and looks up values in them. ReadIniFile loads the start of a file
 * and hands it to ParseIni, which walks the text once, trimming views into it and copying out just
 * the names, keys and values it keeps. Malformed lines are dropped without an error. IniValue then
 * searches one parsed section linearly.
 */
#include "formats/IniFile.h"

#include <algorithm>
#include <fstream>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsLineEnd(char c) { return c == '\n' || c == '\r' || c == '\0'; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

}  // namespace

std::vector<IniSection> ParseIni(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());

  std::vector<IniSection> sections;
  bool inSection = false;  // false before the first section and inside one with an empty name
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = pos;
    while (end < text.size() && !IsLineEnd(text[end])) ++end;
    std::string_view line = Trim(text.substr(pos, end - pos));
    pos = end + 1;  // CR LF leaves an empty line behind, which is ignored

    if (line.starts_with('[')) {
      // Position 0 holds '[', so close is at least 1 and close - 1 cannot wrap; "[a]b]" gives the
      // name "a".
      size_t close = line.find(']');
      if (close == std::string_view::npos) continue;
      std::string_view name = Trim(line.substr(1, close - 1));
      // An empty name also ends the section before it, so the keys that follow are not added to
      // that one.
      inSection = !name.empty();
      if (inSection) sections.push_back({std::string(name), {}});
      continue;
    }
    size_t equals = line.find('=');
    if (!inSection || equals == std::string_view::npos) continue;
    // inSection guarantees that back() exists. The first '=' splits the line: "a=b=c" gives key
    // "a" and value "b=c".
    sections.back().values.emplace_back(std::string(Trim(line.substr(0, equals))),
                                        std::string(Trim(line.substr(equals + 1))));
  }
  return sections;
}

std::vector<IniSection> ReadIniFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string text(kMaxIniBytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer ends the read early; gcount then cuts off the unfilled NUL
  // bytes.
  text.resize(static_cast<size_t>(in.gcount()));
  return ParseIni(text);
}

std::string IniValue(const IniSection& section, std::string_view key) {
  for (const auto& [k, v] : section.values) {
    if (EqualsIgnoringCase(k, key)) return v;
  }
  return {};
}
