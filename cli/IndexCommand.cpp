#include "Commands.h"
#include "GraphArgument.h"
#include "formats/LibraryFile.h"

int RunIndex(const Args& args) {
  if (args.size() != 1) return Fail("usage: index LIB");
  LibraryIndex index;
  if (!ReadLibraryIndex(args[0], index)) return Fail("cannot open the library " + args[0]);
  nlohmann::ordered_json entries = nlohmann::ordered_json::array();
  for (const LibraryEntry& entry : index.entries) {
    entries.push_back({{"name", entry.name}, {"offset", entry.offset}, {"size", entry.size}});
  }
  PrintJson({{"fileName", index.fileName}, {"count", index.count}, {"entries", std::move(entries)}});
  return 0;
}
