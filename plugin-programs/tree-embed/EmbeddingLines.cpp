#include "EmbeddingLines.h"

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
}

bool EmbeddingLines::Write(const int32_t* image) {
  line_.clear();
  for (int32_t v = 0; v < patternSize_; ++v) {
    line_.append(text_, at_[v], at_[v + 1] - at_[v]);
    const size_t h = static_cast<size_t>(patternSize_) + image[v];
    line_.append(text_, at_[h], at_[h + 1] - at_[h]);
  }
  out_.Line(line_);
  ++written_;
  return maxLines_ == 0 || written_ < maxLines_;
}
