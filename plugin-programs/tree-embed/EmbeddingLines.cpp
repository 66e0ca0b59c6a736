#include "EmbeddingLines.h"

#include <cstring>

EmbeddingLines::EmbeddingLines(ReportWriter& out, int32_t patternSize, int32_t hostSize, uint64_t maxLines)
    : out_(out), patternSize_(patternSize), maxLines_(maxLines) {
  auto add = [&](const std::string& piece) {
    pieces_.push_back({static_cast<uint32_t>(text_.size()), static_cast<uint32_t>(piece.size())});
    text_ += piece;
  };
  for (int32_t v = 1; v <= patternSize; ++v) add((v > 1 ? " " : "") + std::to_string(v) + "->");
  const size_t labels = text_.size();
  for (int32_t h = 1; h <= hostSize; ++h) add(std::to_string(h));
  // The last piece is copied whole like the others.
  text_.append(kPieceCopy, ' ');
  // Every label, the longest host number each time, the line end, and the overrun of the last copy.
  longest_ = labels + static_cast<size_t>(patternSize) * std::to_string(hostSize).size() + 2 + kPieceCopy;
}

bool EmbeddingLines::Write(const int32_t* image) {
  char* const start = out_.Room(longest_);
  char* at = start;
  // A fixed-size copy per piece, then the line moves on by the piece's length: no piece of
  // 32-bit numbers is longer than the copy.
  auto put = [&](const Piece& piece) {
    std::memcpy(at, text_.data() + piece.start, kPieceCopy);
    at += piece.length;
  };
  const Piece* const hosts = pieces_.data() + patternSize_;
  for (int32_t v = 0; v < patternSize_; ++v) {
    put(pieces_[static_cast<size_t>(v)]);
    put(hosts[image[v]]);
  }
  *at++ = '\r';
  *at++ = '\n';
  out_.Advance(static_cast<size_t>(at - start));
  ++written_;
  return maxLines_ == 0 || written_ < maxLines_;
}
