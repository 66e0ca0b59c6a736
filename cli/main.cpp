// quenlor-cli: the core of the workbench without windows.
// The commands that need Qt (the drawings, and batch's plug-in run) live in a second program,
// quenlor-cli-qt, so that the others start without mapping Qt's libraries; this one hands them
// over with exec, so their output and exit status are that program's.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "Commands.h"

namespace {

struct Command {
  const char* name;
  int (*run)(const Args&);  // null: the command runs in quenlor-cli-qt
  const char* usage;
};

const Command kCommands[] = {
    {"index", RunIndex, "index LIB"},
    {"show", RunShow, "show LIB K"},
    {"text", RunText, "text LIB K"},
    {"input", RunInput, "input OUT LIB K [LIB2 K2]"},
    {"render", nullptr, "render LIB K OUT.png|OUT.svg|OUT.tex|OUT.graphml|OUT.dot [--width CM] [--large]"},
    {"gallery", nullptr,
     "gallery LIB OUT.pdf|OUT.svg|OUT.tex [--where EXPR] [--columns-per-row N] [--label "
     "number,name,COLUMN...]"},
    {"force", RunForce, "force LIB K [--positions FILE | --seed S] --steps N [--set NAME=VALUE ...]"},
    {"convert", RunConvert, "convert IN OUT   (.drg, .g6, .s6, .edges)"},
    {"table", RunTable,
     "table LIB|- [--columns a,b,...] [--where EXPR] [--sort [-]COL] [--format tsv|csv|json]"},
    {"duplicates", RunDuplicates, "duplicates LIB|-"},
    {"count", RunCount, "count LIB|- [--by a,b,...] [--where EXPR]"},
    {"batch", nullptr, "batch PATTERN_LIB K LIB [--reverse] [--out FILE]"},
    {"census", RunCensus,
     "census N1 N2 [--columns a,b,...] [--where EXPR] [--pair a,b] [--part R/M | --res-mod r/m]\n"
     "                     [--checkpoint FILE [--checkpoint-every SECONDS]] [--out FILE.json] [--progress]\n"
     "                     [--threads T] [--matches FILE]"},
    {"census-merge", RunCensusMerge, "census-merge OUT.json SHARD.json..."},
};

// The caller picks the stream: standard output when help was asked for, standard error when the
// call was wrong.
void PrintUsage(std::FILE* to) {
  std::fprintf(to, "usage: quenlor-cli COMMAND ARGS...\n");
  for (const Command& c : kCommands) std::fprintf(to, "  quenlor-cli %s\n", c.usage);
}

// quenlor-cli-qt beside this program (the build folder), else in the installed libexec/quenlor.
int ExecQtPart(char** argv) {
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) {
    std::fprintf(stderr, "quenlor-cli: cannot find this program's folder: %s\n", std::strerror(errno));
    return 127;
  }
  std::string folder(self, static_cast<size_t>(length));
  folder.erase(folder.rfind('/') + 1);
  const std::string beside = folder + "quenlor-cli-qt";
  const std::string installed = folder + "../libexec/quenlor/quenlor-cli-qt";
  const std::string& program = access(beside.c_str(), X_OK) == 0 ? beside : installed;
  execv(program.c_str(), argv);
  std::fprintf(stderr, "quenlor-cli: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
  return 127;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
    PrintUsage(argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  for (const Command& c : kCommands) {
    if (std::strcmp(argv[1], c.name) != 0) continue;
    return c.run ? c.run(Args(argv + 2, argv + argc)) : ExecQtPart(argv);
  }
  std::fprintf(stderr, "quenlor-cli: unknown command '%s'\n", argv[1]);
  PrintUsage(stderr);
  return 2;
}
