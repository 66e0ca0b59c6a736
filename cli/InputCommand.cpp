#include "Commands.h"
#include "GraphArgument.h"
#include "formats/LibraryFile.h"
#include "plugins/PluginSession.h"

// input OUT LIB K [LIB2 K2]: the plug-in input file of one graph or of a pair.
int RunInput(const Args& args) {
  if (args.size() != 3 && args.size() != 5) return Fail("usage: input OUT LIB K [LIB2 K2]");
  RunningProcDataTag first;
  if (!ReadGraphArgument(args[1], args[2], first)) return 1;
  // The input replaces OUT, so OUT must not be a library it is read from.
  for (size_t library = 1; library < args.size(); library += 2) {
    if (SameFile(args[0], args[library]))
      return Fail(args[0] + " is the library " + args[library] + " itself");
  }
  InputWrite written = InputWrite::Written;
  if (args.size() == 3) {
    written = WriteSingleInput(first.fileName, first.offset, args[0]);
  } else {
    RunningProcDataTag second;
    if (!ReadGraphArgument(args[3], args[4], second)) return 1;
    written = WritePairInput(first.fileName, first.offset, second.fileName, second.offset, args[0]);
  }
  if (written == InputWrite::GraphUnreadable) return Fail("a graph cannot be read from its library");
  return written == InputWrite::Written ? 0 : Fail("cannot write the input file " + args[0]);
}
