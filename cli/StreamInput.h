#pragma once
// What the commands that read a graph6/sparse6 stream from standard input (`-`) share: a stop on
// Ctrl+C and termination between blocks, the lines that hold no graph on standard error, and
// how the stream ended.

#include <atomic>
#include <string>

#include "invariants/StreamBatch.h"

inline constexpr const char* kStandardInput = "-";

// Set by SIGINT, SIGTERM and SIGHUP from the first call on.
const std::atomic<bool>* StopOnSignals();
// Each note of the block on standard error, "quenlor-cli: -: line N: why".
void PrintStreamNotes(const StreamBlock& block);
// Says on standard error where a stream that did not end well stopped; the exit status: 0, 1 for
// a read error or a last line cut short, 130 when stopped by a signal.
int StreamStatus(const StreamEnd& end);
