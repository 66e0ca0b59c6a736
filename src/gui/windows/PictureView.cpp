/*
 * Shows a picture of any size through a scroll area while keeping only the pixels in view. A
 * drawing takes CanvasForDrawing, paints and calls DrawingDone; at 100% those pixels become the
 * kept image, while at another zoom the view paints the picture itself through paint_ when a paint
 * event asks for ShownPicture. The scroll bars count zoomed pixels, but width_, height_ and
 * shownArea_ count picture pixels. Repaint only marks the kept image stale, so several calls
 * before the next paint event cost one painting.
 */
#include "windows/PictureView.h"

#include <QAction>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

#include "ImageSurface.h"
#include "RasterCanvas.h"
#include "VectorPaint.h"

namespace {

// Rounds up so that a partial last pixel still counts (2501 at 0.5 gives 1251), turns a negative
// length into 0, and stops at half of INT32_MAX, which leaves room to add a viewport size.
int32_t Scaled(int64_t length, double zoom) {
  return static_cast<int32_t>(
      std::clamp<double>(std::ceil(static_cast<double>(length) * zoom), 0, INT32_MAX / 2));
}

}  // namespace

PictureView::PictureView(DrawStateTag& state, QWidget* parent)
    : PictureView([&state](Canvas& canvas) { PaintPicture(state, canvas); }, parent) {}

PictureView::PictureView(std::function<void(Canvas&)> paint, QWidget* parent)
    : QAbstractScrollArea(parent), paint_(std::move(paint)) {
  UpdateScrollBars();
}

// Defined here because the header only declares RasterCanvas, and the unique_ptr needs the whole
// type to delete it.
PictureView::~PictureView() = default;

void PictureView::SetWidth(int32_t width) {
  width_ = std::max(0, width);
  UpdateScrollBars();
}

void PictureView::SetHeight(int32_t height) {
  height_ = std::max(0, height);
  UpdateScrollBars();
}

// position is in picture pixels, the bar in zoomed ones. The bar cuts the value to its range, so
// the width has to be set first.
void PictureView::SetHorizontalScrollPosition(int32_t position) {
  horizontalScrollBar()->setValue(Scaled(position, zoom_));
}

void PictureView::SetVerticalScrollPosition(int32_t position) {
  verticalScrollBar()->setValue(Scaled(position, zoom_));
}

PixelRect PictureView::ShownArea() const {
  const int32_t left = horizontalScrollBar()->value();
  const int32_t top = verticalScrollBar()->value();
  if (zoom_ == 1) return {left, top, left + viewport()->width(), top + viewport()->height()};
  // Rounds outward so that picture pixels only partly in view are included: at zoom 2, with the
  // bar at 5 and a viewport 100 wide, the area runs from 2 to 53.
  return {static_cast<int32_t>(std::floor(left / zoom_)), static_cast<int32_t>(std::floor(top / zoom_)),
          static_cast<int32_t>(std::ceil((left + viewport()->width()) / zoom_)),
          static_cast<int32_t>(std::ceil((top + viewport()->height()) / zoom_))};
}

Canvas& PictureView::CanvasForDrawing() {
  // Zoomed, the drawing is painted again as vectors once it is done.
  if (zoom_ != 1) {
    canvas_ = std::make_unique<RasterCanvas>(PixelRect{});
    return *canvas_;
  }
  // Remembered for DrawingDone, which cuts the margin off again, and for ShownPicture, which
  // paints anew when the view has moved since.
  shownArea_ = ShownArea();
  canvas_ = std::make_unique<RasterCanvas>(
      PixelRect{shownArea_.left - kPaintMargin, shownArea_.top - kPaintMargin,
                shownArea_.right + kPaintMargin, shownArea_.bottom + kPaintMargin});
  return *canvas_;
}

void PictureView::DrawingDone() {
  if (zoom_ != 1) return Repaint();
  shown_ = canvas_->Image().copy(kPaintMargin, kPaintMargin, shownArea_.right - shownArea_.left,
                                 shownArea_.bottom - shownArea_.top);
  stale_ = false;
  viewport()->update();
}

QImage PictureView::ShownPicture() {
  // stale_ is needed besides the area: at zoom 16 a scroll from 1 to 2 can leave the rounded area
  // the same although the pixels shift.
  if (stale_ || !(shownArea_ == ShownArea())) {
    shownArea_ = ShownArea();
    if (zoom_ == 1) {
      shown_ = PaintShownArea(paint_, shownArea_);
    } else {
      VectorCanvas canvas(RasterCanvas::MeasureText,
                          PixelRect{shownArea_.left - kPaintMargin, shownArea_.top - kPaintMargin,
                                    shownArea_.right + kPaintMargin, shownArea_.bottom + kPaintMargin});
      paint_(canvas);
      shown_ = QImage(viewport()->size().expandedTo({1, 1}), QImage::Format_RGB32);
      shown_.fill(Qt::white);
      QPainter painter(&shown_);
      painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
      // Translating before scaling keeps the offset in zoomed pixels: picture point p lands at p *
      // zoom_ minus the bar's value.
      painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
      painter.scale(zoom_, zoom_);
      PaintVectors(painter, canvas);
    }
    stale_ = false;
  }
  return shown_;
}

void PictureView::SetZoom(double zoom) { SetZoom(zoom, viewport()->rect().center()); }

void PictureView::SetZoom(double zoom, QPoint anchor) {
  zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
  // Close enough to 100% is 100%, so that zooming in and out again gives the exact pixels.
  if (std::abs(zoom - 1) < 1e-9) zoom = 1;
  if (zoom == zoom_) return;
  // The picture point under the anchor, taken before zoom_ changes. With the bar at 100 and the
  // anchor at 50 it is 150, and going from zoom 1 to 2 sets the bar to 300 - 50 = 250.
  const double x = (horizontalScrollBar()->value() + anchor.x()) / zoom_;
  const double y = (verticalScrollBar()->value() + anchor.y()) / zoom_;
  zoom_ = zoom;
  // The new ranges come first, as the bars would cut the new values to the old ones.
  UpdateScrollBars();
  horizontalScrollBar()->setValue(static_cast<int>(std::lround(x * zoom_ - anchor.x())));
  verticalScrollBar()->setValue(static_cast<int>(std::lround(y * zoom_ - anchor.y())));
  Repaint();
}

void PictureView::FitToView() {
  const QSize view = viewport()->size();
  if (width_ <= 0 || height_ <= 0) return;
  // The tighter side decides: 2500 by 2500 in a view of 1000 by 500 gives 0.2. SetZoom still holds
  // this to kMinZoom, so a very large picture may not fit.
  SetZoom(std::min(static_cast<double>(view.width()) / width_, static_cast<double>(view.height()) / height_));
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
}

void PictureView::AddZoomCommands(QWidget* window) {
  struct Command {
    const char* caption;
    const char* name;
    QList<QKeySequence> keys;
    void (PictureView::*run)();
  } commands[] = {
      {QT_TRANSLATE_NOOP("PictureView", "Zoom In"),
       "miZoomIn",
       {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)},
       &PictureView::ZoomIn},
      {QT_TRANSLATE_NOOP("PictureView", "Zoom Out"),
       "miZoomOut",
       {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
       &PictureView::ZoomOut},
      {QT_TRANSLATE_NOOP("PictureView", "Fit"),
       "miZoomFit",
       {QKeySequence(Qt::CTRL | Qt::Key_0)},
       &PictureView::FitToView},
  };
  for (const Command& c : commands) {
    auto* action = new QAction(tr(c.caption), window);
    action->setObjectName(c.name);
    action->setShortcuts(c.keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, c.run);
    addAction(action);
    window->addAction(action);
  }
}

void PictureView::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) return QAbstractScrollArea::wheelEvent(event);
  const int steps = event->angleDelta().y() / 120;
  if (steps != 0) SetZoom(zoom_ * std::pow(1.25, steps), event->position().toPoint());
  event->accept();
}

void PictureView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  // Beyond the image the box shows its own background.
  const QRect image(-horizontalScrollBar()->value(), -verticalScrollBar()->value(), Scaled(width_, zoom_),
                    Scaled(height_, zoom_));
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
  // The last position shows the picture's far edge: 2500 pixels in a view of 800 scroll to 1700,
  // and a picture that fits gets the range 0.
  horizontalScrollBar()->setRange(0, std::max(0, Scaled(width_, zoom_) - view.width()));
  horizontalScrollBar()->setPageStep(view.width());
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setRange(0, std::max(0, Scaled(height_, zoom_) - view.height()));
  verticalScrollBar()->setPageStep(view.height());
  verticalScrollBar()->setSingleStep(20);
}

void PictureView::Repaint() {
  stale_ = true;
  viewport()->update();
}
