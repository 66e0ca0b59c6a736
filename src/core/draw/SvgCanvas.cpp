/*
 * Turns drawing calls into SVG element strings, held in drawing order until Write or WriteElements
 * sends them out. Colours are read from the brush and pen at the time of the call, so changing
 * them later leaves earlier elements alone. Ellipses are also remembered as boxes, because a flood
 * fill that comes afterwards has to find its ellipse and replace that element's text.
 */
#include "draw/SvgCanvas.h"

#include <cstdio>
#include <utility>

#include "text/Text.h"

namespace {

std::string Hex(Color c) {
  // Seven characters and the terminating zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.red, c.green, c.blue);
  return text;
}

// A pixel coordinate as the centre of its pixel.
std::string Centre(int64_t v) { return std::to_string(v) + ".5"; }

}  // namespace

SvgCanvas::SvgCanvas(Measure measure, std::string fontFamily, int fontPixels)
    : measure_(std::move(measure)), fontFamily_(std::move(fontFamily)), fontPixels_(fontPixels) {}

void SvgCanvas::FillRect(const PixelRect& rect) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  // Widened before subtracting, since the difference of two 32-bit edges may not fit in 32 bits.
  elements_.push_back("<rect x=\"" + std::to_string(rect.left) + "\" y=\"" + std::to_string(rect.top) +
                      "\" width=\"" + std::to_string(int64_t{rect.right} - rect.left) + "\" height=\"" +
                      std::to_string(int64_t{rect.bottom} - rect.top) + "\" fill=\"" + Hex(BrushColor()) +
                      "\" stroke=\"none\"/>");
}

void SvgCanvas::DrawLine(PixelPoint from, PixelPoint to) {
  if (from == to) return;
  elements_.push_back("<line x1=\"" + Centre(from.x) + "\" y1=\"" + Centre(from.y) + "\" x2=\"" +
                      Centre(to.x) + "\" y2=\"" + Centre(to.y) + "\" stroke=\"" + Hex(PenColor()) + "\"/>");
}

std::string SvgCanvas::OvalElement(const Oval& oval, Color fill) const {
  // The outline runs through the centres of the box's outer pixels.
  const int64_t cx2 = oval.left + oval.right + 1, cy2 = oval.top + oval.bottom + 1;
  // Centre and radii are held doubled so that they stay whole. A box from 10 to 21 gives cx2 = 32
  // and rx2 = 11, so centre 16 and radius 5.5: the outline spans 10.5 to 21.5.
  const int64_t rx2 = oval.right - oval.left, ry2 = oval.bottom - oval.top;
  auto half = [](int64_t twice) { return std::to_string(twice / 2) + (twice % 2 != 0 ? ".5" : ""); };
  return "<ellipse cx=\"" + half(cx2) + "\" cy=\"" + half(cy2) + "\" rx=\"" + half(rx2) + "\" ry=\"" +
         half(ry2) + "\" fill=\"" + Hex(fill) + "\" stroke=\"" + Hex(oval.outline) + "\"/>";
}

void SvgCanvas::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // The size is read before the push, so it is the index of the element added next.
  const Oval oval{elements_.size(), left, top, right, bottom, PenColor()};
  elements_.push_back(OvalElement(oval, BrushColor()));
  ovals_.push_back(oval);
}

void SvgCanvas::FloodFill(int32_t x, int32_t y, Color border) {
  // Searched from the newest back; replacing the string in place keeps the ellipse beneath
  // whatever was drawn over it later.
  for (auto oval = ovals_.rbegin(); oval != ovals_.rend(); ++oval) {
    if (oval->outline == border && x > oval->left && x < oval->right && y > oval->top && y < oval->bottom) {
      elements_[oval->element] = OvalElement(*oval, BrushColor());
      return;
    }
  }
}

void SvgCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
  if (text.empty()) return;
  const TextBox box = measure_(text);
  FillRect(
      {x, y, static_cast<int32_t>(int64_t{x} + box.width), static_cast<int32_t>(int64_t{y} + box.height)});
  // SVG places text by its base line, hence the ascent: y = 4 with an ascent of 11 gives 15.
  elements_.push_back("<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(int64_t{y} + box.ascent) +
                      "\" stroke=\"none\">" + XmlEscaped(text) + "</text>");
}

void SvgCanvas::Write(std::ostream& out, int32_t width, int32_t height) const {
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << ' ' << height << "\" font-family=\"" << fontFamily_
      << "\" font-size=\"" << fontPixels_ << "px\">\n";
  WriteElements(out);
  out << "</svg>\n";
}

void SvgCanvas::WriteElements(std::ostream& out) const {
  for (const std::string& element : elements_) out << element << '\n';
}
