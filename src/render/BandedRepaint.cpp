#include "BandedRepaint.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>

void BandedRepaint::Prepare(const DrawStateTag& state, const RasterCanvas& picture, int bands) {
  const PixelRect& area = picture.Area();
  const int32_t margin = 2 * state.radius + 2;
  const int32_t rows = area.bottom - area.top;
  bands = std::clamp(bands, 1, std::max(1, rows / std::max(1, 2 * margin)));
  const bool same = static_cast<int>(bands_.size()) == bands && margin_ == margin &&
                    area_.left == area.left && area_.top == area.top && area_.right == area.right &&
                    area_.bottom == area.bottom;
  if (!same) {
    bands_.clear();
    bands_.resize(static_cast<size_t>(bands));
    for (int b = 0; b < bands; ++b) {
      Band& band = bands_[static_cast<size_t>(b)];
      band.top = area.top + static_cast<int32_t>(int64_t{rows} * b / bands);
      band.bottom = area.top + static_cast<int32_t>(int64_t{rows} * (b + 1) / bands);
      band.canvas =
          std::make_unique<RasterCanvas>(PixelRect{area.left, std::max(area.top, band.top - margin),
                                                   area.right, std::min(area.bottom, band.bottom + margin)});
    }
    area_ = area;
    margin_ = margin;
  }
  for (Band& band : bands_) {
    band.state.tree = state.tree;
    band.state.target = state.target;
    band.state.canvas = band.canvas.get();
    band.state.clearRect = state.clearRect;
    band.state.radius = state.radius;
    band.state.visited.resize(state.visited.size());
    band.state.picture = state.picture;
    band.canvas->SetPenColor(picture.PenColor());
    band.canvas->SetBrushColor(picture.BrushColor());
    band.canvas->MoveTo(picture.PenPosition().x, picture.PenPosition().y);
  }
}

void BandedRepaint::Repaint(DrawStateTag& state, RasterCanvas& picture, int bands) {
  // The bands' canvases keep no earlier picture, so the repaint must clear all of it.
  const PixelRect& area = picture.Area();
  const PixelRect& clear = state.clearRect;
  const bool clearsAll = clear.left <= area.left && clear.top <= area.top && clear.right >= area.right &&
                         clear.bottom >= area.bottom;
  if (bands <= 1 || picture.Image().isNull() || !clearsAll) {
    Canvas* const canvas = state.canvas;
    state.canvas = &picture;
    RepaintGraph(state);
    state.canvas = canvas;
    return;
  }
  // The glyphs are set, and the picture's pixels made its own, on this thread; then each
  // thread writes only its band's rows.
  RasterCanvas::MeasureText("0");
  Prepare(state, picture, bands);
  uchar* const pixels = picture.image_.bits();
  const qsizetype stride = picture.image_.bytesPerLine();
  const size_t rowBytes = static_cast<size_t>(picture.image_.width()) * 4;
  const int32_t pictureTop = picture.area_.top;
  auto draw = [=](Band& band) {
    RepaintGraph(band.state);
    const QImage& drawn = band.canvas->image_;
    const int32_t drawnTop = band.canvas->area_.top;
    for (int32_t y = band.top; y < band.bottom; ++y)
      std::memcpy(pixels + (y - pictureTop) * stride, drawn.constScanLine(y - drawnTop), rowBytes);
  };
  std::vector<std::thread> helpers;
  helpers.reserve(bands_.size());
  size_t b = 1;
  try {
    for (; b < bands_.size(); ++b) helpers.emplace_back(draw, std::ref(bands_[b]));
  } catch (const std::system_error&) {
    // No more threads to be had: this one draws the rest.
  }
  for (; b < bands_.size(); ++b) draw(bands_[b]);
  draw(bands_[0]);
  for (std::thread& helper : helpers) helper.join();
  // The picture's pen ends where one repaint on it would leave it.
  const Canvas& last = *bands_[0].canvas;
  picture.SetPenColor(last.PenColor());
  picture.SetBrushColor(last.BrushColor());
  picture.MoveTo(last.PenPosition().x, last.PenPosition().y);
  state.visited = bands_[0].state.visited;
}
