#include "windows/View.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <chrono>
#include <new>

#include "ImageSurface.h"
#include "RasterCanvas.h"
#include "draw/Layout.h"
#include "draw/SelectedGraph.h"
#include "formats/LibraryFile.h"
#include "graph/Messages.h"
#include "graph/TreeChecks.h"

namespace {

constexpr int kFirstTickMs = 100;
constexpr int kTickMs = 10;

// A QTimer restarts when its interval is set, even to the same value; only a
// change may restart it, or every frame would wait its own duration longer.
void SetInterval(QTimer* timer, int ms) {
  if (timer->interval() != ms) timer->setInterval(ms);
}

// A number text of the core with the user's decimal separator.
QString LocalNumberText(const std::string& text) {
  return QString::fromStdString(text).replace('.', QLocale().decimalPoint());
}

uint32_t ClockSeed() {
  return static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

ViewImage::ViewImage(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

ViewImage::~ViewImage() = default;

Canvas& ViewImage::CanvasForDrawing() {
  const bool fits = FitsOneImage(width(), height());
  canvas_ = std::make_unique<RasterCanvas>(fits ? PixelRect{0, 0, width(), height()} : PixelRect{});
  return *canvas_;
}

void ViewImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (canvas_) painter.drawImage(0, 0, canvas_->Image());
}

TfmView::TfmView(QWidget* parent) : MdiChild(parent) {
  SetTag(kViewWindowTag);
  setWindowTitle("View: ");
  setFocusPolicy(Qt::StrongFocus);
  resize(696, 480);

  imView = new ViewImage(this);
  imView->setGeometry(0, 0, 2000, 2000);
  imView->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(imView, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmOpts->popup(imView->mapToGlobal(at)); });

  tTime = new QTimer(this);
  tTime->setTimerType(Qt::PreciseTimer);
  connect(tTime, &QTimer::timeout, this, &TfmView::tTimeTimer);

  BuildMenu();
}

TfmView::~TfmView() {
  tTime->stop();
  FreeGraph(graph_);
}

void TfmView::BuildMenu() {
  pmOpts = new QMenu(this);
  connect(pmOpts, &QMenu::aboutToShow, this, &TfmView::pmOptsPopup);
  QMenu* miFrFor = pmOpts->addMenu("Friction Force");
  miFrFor->menuAction()->setObjectName("miFrFor");
  miFrStCur = AddKnob(miFrFor, "Stand-by coeff.", "Standby1", "miFrSt", &TfmView::miFrStInClick,
                      &TfmView::miFrStDeClick);
  miFrMoCur = AddKnob(miFrFor, "Movenent coeff.", "Movenentcoeff1", "miFrMo", &TfmView::miFrMoInClick,
                      &TfmView::miFrMoDeClick);
  miKuCur = AddKnob(pmOpts, "Kulon Coefficient", "KulonCoefficient1", "miKu", &TfmView::miKuInClick,
                    &TfmView::miKuDeClick);
  miGoCur = AddKnob(pmOpts, "Gook Coefficient", "GukCoefficient1", "miGo", &TfmView::miGoInClick,
                    &TfmView::miGoDeClick);
  QMenu* springs = pmOpts->addMenu("Spring Parameters");
  springs->menuAction()->setObjectName("SpringParameters1");
  miSpNoCur = AddKnob(springs, "Normal Length", "NormalLength1", "miSpNo", &TfmView::miSpNoInClick,
                      &TfmView::miSpNoDeClick);
  miSpMaCur = AddKnob(springs, "Max. Length", "Maxlength1", "miSpMa", &TfmView::miSpMaInClick,
                      &TfmView::miSpMaDeClick);
  miSpMiCur = AddKnob(springs, "Min. Length", "MinLength1", "miSpMi", &TfmView::miSpMiInClick,
                      &TfmView::miSpMiDeClick);
  pmOpts->addAction("Pause", this, &TfmView::miPauseClick)->setObjectName("miPause");
  pmOpts->addAction("Centralize", this, &TfmView::miCenterClick)->setObjectName("miCenter");
  pmOpts->addAction("Zoom In", this, &TfmView::miInClick)->setObjectName("miIn");
  pmOpts->addAction("Zoom Out", this, &TfmView::miOutClick)->setObjectName("miOut");
}

QAction* TfmView::AddKnob(QMenu* parent, const char* caption, const char* name, const QString& items,
                          void (TfmView::*increase)(), void (TfmView::*decrease)()) {
  QMenu* sub = parent->addMenu(caption);
  sub->menuAction()->setObjectName(name);
  sub->addAction("Increase", this, increase)->setObjectName(items + "In");
  sub->addAction("Decrease", this, decrease)->setObjectName(items + "De");
  // Shows the value from the first popup on; it has no command.
  QAction* current = sub->addAction("Current:");
  current->setObjectName(items + "Cur");
  return current;
}

void TfmView::OpenGraph(const RunningProcDataTag& ref) {
  LibraryEntry entry;
  entry.offset = ref.offset;
  LoadGraph(graph_, {entry}, 1, 1, ref.fileName);
  captionPrefix_ = "View: " + QString::fromLocal8Bit(graph_.name) + ", ";
  tTime->stop();
  tTime->setInterval(0);
  // A graph without vertices has no vertex 1 to draw from: it stays empty too.
  if (IsSymmetric(graph_) == 0 || graph_.vertexCount == 0) {
    state_ = ViewState::Empty;
    return;
  }
  startTime_.start();
  if (graph_.vertexCount == 1) {
    state_ = ViewState::Still;
    // On the view's own image: a graph that is not a tree keeps the image's size.
    if (AnalyseSymmetricGraph(graph_) != 1) LayoutCircle(graph_);
    DrawSelectedGraph(drawState_, graph_, *imView);
    return;
  }
  SetUpForceLayout(layout_, graph_);
  try {
    drawState_.visited.assign(static_cast<size_t>(graph_.vertexCount), 0);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
  drawState_.tree = &graph_;
  drawState_.target = imView;
  placeRandomly(layout_, ClockSeed());
  ClearPicture();
  tTime->setInterval(kFirstTickMs);
  tTime->start();
  running_ = true;
  state_ = ViewState::Animating;
}

void TfmView::tTimeTimer() {
  stepForces(layout_, ProgramForceParameters());
  movePositions(layout_);
  Redraw();
  SetInterval(tTime, kTickMs);
  ++frameCount_;
  if (frameCount_ % 10 == 0) {
    const double seconds = static_cast<double>(startTime_.nsecsElapsed()) / 1e9;
    if (seconds > 0)
      setWindowTitle(captionPrefix_ + LocalNumberText(GeneralNumberText(frameCount_ / seconds)) + " fps");
  }
}

void TfmView::ClearPicture() {
  drawState_.canvas = &imView->CanvasForDrawing();
  ClearDrawing(drawState_);
  imView->DrawingDone();
}

void TfmView::Redraw() {
  for (int v = 1; v <= graph_.vertexCount; ++v) {
    const ScreenPoint pixel = toScreen(transform_, layout_, v);
    SetVertexPixel(graph_, v, pixel.x, pixel.y);
  }
  RepaintGraph(drawState_);
  imView->DrawingDone();
}

void TfmView::PauseOrResume() {
  if (running_) {
    tTime->stop();
    running_ = false;
    state_ = ViewState::Paused;
    return;
  }
  tTime->start();
  frameCount_ = 0;
  startTime_.start();
  running_ = true;
  state_ = ViewState::Animating;
}

void TfmView::FormKeyDown(int key) {
  if (!HasLayout()) return;
  switch (key) {
    case Qt::Key_Space:
      PauseOrResume();
      return;
    case Qt::Key_End:
      zoomView(transform_, kZoomInFactor, imView->width(), imView->height());
      break;
    case Qt::Key_Home:
      zoomView(transform_, kZoomOutFactor, imView->width(), imView->height());
      break;
    case Qt::Key_Left:
      panView(transform_, PanDirection::Left);
      break;
    case Qt::Key_Up:
      panView(transform_, PanDirection::Up);
      break;
    case Qt::Key_Right:
      panView(transform_, PanDirection::Right);
      break;
    case Qt::Key_Down:
      panView(transform_, PanDirection::Down);
      break;
    case Qt::Key_Insert:
      centreView(transform_, layout_, imView->width(), imView->height());
      break;
    default:
      return;
  }
  Redraw();
}

void TfmView::FormMouseWheel(int delta) {
  if (delta < 0) {
    FormMouseWheelDown();
  } else if (delta > 0) {
    FormMouseWheelUp();
  }
}

void TfmView::FormMouseWheelDown() { FormKeyDown(Qt::Key_Down); }
void TfmView::FormMouseWheelUp() { FormKeyDown(Qt::Key_Up); }

void TfmView::FormResize() {
  imView->setGeometry(0, 0, width(), height());
  if (HasLayout()) ClearPicture();
  SetInterval(tTime, kTickMs);
}

bool TfmView::FormCloseQuery() {
  tTime->stop();
  return true;
}

void TfmView::FormClose() { setAttribute(Qt::WA_DeleteOnClose); }

void TfmView::pmOptsPopup() {
  const ForceParameters& p = ProgramForceParameters();
  const std::pair<QAction*, ForceKnob> shown[] = {
      {miFrStCur, ForceKnob::FrictionStandby},
      {miFrMoCur, ForceKnob::FrictionMovement},
      {miKuCur, ForceKnob::Kulon},
      {miGoCur, ForceKnob::Gook},
      {miSpNoCur, ForceKnob::SpringNormal},
      {miSpMaCur, ForceKnob::SpringMax},
      {miSpMiCur, ForceKnob::SpringMin},
  };
  for (const auto& [item, knob] : shown) item->setText(LocalNumberText(ForceParameterText(p, knob)));
}

void TfmView::miFrStInClick() {
  IncreaseForceParameter(ProgramForceParameters(), ForceKnob::FrictionStandby);
}
void TfmView::miFrStDeClick() {
  DecreaseForceParameter(ProgramForceParameters(), ForceKnob::FrictionStandby);
}
void TfmView::miFrMoInClick() {
  IncreaseForceParameter(ProgramForceParameters(), ForceKnob::FrictionMovement);
}
void TfmView::miFrMoDeClick() {
  DecreaseForceParameter(ProgramForceParameters(), ForceKnob::FrictionMovement);
}
void TfmView::miKuInClick() { IncreaseForceParameter(ProgramForceParameters(), ForceKnob::Kulon); }
void TfmView::miKuDeClick() { DecreaseForceParameter(ProgramForceParameters(), ForceKnob::Kulon); }
void TfmView::miGoInClick() { IncreaseForceParameter(ProgramForceParameters(), ForceKnob::Gook); }
void TfmView::miGoDeClick() { DecreaseForceParameter(ProgramForceParameters(), ForceKnob::Gook); }
void TfmView::miSpNoInClick() { IncreaseForceParameter(ProgramForceParameters(), ForceKnob::SpringNormal); }
void TfmView::miSpNoDeClick() { DecreaseForceParameter(ProgramForceParameters(), ForceKnob::SpringNormal); }
void TfmView::miSpMaInClick() { IncreaseForceParameter(ProgramForceParameters(), ForceKnob::SpringMax); }
void TfmView::miSpMaDeClick() { DecreaseForceParameter(ProgramForceParameters(), ForceKnob::SpringMax); }
void TfmView::miSpMiInClick() { IncreaseForceParameter(ProgramForceParameters(), ForceKnob::SpringMin); }
void TfmView::miSpMiDeClick() { DecreaseForceParameter(ProgramForceParameters(), ForceKnob::SpringMin); }
void TfmView::miPauseClick() { FormKeyDown(Qt::Key_Space); }
void TfmView::miCenterClick() { FormKeyDown(Qt::Key_Insert); }
void TfmView::miInClick() { FormKeyDown(Qt::Key_End); }
void TfmView::miOutClick() { FormKeyDown(Qt::Key_Home); }

void TfmView::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool ours = key == Qt::Key_Space || key == Qt::Key_End || key == Qt::Key_Home ||
                    key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down ||
                    key == Qt::Key_Insert;
  if (!ours) {
    MdiChild::keyPressEvent(event);
    return;
  }
  FormKeyDown(key);
}

void TfmView::wheelEvent(QWheelEvent* event) { FormMouseWheel(event->angleDelta().y()); }

void TfmView::resizeEvent(QResizeEvent* event) {
  MdiChild::resizeEvent(event);
  FormResize();
}

void TfmView::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}
