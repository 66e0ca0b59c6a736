/*
 * Records drawing calls as shapes with the pen and brush of the moment, and writes them as SVG on
 * request. Shapes pass through Reaches before they are stored, so those outside a given area take
 * no memory; FloodFill adds nothing and recolours a stored oval instead. Empty rectangles and
 * lines of no length can be stored, and are dropped only in WriteSvgElements. WriteSvg puts those
 * elements into a document whose font attributes the texts inherit.
 */
#include "draw/VectorCanvas.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "text/Text.h"

namespace {

std::string Hex(Color c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.red, c.green, c.blue);
  return text;
}

// A pixel coordinate as the centre of its pixel.
std::string Centre(int64_t v) { return std::to_string(v) + ".5"; }

std::string OvalElement(const VectorShape& oval) {
  // The outline runs through the centres of the box's outer pixels.
  const int64_t cx2 = int64_t{oval.left} + oval.right + 1, cy2 = int64_t{oval.top} + oval.bottom + 1;
  // Doubled like the centre, so halves stay exact: a box from 10 to 20 gives cx2 = 31 and rx2 =
  // 10, so centre 15.5 and radius 5.
  const int64_t rx2 = int64_t{oval.right} - oval.left, ry2 = int64_t{oval.bottom} - oval.top;
  auto half = [](int64_t twice) { return std::to_string(twice / 2) + (twice % 2 != 0 ? ".5" : ""); };
  return "<ellipse cx=\"" + half(cx2) + "\" cy=\"" + half(cy2) + "\" rx=\"" + half(rx2) + "\" ry=\"" +
         half(ry2) + "\" fill=\"" + Hex(oval.brush) + "\" stroke=\"" + Hex(oval.pen) + "\"/>";
}

}  // namespace

// The arguments are inclusive pixel bounds, while the area's right and bottom are exclusive. With
// an area from 0 to 100, a shape starting at 100 is outside and one ending at 0 is inside. Without
// an area everything is kept.
bool VectorCanvas::Reaches(int64_t left, int64_t top, int64_t right, int64_t bottom) const {
  return !area_ ||
         (right >= area_->left && left < area_->right && bottom >= area_->top && top < area_->bottom);
}

void VectorCanvas::FillRect(const PixelRect& r) {
  // A rectangle's right and bottom are exclusive, so one is taken off: 0 to 10 ends at pixel 9 and
  // misses an area starting at 10.
  if (Reaches(r.left, r.top, int64_t{r.right} - 1, int64_t{r.bottom} - 1)) {
    shapes_.push_back(
        {VectorShape::Kind::Rect, r.left, r.top, r.right, r.bottom, PenColor(), BrushColor(), {}});
  }
}

void VectorCanvas::DrawLine(PixelPoint from, PixelPoint to) {
  // Only the test needs ordered ends. It takes the line's bounding box, so a diagonal that passes
  // by a corner of the area may be kept.
  if (Reaches(std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x),
              std::max(from.y, to.y))) {
    shapes_.push_back({VectorShape::Kind::Line, from.x, from.y, to.x, to.y, PenColor(), BrushColor(), {}});
  }
}

void VectorCanvas::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (Reaches(left, top, right, bottom)) {
    shapes_.push_back({VectorShape::Kind::Oval, left, top, right, bottom, PenColor(), BrushColor(), {}});
  }
}

void VectorCanvas::FloodFill(int32_t x, int32_t y, Color border) {
  for (auto shape = shapes_.rbegin(); shape != shapes_.rend(); ++shape) {
    if (shape->kind == VectorShape::Kind::Oval && shape->pen == border && x > shape->left &&
        x < shape->right && y > shape->top && y < shape->bottom) {
      // Recoloured in place, so shapes drawn after the oval stay above it.
      shape->brush = BrushColor();
      return;
    }
  }
}

void VectorCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
  if (text.empty()) return;
  const TextBox box = measure_(text);
  if (!Reaches(x, y, int64_t{x} + box.width, int64_t{y} + box.height)) return;
  FillRect(
      {x, y, static_cast<int32_t>(int64_t{x} + box.width), static_cast<int32_t>(int64_t{y} + box.height)});
  // Here top is the base line, y plus the ascent; right and bottom carry nothing for a text.
  shapes_.push_back({VectorShape::Kind::Text, x, static_cast<int32_t>(int64_t{y} + box.ascent), 0, 0,
                     PenColor(), BrushColor(), text});
}

void WriteSvg(std::ostream& out, const VectorCanvas& canvas, int32_t width, int32_t height,
              const std::string& fontFamily, int fontPixels) {
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << ' ' << height << "\" font-family=\"" << fontFamily
      << "\" font-size=\"" << fontPixels << "px\">\n";
  WriteSvgElements(out, canvas);
  out << "</svg>\n";
}

void WriteSvgElements(std::ostream& out, const VectorCanvas& canvas) {
  for (const VectorShape& s : canvas.Shapes()) {
    switch (s.kind) {
      case VectorShape::Kind::Rect:
        // Inside the switch, continue moves on to the next shape of the loop.
        if (s.right <= s.left || s.bottom <= s.top) continue;
        out << "<rect x=\"" << s.left << "\" y=\"" << s.top << "\" width=\"" << int64_t{s.right} - s.left
            << "\" height=\"" << int64_t{s.bottom} - s.top << "\" fill=\"" << Hex(s.brush)
            << "\" stroke=\"none\"/>\n";
        break;
      case VectorShape::Kind::Line:
        if (s.left == s.right && s.top == s.bottom) continue;
        out << "<line x1=\"" << Centre(s.left) << "\" y1=\"" << Centre(s.top) << "\" x2=\"" << Centre(s.right)
            << "\" y2=\"" << Centre(s.bottom) << "\" stroke=\"" << Hex(s.pen) << "\"/>\n";
        break;
      case VectorShape::Kind::Oval:
        out << OvalElement(s) << '\n';
        break;
      case VectorShape::Kind::Text:
        out << "<text x=\"" << s.left << "\" y=\"" << s.top << "\" stroke=\"none\">" << XmlEscaped(s.text)
            << "</text>\n";
        break;
    }
  }
}
