#pragma once
// The report's embedding lines, "1->h1 2->h2 ... k->hk", from 0-based images. The pieces are
// formatted once, so a line costs two fixed-size copies per pattern vertex; lines that share
// their first images copy that part of the text whole.

#include <cstdint>
#include <string>
#include <vector>

#include "ReportWriter.h"

class EmbeddingLines {
 public:
  // At most maxLines lines and maxBytes bytes of whole lines, line ends included; 0: no bound.
  EmbeddingLines(ReportWriter& out, int32_t patternSize, int32_t hostSize, uint64_t maxLines,
                 uint64_t maxBytes);
  // Writes the line for image[0..patternSize-1]; false once no further line is wanted.
  bool Write(const int32_t* image) { return WriteFrom(0, image); }
  // Keeps the text of the images of vertices from .. to - 1 (0-based), after that of those
  // before from as last kept, for the lines to come.
  void Keep(int32_t from, int32_t to, const int32_t* image);
  // Writes the line of the kept text of the vertices before from and image for the others.
  bool WriteFrom(int32_t from, const int32_t* image);
  uint64_t Written() const { return written_; }

 private:
  ReportWriter& out_;
  int32_t patternSize_;
  uint64_t maxLines_;
  uint64_t maxBytes_;
  uint64_t written_ = 0;
  uint64_t bytes_ = 0;
  struct Piece {
    uint32_t start;   // in text_
    uint32_t length;  // at most kPieceCopy
  };
  // " 2147483647->" is the longest piece.
  static constexpr size_t kPieceCopy = 16;
  // The kept text is copied in blocks of this size.
  static constexpr size_t kPrefixCopy = 32;

  std::string text_;               // "1->", " 2->", ... then "1", "2", ... for the host vertices
  std::vector<Piece> pieces_;      // the labels of the pattern's vertices, then the host numbers
  size_t longest_ = 0;             // room for the longest line
  std::vector<char> kept_;         // the line's first pieces
  std::vector<uint32_t> keptEnd_;  // where the text of vertex v's image ends in kept_: v + 1
};
