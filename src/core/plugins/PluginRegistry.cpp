/*
 * Maps the sections of an INI file to menu records and gives menu captions their access keys.
 * WithAccessKeys works in two passes: it first collects the keys marked by hand in all captions,
 * then hands out free ones, so an unmarked caption cannot take a key that is marked further down.
 */
#include "plugins/PluginRegistry.h"

#include <cctype>
#include <set>

#include "formats/IniFile.h"

std::vector<MenuItemDescrTag> ReadPluginList(const std::string& iniPath) {
  std::vector<MenuItemDescrTag> plugins;
  for (const IniSection& section : ReadIniFile(iniPath)) {
    MenuItemDescrTag d;
    d.path = IniValue(section, "Path");
    d.caption = section.name;
    const std::string inType = IniValue(section, "InType");
    if (inType == "Single") d.inType = InType::Single;
    const std::string outType = IniValue(section, "OutType");
    if (outType == "Text") d.outType = OutType::Text;
    plugins.push_back(std::move(d));
  }
  return plugins;
}

std::vector<BatchItemTag> ReadBatchPluginList(const std::string& iniPath) {
  std::vector<BatchItemTag> plugins;
  for (const IniSection& section : ReadIniFile(iniPath)) {
    BatchItemTag d;
    d.path = IniValue(section, "Path");
    d.caption = section.name;
    const std::string inType = IniValue(section, "InType");
    if (inType == "Patterns") d.inType = BatchInType::Patterns;
    if (inType == "Single") d.inType = BatchInType::Single;
    plugins.push_back(std::move(d));
  }
  return plugins;
}

namespace {

// Folds case so that F and f count as one key. tolower is undefined for negative values other than
// EOF, which a plain char may hold, hence the cast.
char KeyOf(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The position of the character a '&' marks, or npos ("&&" is a literal '&').
size_t MarkedKey(const std::string& caption) {
  // The bound leaves a '&' at the very end unmarked, as no character follows it, and also holds
  // for an empty caption.
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] != '&') return i + 1;
    // Steps over the second '&' of a pair; otherwise "A&&B" would seem to mark B.
    ++i;
  }
  return std::string::npos;
}

}  // namespace

std::vector<std::string> WithAccessKeys(const std::vector<std::string>& captions) {
  std::set<char> used;
  for (const std::string& caption : captions) {
    if (size_t key = MarkedKey(caption); key != std::string::npos) used.insert(KeyOf(caption[key]));
  }
  std::vector<std::string> result = captions;
  for (std::string& caption : result) {
    if (MarkedKey(caption) != std::string::npos) continue;
    for (size_t i = 0; i < caption.size(); ++i) {
      if (caption[i] == '&') {
        ++i;  // a literal "&&"
        continue;
      }
      // insert tells whether the key was free and reserves it in the same step, so isalnum has to
      // be tested first. "Find" and "Filter" become "&Find" and "F&ilter".
      if (std::isalnum(static_cast<unsigned char>(caption[i])) && used.insert(KeyOf(caption[i])).second) {
        caption.insert(i, 1, '&');
        break;
      }
    }
  }
  return result;
}
