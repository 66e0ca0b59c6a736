#include "EmbeddingLines.h"

#include <cstring>

EmbeddingLines::EmbeddingLines(ReportWriter& out, int32_t patternSize, int32_t hostSize, uint64_t maxLines,
                               uint64_t maxBytes)
    : out_(out), patternSize_(patternSize), maxLines_(maxLines), maxBytes_(maxBytes) {
  auto add = [&](const std::string& piece) {
    pieces_.push_back({static_cast<uint32_t>(text_.size()), static_cast<uint32_t>(piece.size())});
    text_ += piece;
  };
  for (int32_t v = 1; v <= patternSize; ++v)
    add(std::string(v > 1 ? " " : "").append(std::to_string(v)).append("->"));
  const size_t labels = text_.size();
  for (int32_t h = 1; h <= hostSize; ++h) add(std::to_string(h));
  // The last piece is copied whole like the others.
  text_.append(kPieceCopy, ' ');
  // Every label, the longest host number each time, the line end, and the overrun of the last copy.
  longest_ = labels + static_cast<size_t>(patternSize) * std::to_string(hostSize).size() + 2 + kPieceCopy;
}

namespace {

// A fixed-size copy per piece, then the text moves on by the piece's length: no piece of 32-bit
// numbers is longer than the copy.
template <typename Piece>
char* PutPieces(char* at, const char* text, const Piece* labels, const Piece* hosts, int32_t from, int32_t to,
                const int32_t* image, size_t copy) {
  for (int32_t v = from; v < to; ++v) {
    std::memcpy(at, text + labels[v].start, copy);
    at += labels[v].length;
    const Piece& host = hosts[image[v]];
    std::memcpy(at, text + host.start, copy);
    at += host.length;
  }
  return at;
}

}  // namespace

void EmbeddingLines::Keep(int32_t from, int32_t to, const int32_t* image) {
  if (kept_.empty()) {
    kept_.assign(longest_ + kPrefixCopy, ' ');
    keptEnd_.assign(static_cast<size_t>(patternSize_) + 1, 0);
  }
  char* const start = kept_.data();
  char* at = start + keptEnd_[from];
  const Piece* const hosts = pieces_.data() + patternSize_;
  for (int32_t v = from; v < to; ++v) {
    at = PutPieces(at, text_.data(), pieces_.data(), hosts, v, v + 1, image, kPieceCopy);
    keptEnd_[v + 1] = static_cast<uint32_t>(at - start);
  }
}

bool EmbeddingLines::WriteFrom(int32_t from, const int32_t* image) {
  char* const start = out_.Room(longest_ + kPrefixCopy);
  char* at = start;
  if (from > 0) {
    // Whole blocks of the kept text; the line goes on where that text ends.
    const size_t length = keptEnd_[from];
    for (size_t i = 0; i < length; i += kPrefixCopy) std::memcpy(at + i, kept_.data() + i, kPrefixCopy);
    at += length;
  }
  at = PutPieces(at, text_.data(), pieces_.data(), pieces_.data() + patternSize_, from, patternSize_, image,
                 kPieceCopy);
  *at++ = '\r';
  *at++ = '\n';
  const size_t length = static_cast<size_t>(at - start);
  // A line that would pass the byte bound is left out whole.
  if (maxBytes_ != 0 && bytes_ + length > maxBytes_) return false;
  out_.Advance(length);
  bytes_ += length;
  ++written_;
  return (maxLines_ == 0 || written_ < maxLines_) && (maxBytes_ == 0 || bytes_ < maxBytes_);
}
