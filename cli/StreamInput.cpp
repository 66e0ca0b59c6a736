/*
 * Lets a command reading a stream stop on a signal through a shared flag, and turns the way the
 * stream ended into a message and exit status.
 */
#include "StreamInput.h"

#include <csignal>
#include <cstdio>

#include "GraphArgument.h"

namespace {

std::atomic<bool> gStop{false};

// Does nothing but set the flag, since little else is allowed inside a signal handler.
void OnSignal(int) { gStop.store(true); }

}  // namespace

const std::atomic<bool>* StopOnSignals() {
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a blocked read returns, and the reader looks at the flag
  // From here on these signals no longer end the process by themselves; the reader has to poll the
  // flag.
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  return &gStop;
}

void PrintStreamNotes(const StreamBlock& block) {
  for (const std::string& note : block.notes) std::fprintf(stderr, "quenlor-cli: -: %s\n", note.c_str());
}

int StreamStatus(const StreamEnd& end) {
  const std::string read = std::to_string(end.graphs) + (end.graphs == 1 ? " graph" : " graphs");
  if (end.stopped) {
    Fail("-: stopped by a signal after line " + std::to_string(end.lines) + " (" + read + " read)");
    // 128 plus 2, the shell's status for SIGINT, returned for all three signals.
    return 130;
  }
  if (end.failed) return Fail("-: cannot read standard input after line " + std::to_string(end.lines));
  if (end.cutShort)
    return Fail("-: the stream ends inside line " + std::to_string(end.lines + 1) + ", which is not read (" +
                read + " before it)");
  return 0;
}
