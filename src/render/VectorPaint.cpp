/*
 * Replays a vector canvas's shapes through the caller's painter in stored order, so later shapes
 * cover earlier ones; the painter is left with the last font, pen and brush set.
 */
#include "VectorPaint.h"

#include "RasterCanvas.h"

namespace {

QColor ToQColor(Color c) { return QColor(c.red, c.green, c.blue); }

}  // namespace

void PaintVectors(QPainter& painter, const VectorCanvas& canvas) {
  QFont font = RasterCanvas::TextFont();
  font.setStyleStrategy(QFont::PreferAntialias);
  painter.setFont(font);
  for (const VectorShape& s : canvas.Shapes()) {
    switch (s.kind) {
      case VectorShape::Kind::Rect:
        // Edges get no half-pixel shift: left 2 and right 5 fill columns 2 to 4.
        painter.fillRect(QRectF(s.left, s.top, s.right - s.left, s.bottom - s.top), ToQColor(s.brush));
        break;
      case VectorShape::Kind::Line:
        painter.setPen(QPen(ToQColor(s.pen), 1));
        // The half moves the line onto pixel centres: at x = 3 the one-wide pen covers exactly 3
        // to 4.
        painter.drawLine(QPointF(s.left + 0.5, s.top + 0.5), QPointF(s.right + 0.5, s.bottom + 0.5));
        break;
      case VectorShape::Kind::Oval:
        painter.setPen(QPen(ToQColor(s.pen), 1));
        painter.setBrush(ToQColor(s.brush));
        painter.drawEllipse(QRectF(s.left + 0.5, s.top + 0.5, s.right - s.left, s.bottom - s.top));
        break;
      case VectorShape::Kind::Text:
        painter.setPen(Qt::black);
        // Each byte becomes one Latin-1 character.
        painter.drawText(QPointF(s.left, s.top),
                         QString::fromLatin1(s.text.data(), static_cast<int>(s.text.size())));
        break;
    }
  }
}
