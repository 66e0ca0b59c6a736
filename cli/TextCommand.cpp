/*
 * Resolves LIB and K to a file and an offset, then copies the graph's text from there to standard
 * output.
 */
#include <cstdio>

#include "Commands.h"
#include "GraphArgument.h"
#include "formats/LibraryFile.h"

int RunText(const Args& args) {
  if (args.size() != 2) return Fail("usage: text LIB K");
  RunningProcDataTag graph;
  if (!ReadGraphArgument(args[0], args[1], graph)) return 1;
  std::string text;
  if (!CopyGraphText(graph.fileName, graph.offset, text)) {
    return Fail("cannot read graph " + args[1] + " of " + args[0]);
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  // The flush matters because fwrite may succeed into the buffer alone.
  return std::fflush(stdout) == 0 && written ? 0 : Fail("cannot write the graph text to standard output");
}
