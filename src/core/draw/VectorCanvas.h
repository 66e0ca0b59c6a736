#pragma once
// The canvas as vector shapes in drawing order: lines, rectangles, ellipses and text, to be
// written as SVG (WriteSvg) or painted at any scale (the zoomed pictures of the windows).
// Pixel (x, y) is the unit square from (x, y), so lines and outlines run through pixel
// centres. A flood fill colours the inside of the latest ellipse that contains the point and
// is outlined in the border colour (the only fill the drawing makes); any other fill has no
// vector form and is left out. Given an area, only shapes that reach into it are kept, so
// memory follows what is shown.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "draw/Canvas.h"

struct VectorShape {
  enum class Kind : uint8_t { Rect, Line, Oval, Text };
  Kind kind;
  // A rectangle's or an oval's box (an oval's both ends included), a line from (left, top) to
  // (right, bottom), a text's start on its base line at (left, top).
  int32_t left, top, right, bottom;
  Color pen, brush;
  std::string text;
};

class VectorCanvas : public Canvas {
 public:
  using Measure = std::function<TextBox(const std::string&)>;
  // measure gives the box of a text as the raster canvas draws it.
  explicit VectorCanvas(Measure measure, std::optional<PixelRect> area = std::nullopt)
      : measure_(std::move(measure)), area_(area) {}

  void FillRect(const PixelRect& rect) override;
  void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void FloodFill(int32_t x, int32_t y, Color border) override;
  void TextOut(int32_t x, int32_t y, const std::string& text) override;

  const std::vector<VectorShape>& Shapes() const { return shapes_; }

 protected:
  void DrawLine(PixelPoint from, PixelPoint to) override;

 private:
  bool Reaches(int64_t left, int64_t top, int64_t right, int64_t bottom) const;

  Measure measure_;
  std::optional<PixelRect> area_;
  std::vector<VectorShape> shapes_;
};

// The shapes as an SVG document of width by height pixels, its text in fontFamily at
// fontPixels; empty rectangles and lines of no length are left out.
void WriteSvg(std::ostream& out, const VectorCanvas& canvas, int32_t width, int32_t height,
              const std::string& fontFamily, int fontPixels);
// The elements alone, one a line, to place into a document of one's own.
void WriteSvgElements(std::ostream& out, const VectorCanvas& canvas);
