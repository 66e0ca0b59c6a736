// The INI reader and the plug-in list built from it take any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const IniSection& section : ParseIni(text)) {
    (void)IniValue(section, "Path");
    (void)IniValue(section, "InType");
  }
  return 0;
}
