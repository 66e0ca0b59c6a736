#pragma once
// A canvas that draws onto another one shifted by (dx, dy): several pictures side
// by side on one canvas, each drawn in its own coordinates.

#include "draw/Canvas.h"

class OffsetCanvas : public Canvas {
 public:
  OffsetCanvas(Canvas& target, int32_t dx, int32_t dy) : target_(target), dx_(dx), dy_(dy) {}

  void FillRect(const PixelRect& rect) override {
    target_.SetBrushColor(BrushColor());
    target_.FillRect({rect.left + dx_, rect.top + dy_, rect.right + dx_, rect.bottom + dy_});
  }
  void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override {
    Sync();
    target_.Ellipse(left + dx_, top + dy_, right + dx_, bottom + dy_);
  }
  void FloodFill(int32_t x, int32_t y, Color border) override {
    Sync();
    target_.FloodFill(x + dx_, y + dy_, border);
  }
  void TextOut(int32_t x, int32_t y, const std::string& text) override {
    Sync();
    target_.TextOut(x + dx_, y + dy_, text);
  }

 protected:
  void DrawLine(PixelPoint from, PixelPoint to) override {
    Sync();
    target_.MoveTo(from.x + dx_, from.y + dy_);
    target_.LineTo(to.x + dx_, to.y + dy_);
  }

 private:
  void Sync() {
    target_.SetPenColor(PenColor());
    target_.SetBrushColor(BrushColor());
  }

  Canvas& target_;
  int32_t dx_, dy_;
};
