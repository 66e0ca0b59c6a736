#include "RasterCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

uint32_t ToRgb(Color c) { return qRgb(c.red, c.green, c.blue); }

// Floor of a / b for b > 0.
template <typename Int>
Int FloorDiv(Int a, Int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}
template <typename Int>
Int CeilDiv(Int a, Int b) {
  return -FloorDiv<Int>(-a, b);
}

// The steps [first, end) of a line of n steps whose pixels fall inside the area, as DrawLine
// describes them, and the offset m along b with its rest at step first. Int holds every product
// of two of the coordinates' differences.
template <typename Int>
bool ClipLine(int64_t n, int64_t a0, int64_t b0, int64_t sa, int64_t sb, int64_t db, int64_t aLow,
              int64_t aEnd, int64_t bLow, int64_t bEnd, int64_t& firstStep, int64_t& endStep, int64_t& m,
              int64_t& rest) {
  Int first = 0, end = n;
  if (sa > 0) {
    first = std::max<Int>(first, aLow - a0);
    end = std::min<Int>(end, aEnd - a0);
  } else {
    first = std::max<Int>(first, a0 - aEnd + 1);
    end = std::min<Int>(end, a0 - aLow + 1);
  }
  // Offsets m along b inside the area, then the steps that give them.
  const Int mLow = sb > 0 ? bLow - b0 : b0 - bEnd + 1, mHigh = sb > 0 ? bEnd - 1 - b0 : b0 - bLow;
  if (db == 0) {
    if (mLow > 0 || mHigh < 0) return false;
  } else {
    // m(i) >= m  <=>  2 i db + n >= 2 n m.
    first = std::max(first, CeilDiv<Int>(2 * static_cast<Int>(n) * mLow - n, 2 * static_cast<Int>(db)));
    end = std::min(end, CeilDiv<Int>(2 * static_cast<Int>(n) * (mHigh + 1) - n, 2 * static_cast<Int>(db)));
  }
  if (first >= end) return false;
  const Int numerator = 2 * first * db + n;
  // The steps inside the area fit the image's size, so plain integers serve from here.
  firstStep = static_cast<int64_t>(first);
  endStep = static_cast<int64_t>(end);
  m = static_cast<int64_t>(numerator / (2 * static_cast<Int>(n)));
  rest = static_cast<int64_t>(numerator % (2 * static_cast<Int>(n)));
  return true;
}

// One character as the canvas sets it: its advance and its ink inside the box.
struct Glyph {
  int32_t advance = 0;
  std::vector<std::pair<int32_t, int32_t>> ink;
};

const QFontMetrics& Metrics() {
  static const QFontMetrics metrics(RasterCanvas::TextFont());
  return metrics;
}

Glyph MakeGlyph(unsigned char c) {
  const QString text(QChar::fromLatin1(static_cast<char>(c)));
  Glyph glyph;
  glyph.advance = Metrics().horizontalAdvance(text);
  const int height = Metrics().height();
  if (glyph.advance > 0 && height > 0) {
    QImage cell(glyph.advance, height, QImage::Format_RGB32);
    cell.fill(Qt::white);
    QPainter painter(&cell);
    painter.setFont(RasterCanvas::TextFont());
    painter.setPen(Qt::black);
    painter.drawText(0, Metrics().ascent(), text);
    painter.end();
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < glyph.advance; ++x) {
        if (qGray(cell.pixel(x, y)) < 128) glyph.ink.emplace_back(x, y);
      }
    }
  }
  return glyph;
}

// The font's measures and every character, set once at the first use, so that canvases on
// several threads only read them.
struct Face {
  int height = 0;
  int ascent = 0;
  std::vector<Glyph> glyphs;
};

const Face& TheFace() {
  static const Face face = [] {
    Face made;
    made.height = Metrics().height();
    made.ascent = Metrics().ascent();
    for (int code = 0; code < 256; ++code) made.glyphs.push_back(MakeGlyph(static_cast<unsigned char>(code)));
    return made;
  }();
  return face;
}

const Glyph& GlyphOf(unsigned char c) { return TheFace().glyphs[c]; }

// Pixels of the ellipse inscribed in a box, row by row: the span of row y,
// empty when first > last.
class EllipseRows {
 public:
  EllipseRows(int64_t left, int64_t top, int64_t right, int64_t bottom)
      : left_(left), top_(top), right_(right), bottom_(bottom), w_(right - left + 1), h_(bottom - top + 1) {}

  std::pair<int64_t, int64_t> Span(int64_t y) const {
    if (y < top_ || y > bottom_) return {1, 0};
    // Boxes of up to 2^15 pixels a side, vertex marks among them, fit 64-bit arithmetic.
    if (w_ <= kSmallSide && h_ <= kSmallSide && std::abs(left_) <= kSmallPlace &&
        std::abs(right_) <= kSmallPlace && std::abs(top_) <= kSmallPlace &&
        std::abs(bottom_) <= kSmallPlace) {
      const int64_t c = left_ + right_, e = 2 * y - (top_ + bottom_);
      const int64_t w2 = w_ * w_, h2 = h_ * h_;
      const int64_t limit = w2 * (h2 - e * e) / h2;
      int64_t k = static_cast<int64_t>(std::sqrt(static_cast<double>(limit)));
      while (k * k > limit) --k;
      while ((k + 1) * (k + 1) <= limit) ++k;
      if ((k - c) % 2 != 0) --k;
      if (k < 0) return {1, 0};
      return {(c - k) / 2, (c + k) / 2};
    }
    // Pixel centres (x, y) with ((2x - c) / w)^2 + ((2y - e) / h)^2 <= 1.
    const __int128 c = left_ + right_, e = 2 * static_cast<__int128>(y) - (top_ + bottom_);
    const __int128 w2 = static_cast<__int128>(w_) * w_, h2 = static_cast<__int128>(h_) * h_;
    const __int128 limit = w2 * (h2 - e * e) / h2;  // (2x - c)^2 may reach this
    __int128 k = static_cast<__int128>(std::sqrt(static_cast<long double>(limit)));
    while (k * k > limit) --k;
    while ((k + 1) * (k + 1) <= limit) ++k;
    if ((k - c) % 2 != 0) --k;  // 2x - c has the parity of c
    if (k < 0) return {1, 0};
    return {static_cast<int64_t>((c - k) / 2), static_cast<int64_t>((c + k) / 2)};
  }

 private:
  static constexpr int64_t kSmallSide = int64_t{1} << 15;
  static constexpr int64_t kSmallPlace = int64_t{1} << 40;
  int64_t left_, top_, right_, bottom_, w_, h_;
};

// The inside of the ellipse in row y: the pixels whose four neighbours all belong to the
// ellipse. The rest of the row's span is outline, which closes it off.
std::pair<int64_t, int64_t> InsideOf(std::pair<int64_t, int64_t> up, std::pair<int64_t, int64_t> here,
                                     std::pair<int64_t, int64_t> down) {
  return {std::max({here.first + 1, up.first, down.first}),
          std::min({here.second - 1, up.second, down.second})};
}

std::pair<int64_t, int64_t> Inside(const EllipseRows& rows, int64_t y) {
  const auto here = rows.Span(y);
  if (here.first > here.second) return {1, 0};
  return InsideOf(rows.Span(y - 1), here, rows.Span(y + 1));
}

void OrderBox(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}

}  // namespace

RasterCanvas::RasterCanvas(const PixelRect& area) : area_(area) {
  const int width = std::max(0, area.right - area.left), height = std::max(0, area.bottom - area.top);
  if (width > 0 && height > 0) {
    image_ = QImage(width, height, QImage::Format_RGB32);
    image_.fill(Qt::white);
  }
}

QFont RasterCanvas::TextFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

TextBox RasterCanvas::MeasureText(const std::string& text) {
  TextBox box{0, TheFace().height, TheFace().ascent};
  for (unsigned char c : text) box.width += GlyphOf(c).advance;
  return box;
}

Color RasterCanvas::PixelAt(int32_t x, int32_t y) const {
  const QRgb p = image_.pixel(x - area_.left, y - area_.top);
  return {static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)), static_cast<uint8_t>(qBlue(p))};
}

void RasterCanvas::FillSpan(uchar* pixels, int64_t y, int64_t left, int64_t right, uint32_t color) {
  if (y < area_.top || y >= area_.bottom) return;
  left = std::max<int64_t>(left, area_.left);
  right = std::min<int64_t>(right, int64_t{area_.right} - 1);
  if (left > right) return;
  auto* row = reinterpret_cast<uint32_t*>(pixels + (y - area_.top) * image_.bytesPerLine());
  std::fill(row + (left - area_.left), row + (right - area_.left) + 1, color);
}

void RasterCanvas::FillRect(const PixelRect& rect) {
  if (image_.isNull()) return;
  uchar* const pixels = image_.bits();
  const int64_t top = std::max(rect.top, area_.top), bottom = std::min(rect.bottom, area_.bottom);
  for (int64_t y = top; y < bottom; ++y) {
    FillSpan(pixels, y, rect.left, int64_t{rect.right} - 1, ToRgb(BrushColor()));
  }
}

void RasterCanvas::DrawLine(PixelPoint from, PixelPoint to) {
  if (image_.isNull()) return;
  // Both ends beyond one side of the area: no pixel of the line can be inside.
  if ((from.x < area_.left && to.x < area_.left) || (from.x >= area_.right && to.x >= area_.right) ||
      (from.y < area_.top && to.y < area_.top) || (from.y >= area_.bottom && to.y >= area_.bottom)) {
    return;
  }
  // Pixel i of n, along the longer axis a: a0 + i * sa, and along the other
  // axis b: b0 + sb * floor((2 i db + n) / 2n), the nearest row to the ideal line.
  const int64_t dx = int64_t{to.x} - from.x, dy = int64_t{to.y} - from.y;
  const bool alongX = std::abs(dx) >= std::abs(dy);
  const int64_t n = std::max(std::abs(dx), std::abs(dy));
  if (n == 0) return;
  const int64_t a0 = alongX ? from.x : from.y, b0 = alongX ? from.y : from.x;
  const int64_t sa = (alongX ? dx : dy) < 0 ? -1 : 1, sb = (alongX ? dy : dx) < 0 ? -1 : 1;
  const int64_t db = std::abs(alongX ? dy : dx);
  const int64_t aLow = alongX ? area_.left : area_.top, aEnd = alongX ? area_.right : area_.bottom;
  const int64_t bLow = alongX ? area_.top : area_.left, bEnd = alongX ? area_.bottom : area_.right;
  // Steps whose a lies inside the area. Below 2^28 every product of two differences fits 64 bits.
  constexpr int64_t kSmall = int64_t{1} << 28;
  const bool small = std::max({std::abs(int64_t{from.x}), std::abs(int64_t{from.y}), std::abs(int64_t{to.x}),
                               std::abs(int64_t{to.y}), std::abs(aLow), std::abs(aEnd), std::abs(bLow),
                               std::abs(bEnd)}) <= kSmall;
  int64_t first = 0, last = 0, m = 0, rest = 0;
  const bool inside =
      small ? ClipLine<int64_t>(n, a0, b0, sa, sb, db, aLow, aEnd, bLow, bEnd, first, last, m, rest)
            : ClipLine<__int128>(n, a0, b0, sa, sb, db, aLow, aEnd, bLow, bEnd, first, last, m, rest);
  if (!inside) return;
  const uint32_t color = ToRgb(PenColor());
  // The walk moves a pixel index: one step along a each time, one along b when the
  // rest overflows (scanLine per pixel would cost a detach check each).
  const int64_t startA = a0 + sa * first, startB = b0 + sb * m;
  const int64_t startX = alongX ? startA : startB, startY = alongX ? startB : startA;
  const int64_t stride = image_.bytesPerLine() / 4;
  const int64_t stepA = alongX ? sa : sa * stride, stepB = alongX ? sb * stride : sb;
  uint32_t* const pixels = reinterpret_cast<uint32_t*>(image_.bits());
  int64_t at = (startY - area_.top) * stride + (startX - area_.left);
  for (int64_t i = first; i < last; ++i) {
    pixels[at] = color;
    at += stepA;
    rest += 2 * db;
    if (rest >= 2 * n) {
      rest -= 2 * n;
      at += stepB;
    }
  }
}

template <typename RowFunction>
void RasterCanvas::ForEllipseRows(int32_t left, int32_t top, int32_t right, int32_t bottom, RowFunction row) {
  const int64_t firstRow = std::max(top, area_.top),
                lastRow = std::min<int64_t>(bottom, int64_t{area_.bottom} - 1);
  const int64_t width = int64_t{right} - left + 1, height = int64_t{bottom} - top + 1;
  constexpr int64_t kShapeSide = 256;
  if (width <= kShapeSide && height <= kShapeSide) {
    if (width != shapeWidth_ || height != shapeHeight_) {
      const EllipseRows rows(0, 0, width - 1, height - 1);
      shape_.clear();
      for (int64_t y = 0; y < height; ++y) {
        const auto here = rows.Span(y);
        const auto inside = here.first > here.second ? std::pair<int64_t, int64_t>{1, 0}
                                                     : InsideOf(rows.Span(y - 1), here, rows.Span(y + 1));
        shape_.push_back({here.first, here.second, inside.first, inside.second});
      }
      shapeWidth_ = width;
      shapeHeight_ = height;
    }
    for (int64_t y = firstRow; y <= lastRow; ++y) {
      const EllipseRow& at = shape_[static_cast<size_t>(y - top)];
      row(y, EllipseRow{at.left + left, at.right + left, at.insideLeft + left, at.insideRight + left});
    }
    return;
  }
  const EllipseRows rows(left, top, right, bottom);
  // Each row's span is worked out once and serves as the row below, the row and the row above.
  std::pair<int64_t, int64_t> up = rows.Span(firstRow - 1), here = rows.Span(firstRow);
  for (int64_t y = firstRow; y <= lastRow; ++y) {
    const std::pair<int64_t, int64_t> down = rows.Span(y + 1);
    const auto inside =
        here.first > here.second ? std::pair<int64_t, int64_t>{1, 0} : InsideOf(up, here, down);
    row(y, EllipseRow{here.first, here.second, inside.first, inside.second});
    up = here;
    here = down;
  }
}

void RasterCanvas::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  OrderBox(left, top, right, bottom);
  if (image_.isNull() || right < area_.left || left >= area_.right || bottom < area_.top ||
      top >= area_.bottom) {
    return;
  }
  const uint32_t pen = ToRgb(PenColor()), brush = ToRgb(BrushColor());
  uchar* const pixels = image_.bits();
  ForEllipseRows(left, top, right, bottom, [&](int64_t y, const EllipseRow& row) {
    if (row.left > row.right) return;
    if (row.insideLeft > row.insideRight) {
      FillSpan(pixels, y, row.left, row.right, pen);
    } else {
      FillSpan(pixels, y, row.left, row.insideLeft - 1, pen);
      FillSpan(pixels, y, row.insideLeft, row.insideRight, brush);
      FillSpan(pixels, y, row.insideRight + 1, row.right, pen);
    }
  });
}

void RasterCanvas::FloodFill(int32_t x, int32_t y, Color border) {
  if (image_.isNull() || x < area_.left || x >= area_.right || y < area_.top || y >= area_.bottom) return;
  const uint32_t stop = ToRgb(border), brush = ToRgb(BrushColor());
  const int width = image_.width(), height = image_.height();
  uchar* const pixels = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  auto pixel = [&](int px, int py) -> uint32_t& {
    return reinterpret_cast<uint32_t*>(pixels + py * stride)[px];
  };
  auto open = [&](int px, int py) {
    const uint32_t p = pixel(px, py);
    return p != stop && p != brush;
  };
  // Scan-line fill with an explicit stack of seeds.
  std::vector<std::pair<int, int>> seeds{{x - area_.left, y - area_.top}};
  while (!seeds.empty()) {
    const auto [sx, sy] = seeds.back();
    seeds.pop_back();
    if (!open(sx, sy)) continue;
    int l = sx, r = sx;
    while (l > 0 && open(l - 1, sy)) --l;
    while (r + 1 < width && open(r + 1, sy)) ++r;
    std::fill(&pixel(l, sy), &pixel(r, sy) + 1, brush);
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= height) continue;
      for (int px = l; px <= r; ++px) {
        if (open(px, ny) && (px == l || !open(px - 1, ny))) seeds.emplace_back(px, ny);
      }
    }
  }
}

void RasterCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
  if (image_.isNull() || text.empty() || x >= area_.right || y >= area_.bottom ||
      int64_t{y} + TheFace().height <= area_.top) {
    return;
  }
  const TextBox box = MeasureText(text);
  const int64_t right = int64_t{x} + box.width, bottom = int64_t{y} + box.height;
  if (right <= area_.left || x >= area_.right || bottom <= area_.top || y >= area_.bottom) return;
  FillRect({x, y, static_cast<int32_t>(std::min<int64_t>(right, INT32_MAX)),
            static_cast<int32_t>(std::min<int64_t>(bottom, INT32_MAX))});
  const uint32_t ink = qRgb(0, 0, 0);
  uchar* const pixels = image_.bits();
  const int64_t stride = image_.bytesPerLine();
  int64_t left = x;
  for (unsigned char c : text) {
    const Glyph& glyph = GlyphOf(c);
    for (const auto& [gx, gy] : glyph.ink) {
      const int64_t px = left + gx, py = int64_t{y} + gy;
      if (px >= area_.left && px < area_.right && py >= area_.top && py < area_.bottom) {
        reinterpret_cast<uint32_t*>(pixels + (py - area_.top) * stride)[px - area_.left] = ink;
      }
    }
    left += glyph.advance;
  }
}

void RasterCanvas::FillEllipseInside(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  OrderBox(left, top, right, bottom);
  if (image_.isNull() || right < area_.left || left >= area_.right || bottom < area_.top ||
      top >= area_.bottom) {
    return;
  }
  const uint32_t brush = ToRgb(BrushColor());
  uchar* const pixels = image_.bits();
  ForEllipseRows(left, top, right, bottom, [&](int64_t y, const EllipseRow& row) {
    if (row.insideLeft <= row.insideRight) FillSpan(pixels, y, row.insideLeft, row.insideRight, brush);
  });
}

bool RasterCanvas::InsideIsNestedAround(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x,
                                        int32_t y) {
  OrderBox(left, top, right, bottom);
  const EllipseRows rows(left, top, right, bottom);
  const auto seed = Inside(rows, y);
  if (x < seed.first || x > seed.second) return false;
  for (const int64_t step : {-1, 1}) {
    auto before = seed;
    for (int64_t at = int64_t{y} + step; at >= top && at <= bottom; at += step) {
      const auto here = Inside(rows, at);
      if (here.first > here.second) {
        before = here;
        continue;
      }
      if (before.first > before.second || here.first < before.first || here.second > before.second)
        return false;
      before = here;
    }
  }
  return true;
}
