#pragma once
// The plug-in registry: one record per section of a plug-in INI file, in file order.
// No Qt; the main window builds its submenus from these lists.

#include <cstdint>
#include <string>
#include <vector>

enum class InType : uint8_t { Pair = 0, Single = 1 };
enum class OutType : uint8_t { Substitutions = 0, Text = 1 };

struct MenuItemDescrTag {
  std::string path;  // "Path": the program relative to the kind's plug-in folder, maybe with words after it
  std::string caption;  // the section name
  InType inType = InType::Pair;
  OutType outType = OutType::Substitutions;
};

// The INI files, relative to AppDir, and the folders their programs live in.
inline constexpr const char* kSearchIni = "Plugins/Search/Search.ini";
inline constexpr const char* kGeneratorIni = "Plugins/Gener/Gener.ini";
inline constexpr const char* kSearchFolder = "Plugins/Search/";
inline constexpr const char* kGeneratorFolder = "Plugins/Gener/";
inline constexpr const char* kBatchIni = "Plugins/Batch/Batch.ini";
inline constexpr const char* kBatchFolder = "Plugins/Batch/";

// Reads the plug-ins of the INI file at iniPath, one per section in file order. "InType" and
// "OutType" are matched exactly ("Pair"/"Single", "Substitutions"/"Text"); an absent or unknown
// value keeps Pair and Substitutions. A missing file gives an empty list.
std::vector<MenuItemDescrTag> ReadPluginList(const std::string& iniPath);

// What the library of a batch entry holds, from its "InType": the hosts of the chosen tree
// ("Hosts", also when absent or unknown), the patterns to find in it ("Patterns"), or graphs
// that need no chosen tree ("Single").
enum class BatchInType : uint8_t { Hosts, Patterns, Single };

struct BatchItemTag {
  std::string path;     // as for the other kinds, relative to Plugins/Batch/
  std::string caption;  // the section name
  BatchInType inType = BatchInType::Hosts;
};

// The batch plug-ins of the INI file at iniPath, one per section in file order; a missing file
// gives an empty list.
std::vector<BatchItemTag> ReadBatchPluginList(const std::string& iniPath);

// The menu captions with an access key each, as a menu that assigns them itself shows them:
// a caption that marks its key with '&' keeps it; every other caption gets '&' before its
// first ASCII letter or digit whose key no other entry uses yet. Entries without a free key
// stay as they are.
std::vector<std::string> WithAccessKeys(const std::vector<std::string>& captions);
