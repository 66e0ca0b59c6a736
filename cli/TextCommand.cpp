#include <cstdio>

#include "Commands.h"

int RunText(const Args&) {
  std::fprintf(stderr, "quenlor-cli: this command is not built yet\n");
  return 1;
}
