#pragma once
// A census run: its walkers on threads of their own, the checkpoints they hand over between
// steps, progress while it runs, and the check of every order's count; and the merge of shards.

#include <functional>
#include <string>
#include <vector>

#include "census/CensusFile.h"

struct CensusProgress {
  int64_t done = 0;      // trees of this part measured, those of a resumed checkpoint included
  int64_t expected = 0;  // trees of this part in all
  double rate = 0;       // trees a second in this process
  double secondsLeft = 0;
};

struct CensusRunOptions {
  CensusRequest request;
  int threads = 1;
  std::string version;     // the program's, recorded in the result and the checkpoint
  std::string checkpoint;  // empty: none; resumed from when it exists
  double checkpointSeconds = 5;
  // Where every tree that meets the condition is listed (CensusWalker::SpillMatches), in the
  // enumeration's order of its part; empty: nowhere. Opened before the first tree is walked.
  std::string matches;
  // About once a second while the run goes on, when set.
  std::function<void(const CensusProgress&)> progress;
  // A checkpoint that could not be written; the run goes on without it (told once).
  std::function<void(const std::string&)> warning;
};

// Runs the census; false and a message when the request or the checkpoint is refused, or an
// order's count differs from the known number of free trees (then there is no result).
bool TakeCensus(const CensusRunOptions& options, CensusResult& result, std::string& error);

// Every order's count against the known number of free trees in the request's part.
bool CheckCensusCounts(const CensusRequest& request, const CensusTally& tally, std::string& error);

// The result of the whole census from the result files of all its parts, in any order; false and
// a message when one is not a result, they were made differently, or a part is missing or repeated.
bool MergeCensusResults(const std::vector<std::string>& paths, CensusResult& merged, std::string& error);
