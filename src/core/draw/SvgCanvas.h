#pragma once
// The canvas as vector graphics: lines, rectangles, ellipses and text become
// SVG elements in drawing order, so a picture can be scaled for papers and
// slides. Pixel (x, y) is the unit square from (x, y), so lines and outlines run
// through pixel centres. A flood fill colours the inside of the latest ellipse
// that contains the point and is outlined in the border colour (the only fill
// the drawing makes); any other fill has no vector form and is left out.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "draw/Canvas.h"

class SvgCanvas : public Canvas {
 public:
  using Measure = std::function<TextBox(const std::string&)>;
  // measure gives the box of a text in the font of fontFamily at fontPixels.
  SvgCanvas(Measure measure, std::string fontFamily, int fontPixels);

  void FillRect(const PixelRect& rect) override;
  void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void FloodFill(int32_t x, int32_t y, Color border) override;
  void TextOut(int32_t x, int32_t y, const std::string& text) override;

  // The document, width by height pixels.
  void Write(std::ostream& out, int32_t width, int32_t height) const;
  // The elements alone, one a line, to place into a document of one's own.
  void WriteElements(std::ostream& out) const;
  const std::string& FontFamily() const { return fontFamily_; }
  int FontPixels() const { return fontPixels_; }

 protected:
  void DrawLine(PixelPoint from, PixelPoint to) override;

 private:
  struct Oval {
    size_t element;  // index into elements_
    int64_t left, top, right, bottom;
    Color outline;
  };
  std::string OvalElement(const Oval& oval, Color fill) const;

  Measure measure_;
  std::string fontFamily_;
  int fontPixels_;
  std::vector<std::string> elements_;
  std::vector<Oval> ovals_;
};
