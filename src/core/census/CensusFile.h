#pragma once
// The census's files, as JSON: the result that census writes and census-merge and the census
// plot read, and the checkpoint that a run saves and resumes from. The only reader and writer of
// both.

#include <cstddef>
#include <string>
#include <vector>

#include "census/Census.h"

// Raised in the census formats' version when their meaning changes, so that old shards and
// checkpoints are refused rather than misread.
inline constexpr int kCensusFormat = 2;
// A census file of orders up to 40 is far below this.
inline constexpr size_t kMaxCensusFile = size_t{1} << 30;

// A census result: what was asked, what was counted, by which version and in how many seconds.
struct CensusResult {
  CensusRequest request;
  CensusTally tally;
  std::string version;
  double seconds = 0;
  int64_t mergedParts = 0;  // the number of shards merged into it; 0 for a run
};

// The result file's text.
std::string CensusResultText(const CensusResult& result);
// Reads a result file; false and a message ("PATH is not a census result", "PATH: ...") when it
// is not one or does not fit its own manifest.
bool ReadCensusResult(const std::string& path, CensusResult& result, std::string& error);

// The options that decide what a run counts, apart from the part, as the manifest gives them.
std::string CensusOptionsText(const CensusRequest& request);
std::string PartText(const CensusRequest& request);  // "R/M", R from 1

// What a checkpoint must agree with to be resumed.
struct CheckpointHead {
  CensusRequest request;
  int threads = 1;
  std::string version;
};
// claims: the dealer's, one per order.
std::string CheckpointText(const CheckpointHead& head, const std::vector<CensusWalker::Saved>& walkers,
                           const std::vector<int64_t>& claims, double seconds);
// Reads the checkpoint at path into one saved state per walker (as many as walkers holds) and the
// dealer's claims; false and a message when it is damaged or was written for another run.
bool ReadCheckpoint(const std::string& path, const CheckpointHead& head,
                    std::vector<CensusWalker::Saved>& walkers, std::vector<int64_t>& claims, double& seconds,
                    std::string& error);
