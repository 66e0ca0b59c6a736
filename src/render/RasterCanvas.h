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
#include <vector>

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

  // Paints with the brush the inside of the ellipse Ellipse(left, top, right, bottom) draws: the
  // pixels it gives the brush colour.
  void FillEllipseInside(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Whether (x, y) lies inside that ellipse and every row of the inside, going up or down from
  // row y, lies within the row before it. A FloodFill from (x, y) right after the Ellipse, whose
  // outline stops it, then fills just the inside's pixels on the canvas, whatever part of the
  // picture around (x, y) the canvas covers, as FillEllipseInside does.
  static bool InsideIsNestedAround(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x,
                                   int32_t y);

 protected:
  void DrawLine(PixelPoint from, PixelPoint to) override;

 private:
  friend class BandedRepaint;  // draws bands of the picture's rows from several threads

  // Row y of pixels (the image's bits) from left to right, both included, as far as the area reaches.
  void FillSpan(uchar* pixels, int64_t y, int64_t left, int64_t right, uint32_t color);

  // Row y of an ellipse: the columns of its span and of its inside, empty where first > last.
  struct EllipseRow {
    int64_t left, right, insideLeft, insideRight;
  };
  // Calls row(y, spans) for the ellipse's rows inside the area, top to bottom.
  template <typename RowFunction>
  void ForEllipseRows(int32_t left, int32_t top, int32_t right, int32_t bottom, RowFunction row);
  // The rows of the last small box's ellipse from its top-left corner on: they depend only on its
  // size, and vertex marks all have one.
  std::vector<EllipseRow> shape_;
  int64_t shapeWidth_ = 0, shapeHeight_ = 0;

  PixelRect area_;
  QImage image_;
};
