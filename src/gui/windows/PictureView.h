#pragma once
// The library window's picture: the image control and the scroll box around it,
// as the drawing sees them. Only the shown part is ever painted, so a picture of
// any size costs the memory of the viewport.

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

  // The part of the picture in view, in picture coordinates, and its pixels.
  PixelRect ShownArea() const;
  QImage ShownPicture();
  // The picture has changed: paint the shown area again.
  void Repaint();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void UpdateScrollBars();

  std::function<void(Canvas&)> paint_;
  int32_t width_ = 2500;
  int32_t height_ = 2500;
  std::unique_ptr<RasterCanvas> canvas_;
  QImage shown_;
  PixelRect shownArea_;
  bool stale_ = true;
};
