/*
 * Sizes a canvas for a whole picture, or paints just a shown area and crops it.
 */
#include "ImageSurface.h"

bool FitsOneImage(int64_t width, int64_t height) {
  // The sides are tested first, which keeps the product far from overflow; 20000 x 6000 passes
  // them but exceeds the pixel limit.
  return width <= ImageSurface::kMaxSide && height <= ImageSurface::kMaxSide &&
         width * height <= ImageSurface::kMaxPixels;
}

Canvas& ImageSurface::CanvasForDrawing() {
  tooLarge_ = !FitsOneImage(Width(), Height());
  canvas_ = std::make_unique<RasterCanvas>(tooLarge_ ? PixelRect{} : PixelRect{0, 0, Width(), Height()});
  return *canvas_;
}

QImage PaintShownArea(DrawStateTag& state, const PixelRect& area) {
  return PaintShownArea([&state](Canvas& canvas) { PaintPicture(state, canvas); }, area);
}

QImage PaintShownArea(const std::function<void(Canvas&)>& paint, const PixelRect& area) {
  // FloodFill ignores a seed outside its canvas, so the margin keeps fills that start just beyond
  // the area.
  RasterCanvas canvas({area.left - kPaintMargin, area.top - kPaintMargin, area.right + kPaintMargin,
                       area.bottom + kPaintMargin});
  paint(canvas);
  return canvas.Image().copy(kPaintMargin, kPaintMargin, area.right - area.left, area.bottom - area.top);
}
