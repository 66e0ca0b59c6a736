#pragma once
// The canvas as vector shapes, painted through a QPainter at any scale and antialiased:
// the picture of the library and report windows when zoomed. Lines and outlines run through
// pixel centres, as in the SVG canvas; a flood fill colours the latest ellipse outlined in
// the border colour that holds the point (the only fill the drawing makes). Only shapes that
// reach into the area are kept, so memory follows what is shown.

#include <QPainter>
#include <string>
#include <vector>

#include "draw/Canvas.h"

class VectorCanvas : public Canvas {
 public:
  explicit VectorCanvas(const PixelRect& area) : area_(area) {}

  void FillRect(const PixelRect& rect) override;
  void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void FloodFill(int32_t x, int32_t y, Color border) override;
  void TextOut(int32_t x, int32_t y, const std::string& text) override;

  // Paints the shapes in drawing order; painter's transform maps picture coordinates.
  void Paint(QPainter& painter) const;

 protected:
  void DrawLine(PixelPoint from, PixelPoint to) override;

 private:
  enum class Kind : uint8_t { Rect, Line, Oval, Text };
  struct Shape {
    Kind kind;
    int32_t left, top, right, bottom;  // a line from (left, top) to (right, bottom)
    Color pen, brush;
    std::string text;
  };
  bool Reaches(int64_t left, int64_t top, int64_t right, int64_t bottom) const;

  PixelRect area_;
  std::vector<Shape> shapes_;
};
