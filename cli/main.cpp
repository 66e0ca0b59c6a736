// quenlor-cli: the core of the workbench without windows.
#include <cstdio>
#include <cstring>
#include <string>

#include "Commands.h"

namespace {

struct Command {
  const char* name;
  int (*run)(const Args&);
  const char* usage;
};

const Command kCommands[] = {
    {"index", RunIndex, "index LIB"},
    {"show", RunShow, "show LIB K"},
    {"text", RunText, "text LIB K"},
    {"input", RunInput, "input OUT LIB K [LIB2 K2]"},
    {"render", RunRender, "render LIB K OUT.png|OUT.svg|OUT.tex|OUT.graphml|OUT.dot [--width CM] [--large]"},
    {"gallery", RunGallery,
     "gallery LIB OUT.pdf|OUT.svg|OUT.tex [--where EXPR] [--columns-per-row N] [--label "
     "number,name,COLUMN...]"},
    {"force", RunForce, "force LIB K [--positions FILE | --seed S] --steps N [--set NAME=VALUE ...]"},
    {"convert", RunConvert, "convert IN OUT   (.drg, .g6, .s6, .edges)"},
    {"table", RunTable,
     "table LIB [--columns a,b,...] [--where EXPR] [--sort [-]COL] [--format tsv|csv|json]"},
    {"duplicates", RunDuplicates, "duplicates LIB"},
    {"batch", RunBatch, "batch PATTERN_LIB K LIB [--reverse] [--out FILE]"},
    {"census", RunCensus,
     "census N1 N2 [--columns a,b,...] [--where EXPR] [--pair a,b] [--part R/M | --res-mod r/m]\n"
     "                     [--checkpoint FILE [--checkpoint-every SECONDS]] [--out FILE.json] [--progress]\n"
     "                     [--threads T] [--matches FILE]"},
    {"census-merge", RunCensusMerge, "census-merge OUT.json SHARD.json..."},
};

void PrintUsage(std::FILE* to) {
  std::fprintf(to, "usage: quenlor-cli COMMAND ARGS...\n");
  for (const Command& c : kCommands) std::fprintf(to, "  quenlor-cli %s\n", c.usage);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
    PrintUsage(argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  for (const Command& c : kCommands) {
    if (std::strcmp(argv[1], c.name) == 0) return c.run(Args(argv + 2, argv + argc));
  }
  std::fprintf(stderr, "quenlor-cli: unknown command '%s'\n", argv[1]);
  PrintUsage(stderr);
  return 2;
}
