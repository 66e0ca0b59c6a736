#include "GraphArgument.h"

#include <charconv>
#include <cstdio>
#include <iostream>

#include "formats/LibraryFile.h"

bool ReadGraphArgument(const std::string& library, const std::string& number, LibraryIndex& index, int& k) {
  const char* end = number.data() + number.size();
  const auto parsed = std::from_chars(number.data(), end, k);
  if (parsed.ec != std::errc() || parsed.ptr != end) {
    Fail("'" + number + "' is not a graph number");
    return false;
  }
  if (!ReadLibraryIndex(library, index)) {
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

void PrintJson(const nlohmann::ordered_json& document) {
  std::cout << document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

int Fail(const std::string& text) {
  std::fprintf(stderr, "quenlor-cli: %s\n", text.c_str());
  return 1;
}
