#pragma once
// A gallery: graphs of a library in a grid of equal cells over as many pages as needed, each
// drawn as the library window draws it (scaled down to fit its cell) and labelled below. The
// pages' geometry, the labels and the walk live here; the files (PDF, SVG, TikZ) are written by
// the render layer. No Qt.
//
//   GalleryLabel label;
//   if (!ParseGalleryLabel("number,name,diameter", label, error)) fail(error);
//   const GalleryGeometry page = GalleryPages(columns, count);
//   WalkGallery(path, index.entries, positions, label, [&](int64_t i, GalleryItem& item) { ... });

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "draw/Render.h"
#include "draw/SizedSurface.h"
#include "formats/LibraryIndex.h"
#include "graph/Graph.h"
#include "invariants/Invariants.h"

// What the label under each graph says, in this order.
struct GalleryLabel {
  enum class Part : uint8_t { Number, Name, Column };
  std::vector<Part> parts;
  std::vector<Column> columns;  // one per Column part, in order
};
// "number,name,COLUMN,...": false and a message for an empty or unknown part.
bool ParseGalleryLabel(std::string_view text, GalleryLabel& label, std::string& error);

// An A4 page in points (1/72 inch), portrait, with a margin; the cells fill it row by row.
struct GalleryGeometry {
  double pageWidth = 595.0, pageHeight = 842.0, margin = 36.0;
  int32_t columns = 1, rows = 1;
  double cellWidth = 0, cellHeight = 0;  // the picture area is cellWidth by cellHeight - labelHeight
  double labelHeight = 12.0, labelPoints = 7.0;
  int64_t pages = 0;  // for the graphs given
  int32_t PerPage() const { return columns * rows; }
  // The picture area of cell i (0-based, over all pages) on its page: left, top, width, height.
  struct Box {
    double left, top, width, height;
  };
  Box Picture(int64_t i) const;
  int64_t PageOf(int64_t i) const { return i / PerPage(); }
};
// columns per row from 1 to 50; square picture areas; as many rows as fit.
GalleryGeometry GalleryPages(int32_t columns, int64_t graphs);

// One graph ready for its cell: drawn (unless its lists are not symmetric) on a surface that
// keeps the picture's size, so that the drawing can be painted again on any canvas.
struct GalleryItem {
  int64_t position = 0;  // in the library, from 0
  TreeTag graph;
  DrawStateTag state;
  MeasuringSurface surface;
  bool drawn = false;
  std::string label;
  // Paints the picture, surface.Width() by surface.Height() pixels, onto canvas.
  void Paint(Canvas& canvas) { PaintPicture(state, canvas); }
};

// The scale that fits a picture of width x height pixels into box (at most 1: small
// pictures keep their size), and where its top-left corner goes to stand centred.
struct GalleryFit {
  double scale = 1, left = 0, top = 0;
};
GalleryFit FitIntoBox(int32_t width, int32_t height, const GalleryGeometry::Box& box);

// Loads, draws and labels the graphs at positions (0-based, in that order) one by one and hands
// each to visit with its place i in the gallery; one graph is held at a time. False (with a
// message) when the library cannot be read, or when visit returns false.
bool WalkGallery(const std::string& path, const LibraryEntries& entries, std::span<const int32_t> positions,
                 const GalleryLabel& label, const std::function<bool(int64_t i, GalleryItem& item)>& visit,
                 std::string& error);
