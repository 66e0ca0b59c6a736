#pragma once
// The census as JSON: its options, the tallies per order, the result file that census writes and
// census-merge reads, and the checkpoint that a run saves and resumes from.

#include <nlohmann/json.hpp>
#include <string>

#include "census/Census.h"

using Json = nlohmann::ordered_json;

// Raised in the census formats' version when their meaning changes, so that old shards and
// checkpoints are refused rather than misread.
inline constexpr int kCensusFormat = 1;

// The options that decide what a run counts, apart from the part.
Json CensusOptionsJson(const CensusRequest& request);
std::string PartText(const CensusRequest& request);  // "R/M", R from 1

Json OrdersJson(const CensusRequest& request, const CensusTally& tally);
// Reads what OrdersJson wrote for request; false and a message when it does not fit.
bool OrdersFromJson(const Json& j, const CensusRequest& request, CensusTally& tally, std::string& error);

// Reads a whole file of at most maxBytes.
bool ReadSmallFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error);
