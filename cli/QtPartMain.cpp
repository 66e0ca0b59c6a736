// quenlor-cli-qt: the quenlor-cli commands that need Qt. quenlor-cli execs it with its own
// argument list (the command name is the first word after the program).
#include <cstdio>
#include <cstring>

#include "Commands.h"

int main(int argc, char** argv) {
  const struct {
    const char* name;
    int (*run)(const Args&);
  } commands[] = {{"render", RunRender}, {"gallery", RunGallery}, {"batch", RunBatch}};
  if (argc >= 2) {
    for (const auto& c : commands) {
      if (std::strcmp(argv[1], c.name) == 0) return c.run(Args(argv + 2, argv + argc));
    }
  }
  std::fprintf(stderr, "quenlor-cli-qt: run by quenlor-cli render, gallery or batch\n");
  return 2;
}
