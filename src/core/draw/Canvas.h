#pragma once
// The canvas the drawing code paints on: pen and brush colours, a pen position
// with move-to and line-to, filled rectangles, ellipses, flood fill to a border
// colour and opaque text. No Qt here: the raster canvas (RasterCanvas.h) and
// the vector canvas (draw/VectorCanvas.h) implement it.
//
// Coordinates are pixels of the whole picture, x to the right, y downwards.
// Lines and outlines are one pixel wide and solid, without antialiasing.

#include <cstdint>
#include <string>

struct Color {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

// A rectangle of pixels; right and bottom are one past the last column and row.
struct PixelRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct PixelPoint {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// The box of a text: its advance by the font's line height, and the distance
// from the box's top to the base line.
struct TextBox {
  int32_t width = 0;
  int32_t height = 0;
  int32_t ascent = 0;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  void SetPenColor(Color color) { pen_ = color; }
  Color PenColor() const { return pen_; }
  void SetBrushColor(Color color) { brush_ = color; }
  Color BrushColor() const { return brush_; }

  void MoveTo(int32_t x, int32_t y) { penPosition_ = {x, y}; }
  PixelPoint PenPosition() const { return penPosition_; }
  // A line in the pen colour from the pen position up to, not including, (x, y);
  // the pen then stands at (x, y).
  void LineTo(int32_t x, int32_t y) {
    DrawLine(penPosition_, {x, y});
    penPosition_ = {x, y};
  }

  // Fills the rectangle with the brush.
  virtual void FillRect(const PixelRect& rect) = 0;
  // The ellipse inscribed in the pixels left..right by top..bottom (both ends
  // included): its outline in the pen colour, its inside in the brush colour.
  virtual void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  // Paints with the brush every pixel reachable from (x, y) through edge-sharing
  // neighbours without crossing a pixel of the border colour (pixels already of
  // the brush colour are not crossed either). Nothing when (x, y) is a border pixel.
  virtual void FloodFill(int32_t x, int32_t y, Color border) = 0;
  // Black text whose box (its advance by the font's line height) has its top-left
  // corner at (x, y), on the brush colour. The pen position does not change.
  virtual void TextOut(int32_t x, int32_t y, const std::string& text) = 0;

 protected:
  virtual void DrawLine(PixelPoint from, PixelPoint to) = 0;

 private:
  Color pen_{0, 0, 0};
  Color brush_{255, 255, 255};
  PixelPoint penPosition_;
};
