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

#include "BandedRepaint.h"
#include "ImageSurface.h"
#include "RasterCanvas.h"
#include "draw/Layout.h"
#include "draw/SelectedGraph.h"
#include "formats/LibraryFile.h"
#include "graph/Messages.h"
#include "graph/TreeChecks.h"
#include "program/UsableCores.h"

namespace {

// The image control's designed size, and the least size at which the picture still shows
// a graph: without a layout the frame's arrangements would shrink the form to its title bar.
constexpr QSize kDesignedImage(688, 449);
constexpr QSize kLeastImage(320, 200);

constexpr int kFirstTickMs = 100;
constexpr int kTickMs = 10;

// From this size a step (quadratic in the vertices) may outlast a frame on a machine of few
// cores, about 6 ms for 1,000 vertices on one: it is computed on a thread of its own.
constexpr int kStepOffThreadFrom = 1000;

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

// Where a coefficient's submenu stands in the menu.
enum class CoefficientPlace : uint8_t { FrictionForce, Menu, SpringParameters };

// The seven coefficients of the menu in its order: the force parameter, the submenu's
// caption and object name, the prefix of its items' names, the Increase and Decrease
// handlers, and the member that keeps its "Current:" item.
struct CoefficientItem {
  ForceKnob knob;
  CoefficientPlace place;
  const char* caption;
  const char* name;
  const char* items;
  void (TfmView::*increase)();
  void (TfmView::*decrease)();
  QAction* TfmView::*current;
};

const CoefficientItem kCoefficients[] = {
    {ForceKnob::FrictionStandby, CoefficientPlace::FrictionForce,
     QT_TRANSLATE_NOOP("TfmView", "Stand-by coeff."), "Standby1", "miFrSt", &TfmView::miFrStInClick,
     &TfmView::miFrStDeClick, &TfmView::miFrStCur},
    {ForceKnob::FrictionMovement, CoefficientPlace::FrictionForce,
     QT_TRANSLATE_NOOP("TfmView", "Movenent coeff."), "Movenentcoeff1", "miFrMo", &TfmView::miFrMoInClick,
     &TfmView::miFrMoDeClick, &TfmView::miFrMoCur},
    {ForceKnob::Kulon, CoefficientPlace::Menu, QT_TRANSLATE_NOOP("TfmView", "Kulon Coefficient"),
     "KulonCoefficient1", "miKu", &TfmView::miKuInClick, &TfmView::miKuDeClick, &TfmView::miKuCur},
    {ForceKnob::Gook, CoefficientPlace::Menu, QT_TRANSLATE_NOOP("TfmView", "Gook Coefficient"),
     "GukCoefficient1", "miGo", &TfmView::miGoInClick, &TfmView::miGoDeClick, &TfmView::miGoCur},
    {ForceKnob::SpringNormal, CoefficientPlace::SpringParameters,
     QT_TRANSLATE_NOOP("TfmView", "Normal Length"), "NormalLength1", "miSpNo", &TfmView::miSpNoInClick,
     &TfmView::miSpNoDeClick, &TfmView::miSpNoCur},
    {ForceKnob::SpringMax, CoefficientPlace::SpringParameters, QT_TRANSLATE_NOOP("TfmView", "Max. Length"),
     "Maxlength1", "miSpMa", &TfmView::miSpMaInClick, &TfmView::miSpMaDeClick, &TfmView::miSpMaCur},
    {ForceKnob::SpringMin, CoefficientPlace::SpringParameters, QT_TRANSLATE_NOOP("TfmView", "Min. Length"),
     "MinLength1", "miSpMi", &TfmView::miSpMiInClick, &TfmView::miSpMiDeClick, &TfmView::miSpMiCur},
};

}  // namespace

ViewImage::ViewImage(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

ViewImage::~ViewImage() = default;

Canvas& ViewImage::CanvasForDrawing() {
  const bool fits = FitsOneImage(width(), height());
  canvas_ = std::make_unique<RasterCanvas>(fits ? PixelRect{0, 0, width(), height()} : PixelRect{});
  return *canvas_;
}

void ViewImage::Repaint(DrawStateTag& state) {
  // Below this size starting the threads costs more than the lines they share.
  constexpr int32_t kBandedFrom = 500;
  constexpr int kMostBands = 8;
  const int cores = UsableCores();
  if (!canvas_ || state.canvas != canvas_.get() || state.tree->vertexCount < kBandedFrom || cores < 2) {
    RepaintGraph(state);
    return;
  }
  if (!banded_) banded_ = std::make_unique<BandedRepaint>();
  banded_->Repaint(state, *canvas_, std::min(cores, kMostBands));
}

void ViewImage::DrawingDone() {
  drawn_ = true;
  exposed_ = false;
  update();
}

void ViewImage::paintEvent(QPaintEvent*) {
  if (!drawn_) exposed_ = true;
  drawn_ = false;
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (canvas_) painter.drawImage(0, 0, canvas_->Image());
}

TfmView::TfmView(QWidget* parent) : MdiChild(parent) {
  SetTag(kViewWindowTag);
  setWindowTitle(tr("View: "));
  setFocusPolicy(Qt::StrongFocus);
  resize(696, 480);
  setMinimumSize(kLeastImage);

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
  stepper_.Stop();
  FreeGraph(graph_);
}

QSize TfmView::sizeHint() const { return kDesignedImage; }

void TfmView::BuildMenu() {
  pmOpts = new QMenu(this);
  connect(pmOpts, &QMenu::aboutToShow, this, &TfmView::pmOptsPopup);
  QMenu* friction = pmOpts->addMenu(tr("Friction Force"));
  friction->menuAction()->setObjectName("miFrFor");
  QMenu* springs = nullptr;
  for (const CoefficientItem& item : kCoefficients) {
    QMenu* parent = pmOpts;
    if (item.place == CoefficientPlace::FrictionForce) parent = friction;
    if (item.place == CoefficientPlace::SpringParameters) {
      if (!springs) {
        springs = pmOpts->addMenu(tr("Spring Parameters"));
        springs->menuAction()->setObjectName("SpringParameters1");
      }
      parent = springs;
    }
    QMenu* sub = parent->addMenu(tr(item.caption));
    sub->menuAction()->setObjectName(item.name);
    const QString items = item.items;
    sub->addAction(tr("Increase"), this, item.increase)->setObjectName(items + "In");
    sub->addAction(tr("Decrease"), this, item.decrease)->setObjectName(items + "De");
    // Shows the value from the first popup on; it has no command.
    QAction* current = sub->addAction(tr("Current:"));
    current->setObjectName(items + "Cur");
    this->*item.current = current;
  }
  pmOpts->addAction(tr("Pause"), this, &TfmView::miPauseClick)->setObjectName("miPause");
  pmOpts->addAction(tr("Centralize"), this, &TfmView::miCenterClick)->setObjectName("miCenter");
  pmOpts->addAction(tr("Zoom In"), this, &TfmView::miInClick)->setObjectName("miIn");
  pmOpts->addAction(tr("Zoom Out"), this, &TfmView::miOutClick)->setObjectName("miOut");
}

void TfmView::OpenGraph(const RunningProcDataTag& ref) {
  LibraryEntry entry;
  entry.offset = ref.offset;
  LoadGraph(graph_, {entry}, 1, 1, ref.fileName);
  captionPrefix_ = tr("View: %1, ").arg(QString::fromLocal8Bit(graph_.name));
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
    if (RootIfTree(graph_) != 1) LayoutCircle(graph_);
    RedrawGraph(drawState_, graph_, *imView);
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
  if (stepping_) return;
  if (graph_.vertexCount < kStepOffThreadFrom) {
    stepForces(layout_, ProgramForceParameters());
    FinishFrame();
    return;
  }
  // One frame at a time: the timer waits until this one is drawn. Keys, wheel and menu are
  // served meanwhile; they read only the positions, which the step leaves alone.
  tTime->stop();
  stepping_ = true;
  stepper_.Start(layout_, ProgramForceParameters(),
                 [this] { QMetaObject::invokeMethod(this, &TfmView::FinishFrame, Qt::QueuedConnection); });
}

void TfmView::FinishFrame() {
  movePositions(layout_);
  // Where no pixel changed and the picture was neither cleared nor exposed, it already shows
  // this frame.
  const bool moved = MapToScreen();
  if (moved || pictureCleared_ || imView->Exposed()) RepaintPicture();
  SetInterval(tTime, kTickMs);
  ++frameCount_;
  if (frameCount_ % 10 == 0) {
    const double seconds = static_cast<double>(startTime_.nsecsElapsed()) / 1e9;
    if (seconds > 0)
      setWindowTitle(captionPrefix_ +
                     tr("%1 fps").arg(LocalNumberText(GeneralNumberText(frameCount_ / seconds))));
  }
  if (stepping_) {
    stepping_ = false;
    if (running_) tTime->start();
  }
}

void TfmView::ClearPicture() {
  drawState_.canvas = &imView->CanvasForDrawing();
  ClearDrawing(drawState_);
  imView->DrawingDone();
  pictureCleared_ = true;
}

bool TfmView::MapToScreen() {
  bool changed = false;
  for (int v = 1; v <= graph_.vertexCount; ++v) {
    const ScreenPoint pixel = toScreen(transform_, layout_, v);
    const PixelPoint before = GetVertexPixel(graph_, v);
    changed = changed || before.x != pixel.x || before.y != pixel.y;
    SetVertexPixel(graph_, v, pixel.x, pixel.y);
  }
  return changed;
}

void TfmView::RepaintPicture() {
  imView->Repaint(drawState_);
  imView->DrawingDone();
  pictureCleared_ = false;
  ++repaintCount_;
}

void TfmView::Redraw() {
  MapToScreen();
  RepaintPicture();
}

void TfmView::PauseOrResume() {
  if (running_) {
    tTime->stop();
    running_ = false;
    state_ = ViewState::Paused;
    return;
  }
  // A frame still stepping starts the timer once it is drawn.
  if (!stepping_) tTime->start();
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
  for (const CoefficientItem& item : kCoefficients) {
    (this->*item.current)->setText(LocalNumberText(ForceParameterText(p, item.knob)));
  }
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
