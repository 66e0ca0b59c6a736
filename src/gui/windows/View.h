#pragma once
// The view window: one graph animated by the force model, with the frame rate in
// the caption, keys and wheel to pan, zoom and centre, and a popup menu that tunes
// the program's force parameters while it runs.

#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "draw/Render.h"
#include "force/ForceModel.h"
#include "force/ForceParameterMenu.h"
#include "force/ForceStepThread.h"
#include "graph/Graph.h"
#include "widgets/MdiChild.h"

class BandedRepaint;
class RasterCanvas;

class QAction;
class QMenu;
class QTimer;

// The view's image: a widget whose canvas covers all of it and is shown as drawn.
// There is no scroll box around it, so the scroll settings are dropped.
class ViewImage : public QWidget, public DrawingSurface {
  Q_OBJECT

 public:
  explicit ViewImage(QWidget* parent);
  ~ViewImage() override;

  int32_t Width() const override { return width(); }
  int32_t Height() const override { return height(); }
  void SetWidth(int32_t width) override { resize(width, height()); }
  void SetHeight(int32_t height) override { resize(width(), height); }
  void SetHorizontalScrollPosition(int32_t) override {}
  void SetVerticalScrollPosition(int32_t) override {}
  void SetHorizontalScrollRange(int32_t) override {}
  void SetVerticalScrollRange(int32_t) override {}
  // A new white canvas of the widget's current size.
  Canvas& CanvasForDrawing() override;
  void DrawingDone() override;
  // The picture as last drawn; null before the first canvas.
  const RasterCanvas* Picture() const { return canvas_.get(); }
  // RepaintGraph(state) on the canvas state is bound to, over several threads for a large graph.
  void Repaint(DrawStateTag& state);
  // Painted since the last drawing for a reason of its own (shown, uncovered).
  bool Exposed() const { return exposed_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::unique_ptr<RasterCanvas> canvas_;
  std::unique_ptr<BandedRepaint> banded_;
  bool drawn_ = false;  // a drawing asked for the paint to come
  bool exposed_ = false;
};

// What the view does with its graph.
enum class ViewState : uint8_t {
  Created,    // before OpenGraph
  Empty,      // asymmetric adjacency or no vertices: nothing drawn, keys ignored
  Still,      // one vertex: drawn once, keys ignored
  Animating,  // the timer steps and draws
  Paused,     // the last frame stays; panning, zooming and centring redraw it
};

class TfmView : public MdiChild {
  Q_OBJECT

 public:
  explicit TfmView(QWidget* parent = nullptr);
  ~TfmView() override;

  // Loads the graph at ref and sets up its animation; once per view.
  void OpenGraph(const RunningProcDataTag& ref);

  // The form's designed client size, which Window > Cascade gives it.
  QSize sizeHint() const override;

  ViewState State() const { return state_; }
  const TreeTag& Graph() const { return graph_; }
  const ForceLayout& Layout() const { return layout_; }
  const ViewTransform& Transform() const { return transform_; }
  int FrameCount() const { return frameCount_; }
  bool Running() const { return running_; }
  // Times the graph was drawn anew on the picture since set-up.
  int RepaintCount() const { return repaintCount_; }
  // A frame's step is being computed on the stepping thread.
  bool Stepping() const { return stepping_; }

  // Handlers.
  void tTimeTimer();
  void FormKeyDown(int key);
  void FormMouseWheel(int delta);
  void FormMouseWheelDown();
  void FormMouseWheelUp();
  void FormResize();
  bool FormCloseQuery();
  void FormClose();
  void pmOptsPopup();
  // Increase and Decrease of the menu's coefficients: Friction Force > "Stand-by coeff." (St)
  // and "Movenent coeff." (Mo), the Coulomb ("Kulon", Ku) and Hooke ("Gook", Go) coefficients,
  // Spring Parameters > Normal (No), Max. (Ma) and Min. (Mi) Length.
  void miFrStInClick();
  void miFrStDeClick();
  void miFrMoInClick();
  void miFrMoDeClick();
  void miKuInClick();
  void miKuDeClick();
  void miGoInClick();
  void miGoDeClick();
  void miSpNoInClick();
  void miSpNoDeClick();
  void miSpMaInClick();
  void miSpMaDeClick();
  void miSpMiInClick();
  void miSpMiDeClick();
  void miPauseClick();
  void miCenterClick();
  void miInClick();
  void miOutClick();

  ViewImage* imView;
  QTimer* tTime;  // one tick a frame
  QMenu* pmOpts;  // the popup menu of the force parameters and view commands
  // The "Current:" items of the coefficients' submenus.
  QAction* miFrStCur;
  QAction* miFrMoCur;
  QAction* miKuCur;
  QAction* miGoCur;
  QAction* miSpNoCur;
  QAction* miSpMaCur;
  QAction* miSpMiCur;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenu();
  void PauseOrResume();
  // The frame after its step: move, map, draw, count.
  void FinishFrame();
  // Gives the drawing state a canvas of the image's current size and clears it.
  void ClearPicture();
  // The positions mapped to pixels; true when a vertex's pixel changed.
  bool MapToScreen();
  void RepaintPicture();
  // One frame's picture without a step: the positions mapped to pixels and drawn.
  void Redraw();
  // The keys, the wheel and the view commands of the menu need a layout.
  bool HasLayout() const { return state_ == ViewState::Animating || state_ == ViewState::Paused; }

  TreeTag graph_;
  ForceLayout layout_;
  ViewTransform transform_;
  DrawStateTag drawState_;
  QString captionPrefix_;
  int32_t frameCount_ = 0;
  QElapsedTimer startTime_;  // monotonic, so a run across midnight is measured right
  bool running_ = false;
  ViewState state_ = ViewState::Created;
  // The picture needs the graph drawn anew even where no vertex moved: it was cleared.
  bool pictureCleared_ = false;
  int repaintCount_ = 0;
  ForceStepThread stepper_;
  bool stepping_ = false;
};
