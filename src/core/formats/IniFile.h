#pragma once
// A small reader of INI (profile) files that keeps the sections in file order.
// No Qt: the plug-in registry and its tests use it without a display.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct IniSection {
  std::string name;
  // The key-value pairs in file order, keys and values trimmed of blanks and tabs.
  std::vector<std::pair<std::string, std::string>> values;
};

// Parses INI text. A line is ended by LF, CR, CR LF or a NUL byte. A line whose first
// non-blank character is '[' and that holds a ']' opens a section named by the trimmed text
// between them (sections with an empty name are skipped, with their keys); a line with '='
// inside a section gives a key-value pair; every other line is ignored. A UTF-8 byte order
// mark at the start is skipped. Linear in the length of the text.
std::vector<IniSection> ParseIni(std::string_view text);

// Reads and parses the file at path; a missing or unreadable file gives no sections.
// Only the first kMaxIniBytes bytes of a larger file are read.
inline constexpr size_t kMaxIniBytes = size_t{1} << 20;
std::vector<IniSection> ReadIniFile(const std::string& path);

// The value of the first key of section that equals key without regard to ASCII case;
// an empty text when there is none.
std::string IniValue(const IniSection& section, std::string_view key);
