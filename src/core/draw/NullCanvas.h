#pragma once
// A canvas that keeps the pen and brush but paints nothing: for computing what
// a drawing would lay out and how large it would make the image.

#include "draw/Canvas.h"

class NullCanvas : public Canvas {
 public:
  void FillRect(const PixelRect&) override {}
  void Ellipse(int32_t, int32_t, int32_t, int32_t) override {}
  void FloodFill(int32_t, int32_t, Color) override {}
  void TextOut(int32_t, int32_t, const std::string&) override {}

 protected:
  void DrawLine(PixelPoint, PixelPoint) override {}
};
