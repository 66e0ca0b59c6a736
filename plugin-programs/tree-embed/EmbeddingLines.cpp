#include "EmbeddingLines.h"

#include <cstring>

EmbeddingLines::EmbeddingLines(ReportWriter& out, int32_t patternSize, int32_t hostSize, uint64_t maxLines)
    : out_(out), patternSize_(patternSize), maxLines_(maxLines) {
  for (int32_t v = 1; v <= patternSize; ++v) {
    at_.push_back(static_cast<uint32_t>(text_.size()));
    text_ += (v > 1 ? " " : "") + std::to_string(v) + "->";
  }
  for (int32_t h = 1; h <= hostSize; ++h) {
    at_.push_back(static_cast<uint32_t>(text_.size()));
    text_ += std::to_string(h);
  }
  at_.push_back(static_cast<uint32_t>(text_.size()));
  // Every label, the longest host number each time, the line end.
  longest_ = at_[patternSize] + static_cast<size_t>(patternSize) * std::to_string(hostSize).size() + 2;
}

bool EmbeddingLines::Write(const int32_t* image) {
  char* const start = out_.Room(longest_);
  char* at = start;
  auto put = [&](size_t piece) {
    std::memcpy(at, text_.data() + at_[piece], at_[piece + 1] - at_[piece]);
    at += at_[piece + 1] - at_[piece];
  };
  for (int32_t v = 0; v < patternSize_; ++v) {
    put(v);
    put(static_cast<size_t>(patternSize_) + image[v]);
  }
  *at++ = '\r';
  *at++ = '\n';
  out_.Advance(at - start);
  ++written_;
  return maxLines_ == 0 || written_ < maxLines_;
}
