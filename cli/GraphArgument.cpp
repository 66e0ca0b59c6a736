#include "GraphArgument.h"

#include <cstdio>
#include <iostream>

#include "formats/LibraryFile.h"
#include "text/Text.h"

bool ReadGraphArgument(const std::string& library, const std::string& number, LibraryIndex& index, int& k) {
  const std::optional<int> parsed = ParseInteger<int>(number);
  if (!parsed) {
    Fail("'" + number + "' is not a graph number");
    return false;
  }
  k = *parsed;
  if (!ReadLibraryIndexNoting(library, index)) {
    Fail("cannot open the library " + library);
    return false;
  }
  if (k < 1 || k > index.count) {
    Fail("the library " + library + " has no graph " + number + " (it holds " + std::to_string(index.count) +
         ")");
    return false;
  }
  return true;
}

bool ReadLibraryIndexNoting(const std::string& library, LibraryIndex& index) {
  LibraryNotes notes;
  const bool opened = ReadLibraryIndex(library, index, &notes);
  if (notes.skippedCount > 0) std::fprintf(stderr, "quenlor-cli: %s\n", notes.Summary(library).c_str());
  return opened;
}

void PrintJson(const nlohmann::ordered_json& document) {
  std::cout << document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

int Fail(const std::string& text) {
  std::fprintf(stderr, "quenlor-cli: %s\n", text.c_str());
  return 1;
}
