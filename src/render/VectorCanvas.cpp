/*
 * Records drawing calls as a list of shapes and replays that list through a QPainter. Each drawing
 * method first asks whether the shape touches the area, then appends it with the pen and brush
 * colours of that moment, so later colour changes leave it alone. A flood fill adds nothing and
 * recolours a shape already recorded. Painting reads the list without changing it, so one
 * recording can be painted at several scales.
 */
#include "VectorCanvas.h"

#include <algorithm>

#include "RasterCanvas.h"

namespace {

QColor ToQColor(Color c) { return QColor(c.red, c.green, c.blue); }

}  // namespace

// The shape's right and bottom are inclusive, the area's exclusive: with an area from 0 to 100, a
// shape starting at 100 is out and one ending at 0 is in.
bool VectorCanvas::Reaches(int64_t left, int64_t top, int64_t right, int64_t bottom) const {
  return right >= area_.left && left < area_.right && bottom >= area_.top && top < area_.bottom;
}

void VectorCanvas::FillRect(const PixelRect& r) {
  if (Reaches(r.left, r.top, int64_t{r.right} - 1, int64_t{r.bottom} - 1)) {
    shapes_.push_back({Kind::Rect, r.left, r.top, r.right, r.bottom, PenColor(), BrushColor(), {}});
  }
}

void VectorCanvas::DrawLine(PixelPoint from, PixelPoint to) {
  if (Reaches(std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x),
              std::max(from.y, to.y))) {
    shapes_.push_back({Kind::Line, from.x, from.y, to.x, to.y, PenColor(), BrushColor(), {}});
  }
}

void VectorCanvas::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // Sorted corners keep the width non-negative for painting and let FloodFill compare against left
  // and right directly.
  if (Reaches(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom))) {
    shapes_.push_back({Kind::Oval,
                       std::min(left, right),
                       std::min(top, bottom),
                       std::max(left, right),
                       std::max(top, bottom),
                       PenColor(),
                       BrushColor(),
                       {}});
  }
}

// Searches from the newest shape back and tests the ellipse's bounding box, edges excluded;
// without a match nothing changes.
void VectorCanvas::FloodFill(int32_t x, int32_t y, Color border) {
  for (auto shape = shapes_.rbegin(); shape != shapes_.rend(); ++shape) {
    if (shape->kind == Kind::Oval && shape->pen == border && x > shape->left && x < shape->right &&
        y > shape->top && y < shape->bottom) {
      shape->brush = BrushColor();
      return;
    }
  }
}

void VectorCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
  const TextBox box = RasterCanvas::MeasureText(text);
  if (!text.empty() && Reaches(x, y, int64_t{x} + box.width, int64_t{y} + box.height)) {
    FillRect(
        {x, y, static_cast<int32_t>(int64_t{x} + box.width), static_cast<int32_t>(int64_t{y} + box.height)});
    // Pushed after its background so it paints on top. The stored y is the baseline drawText
    // expects: y 20 with ascent 10 gives 30.
    shapes_.push_back({Kind::Text, x, y + box.ascent, 0, 0, PenColor(), BrushColor(), text});
  }
}

void VectorCanvas::Paint(QPainter& painter) const {
  QFont font = RasterCanvas::TextFont();
  font.setStyleStrategy(QFont::PreferAntialias);
  painter.setFont(font);
  for (const Shape& s : shapes_) {
    switch (s.kind) {
      case Kind::Rect:
        painter.fillRect(QRectF(s.left, s.top, s.right - s.left, s.bottom - s.top), ToQColor(s.brush));
        break;
      case Kind::Line:
        painter.setPen(QPen(ToQColor(s.pen), 1));
        painter.drawLine(QPointF(s.left + 0.5, s.top + 0.5), QPointF(s.right + 0.5, s.bottom + 0.5));
        break;
      case Kind::Oval:
        painter.setPen(QPen(ToQColor(s.pen), 1));
        painter.setBrush(ToQColor(s.brush));
        painter.drawEllipse(QRectF(s.left + 0.5, s.top + 0.5, s.right - s.left, s.bottom - s.top));
        break;
      case Kind::Text:
        painter.setPen(Qt::black);
        painter.drawText(QPointF(s.left, s.top),
                         QString::fromLatin1(s.text.data(), static_cast<int>(s.text.size())));
        break;
    }
  }
}
