#pragma once
// Raster pictures of the drawing (Qt Gui): a surface whose canvas is the whole
// image, for pictures written to files and for tests, and the painting of one
// shown area of a picture of any size, for windows.

#include <QImage>
#include <functional>
#include <memory>

#include "RasterCanvas.h"
#include "draw/SizedSurface.h"

class ImageSurface : public SizedSurface {
 public:
  // The largest image one file holds: 32767 pixels a side, 100 million pixels.
  static constexpr int32_t kMaxSide = 32767;
  static constexpr int64_t kMaxPixels = 100'000'000;

  ImageSurface(int32_t width, int32_t height) : SizedSurface(width, height) {}

  // A canvas over the whole image at its current size; over nothing when the
  // image is larger than one file holds (TooLarge then says so).
  Canvas& CanvasForDrawing() override;
  bool TooLarge() const { return tooLarge_; }
  const RasterCanvas& Picture() const { return *canvas_; }

 private:
  std::unique_ptr<RasterCanvas> canvas_;
  bool tooLarge_ = false;
};

// True when an image of this size fits one file.
bool FitsOneImage(int64_t width, int64_t height);

// The pixels of area (picture coordinates) of the last picture drawn with this
// state, exactly as in the whole picture; pixels outside the image are white.
// Memory and time grow with the area, not the picture (plus one bounds test
// per vertex and edge).
QImage PaintShownArea(DrawStateTag& state, const PixelRect& area);
// The same for any picture that paint draws whole onto a canvas.
QImage PaintShownArea(const std::function<void(Canvas&)>& paint, const PixelRect& area);
