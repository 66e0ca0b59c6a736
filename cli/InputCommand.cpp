#include <cstdio>

#include "Commands.h"

int RunInput(const Args&) {
  std::fprintf(stderr, "quenlor-cli: this command is not built yet\n");
  return 1;
}
