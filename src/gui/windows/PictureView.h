#pragma once
// The library window's picture: the image control and the scroll box around it,
// as the drawing sees them. Only the shown part is ever painted, so a picture of
// any size costs the memory of the viewport. At 100% the view shows the drawing's
// exact pixels; zoomed (Ctrl+wheel, Ctrl+= and Ctrl+-, Ctrl+0 to fit) it paints the
// same drawing as antialiased vectors at the scale.

#include <QAbstractScrollArea>
#include <QImage>
#include <functional>
#include <memory>

#include "draw/Render.h"

class RasterCanvas;

class PictureView : public QAbstractScrollArea, public DrawingSurface {
  Q_OBJECT

 public:
  // state is the window's drawing state; the view repaints its picture from it.
  PictureView(DrawStateTag& state, QWidget* parent = nullptr);
  // A view of any picture that paint draws whole onto a canvas; its size is set
  // with SetWidth and SetHeight, and Repaint shows it anew.
  explicit PictureView(std::function<void(Canvas&)> paint, QWidget* parent = nullptr);
  ~PictureView() override;

  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }
  void SetWidth(int32_t width) override;
  void SetHeight(int32_t height) override;
  void SetHorizontalScrollPosition(int32_t position) override;
  void SetVerticalScrollPosition(int32_t position) override;
  // The box scrolls over its image, as an auto-scrolling box does; the ranges
  // the drawing sets never exceed the image.
  void SetHorizontalScrollRange(int32_t) override {}
  void SetVerticalScrollRange(int32_t) override {}
  Canvas& CanvasForDrawing() override;
  void DrawingDone() override;

  // The part of the picture in view, in picture coordinates, and the pixels the
  // viewport shows of it (at the zoom).
  PixelRect ShownArea() const;
  QImage ShownPicture();

  // The scale, 1 for 100%, between kMinZoom and kMaxZoom. The picture point at anchor
  // (viewport pixels) stays where it is; the centre when none is given.
  static constexpr double kMinZoom = 0.05, kMaxZoom = 16;
  double Zoom() const { return zoom_; }
  void SetZoom(double zoom);
  void SetZoom(double zoom, QPoint anchor);
  void ZoomIn() { SetZoom(zoom_ * 1.25); }
  void ZoomOut() { SetZoom(zoom_ / 1.25); }
  // The scale at which the whole picture fits the viewport.
  void FitToView();
  // "Zoom In" (Ctrl+= and Ctrl++), "Zoom Out" (Ctrl+-) and "Fit" (Ctrl+0) in the view's
  // context menu, their keys working anywhere in window.
  void AddZoomCommands(QWidget* window);
  // The picture has changed: paint the shown area again.
  void Repaint();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void UpdateScrollBars();

  std::function<void(Canvas&)> paint_;
  int32_t width_ = 2500;
  int32_t height_ = 2500;
  std::unique_ptr<RasterCanvas> canvas_;
  QImage shown_;
  PixelRect shownArea_;
  bool stale_ = true;
  double zoom_ = 1;
};
