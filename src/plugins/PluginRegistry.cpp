/*
 * Turns each section of an ini file into a plugin menu entry, in the order ReadIniFile returns
 * them, with the section name as caption.
 */
#include "plugins/PluginRegistry.h"

#include "platform/IniFile.h"

std::vector<MenuItemDescrTag> ReadPluginList(const std::string& iniPath) {
  std::vector<MenuItemDescrTag> plugins;
  for (const IniSection& section : ReadIniFile(iniPath)) {
    MenuItemDescrTag d;
    d.path = IniValue(section, "Path");
    d.caption = section.name;
    const std::string inType = IniValue(section, "InType");
    // Matching is exact; other text leaves the field's default.
    if (inType == "Single") d.inType = InType::Single;
    const std::string outType = IniValue(section, "OutType");
    if (outType == "Text") d.outType = OutType::Text;
    plugins.push_back(std::move(d));
  }
  return plugins;
}
