#pragma once
// The canvas on a raster image (QImage, Qt Gui only). A RasterCanvas covers
// one rectangular area of the picture, the whole picture or only the part
// that is shown: every operation gives inside that area exactly the pixels
// it gives in a canvas over the whole picture. Lines are clipped by solving
// for the first and last pixel inside, so a far-off line costs nothing.
//
// Text uses DejaVu Sans at 11 pixels without antialiasing, set one character
// after another at its advance width. It needs a QGuiApplication; canvases on several threads
// may draw at once once one has measured or drawn text.

#include <QFont>
#include <QImage>

#include "draw/Canvas.h"

class RasterCanvas : public Canvas {
 public:
  // White at first. An empty area gives a canvas that draws nothing.
  explicit RasterCanvas(const PixelRect& area);

  const QImage& Image() const { return image_; }
  const PixelRect& Area() const { return area_; }
  // The pixel at picture coordinates inside the area.
  Color PixelAt(int32_t x, int32_t y) const;

  static TextBox MeasureText(const std::string& text);
  static QFont TextFont();

  void FillRect(const PixelRect& rect) override;
  void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void FloodFill(int32_t x, int32_t y, Color border) override;
  void TextOut(int32_t x, int32_t y, const std::string& text) override;

 protected:
  void DrawLine(PixelPoint from, PixelPoint to) override;

 private:
  friend class BandedRepaint;  // copies rows into the picture from several threads

  void FillSpan(int64_t y, int64_t left, int64_t right, uint32_t color);  // both ends included

  PixelRect area_;
  QImage image_;
};
