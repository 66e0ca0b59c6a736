#pragma once
// A drawing surface that keeps the size and scroll state the drawing sets and
// leaves the canvas to a subclass: the base of the surfaces that write a
// picture to a file and of the tests' surfaces.

#include "draw/NullCanvas.h"
#include "draw/Render.h"

class SizedSurface : public DrawingSurface {
 public:
  SizedSurface(int32_t width, int32_t height) : width_(width), height_(height) {}
  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }
  void SetWidth(int32_t width) override { width_ = width; }
  void SetHeight(int32_t height) override { height_ = height; }
  void SetHorizontalScrollPosition(int32_t position) override { scrollX_ = position; }
  void SetVerticalScrollPosition(int32_t position) override { scrollY_ = position; }
  void SetHorizontalScrollRange(int32_t range) override { rangeX_ = range; }
  void SetVerticalScrollRange(int32_t range) override { rangeY_ = range; }
  void DrawingDone() override {}

  int32_t HorizontalScrollPosition() const { return scrollX_; }
  int32_t VerticalScrollPosition() const { return scrollY_; }
  int32_t HorizontalScrollRange() const { return rangeX_; }
  int32_t VerticalScrollRange() const { return rangeY_; }

 private:
  int32_t width_, height_;
  int32_t scrollX_ = 0, scrollY_ = 0, rangeX_ = 0, rangeY_ = 0;
};

// A surface that only keeps the sizes: positions and sizes without pixels, or a drawing
// state to paint again elsewhere.
class MeasuringSurface : public SizedSurface {
 public:
  MeasuringSurface() : SizedSurface(2500, 2500) {}
  Canvas& CanvasForDrawing() override { return canvas_; }

 private:
  NullCanvas canvas_;
};
