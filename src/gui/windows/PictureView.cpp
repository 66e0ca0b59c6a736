#include "windows/PictureView.h"

#include <QPainter>
#include <QScrollBar>

#include "ImageSurface.h"
#include "RasterCanvas.h"

PictureView::PictureView(DrawStateTag& state, QWidget* parent)
    : PictureView([&state](Canvas& canvas) { PaintPicture(state, canvas); }, parent) {}

PictureView::PictureView(std::function<void(Canvas&)> paint, QWidget* parent)
    : QAbstractScrollArea(parent), paint_(std::move(paint)) {
  UpdateScrollBars();
}

PictureView::~PictureView() = default;

void PictureView::SetWidth(int32_t width) {
  width_ = std::max(0, width);
  UpdateScrollBars();
}

void PictureView::SetHeight(int32_t height) {
  height_ = std::max(0, height);
  UpdateScrollBars();
}

void PictureView::SetHorizontalScrollPosition(int32_t position) { horizontalScrollBar()->setValue(position); }

void PictureView::SetVerticalScrollPosition(int32_t position) { verticalScrollBar()->setValue(position); }

PixelRect PictureView::ShownArea() const {
  const int32_t left = horizontalScrollBar()->value();
  const int32_t top = verticalScrollBar()->value();
  return {left, top, left + viewport()->width(), top + viewport()->height()};
}

Canvas& PictureView::CanvasForDrawing() {
  shownArea_ = ShownArea();
  canvas_ = std::make_unique<RasterCanvas>(
      PixelRect{shownArea_.left - kPaintMargin, shownArea_.top - kPaintMargin,
                shownArea_.right + kPaintMargin, shownArea_.bottom + kPaintMargin});
  return *canvas_;
}

void PictureView::DrawingDone() {
  shown_ = canvas_->Image().copy(kPaintMargin, kPaintMargin, shownArea_.right - shownArea_.left,
                                 shownArea_.bottom - shownArea_.top);
  stale_ = false;
  viewport()->update();
}

QImage PictureView::ShownPicture() {
  if (stale_ || !(shownArea_ == ShownArea())) {
    shownArea_ = ShownArea();
    shown_ = PaintShownArea(paint_, shownArea_);
    stale_ = false;
  }
  return shown_;
}

void PictureView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const PixelRect area = ShownArea();
  // Beyond the image the box shows its own background.
  const QRect image(-area.left, -area.top, width_, height_);
  painter.fillRect(viewport()->rect(), palette().window());
  painter.setClipRect(image);
  painter.drawImage(0, 0, ShownPicture());
}

void PictureView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
  Repaint();
}

void PictureView::scrollContentsBy(int, int) { Repaint(); }

void PictureView::UpdateScrollBars() {
  const QSize view = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, width_ - view.width()));
  horizontalScrollBar()->setPageStep(view.width());
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setRange(0, std::max(0, height_ - view.height()));
  verticalScrollBar()->setPageStep(view.height());
  verticalScrollBar()->setSingleStep(20);
}

void PictureView::Repaint() {
  stale_ = true;
  viewport()->update();
}
