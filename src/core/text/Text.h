#pragma once
// Small text rules every part shares: whole numbers as typed or given on a command line, and
// file name extensions. No Qt.

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

// A whole decimal number of type Integer: blanks (space, tab) around it and one '+' before it
// allowed, nothing else; none when the text holds anything more or the value does not fit.
template <typename Integer>
std::optional<Integer> ParseInteger(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  if (text.front() == '+') text.remove_prefix(1);
  Integer value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The extension of the path's file name from its last '.', in ASCII lower case (".png"); empty
// when the file name has none.
std::string LowerExtension(const std::string& path);

// Whether the path's file name ends in extension (given in lower case, dot included) without
// regard to ASCII case.
bool HasExtension(const std::string& path, std::string_view extension);

// text as XML character data: &, < and > written as entities, every other byte kept.
std::string XmlEscaped(std::string_view text);

// A count with its noun in words: "1 graph", "2 graphs", "0 graphs" (the plural adds an s).
std::string CountOf(long long count, std::string_view noun);
