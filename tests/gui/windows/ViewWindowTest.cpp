// The view window driven as a user drives it: keys, wheel, the popup menu, pause
// and resume, and the graphs that are not animated.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "RasterCanvas.h"
#include "formats/LibraryFile.h"
#include "support/AppTest.h"
#include "windows/View.h"

namespace {

const Color kYellow{255, 255, 0};

// T5: a tree of five vertices; A2: asymmetric; P1: one vertex; E0: no vertex;
// L1: one vertex that lists itself; I3: three isolated vertices, which soon stand still.
const char* const kLibrary =
    "6\r\nT5\r\n5\r\n2 3 0\r\n1 4 5 0\r\n1 0\r\n2 0\r\n2 0\r\n*1\r\nA2\r\n2\r\n2 0\r\n0\r\n*1\r\n"
    "P1\r\n1\r\n0\r\n*1\r\nE0\r\n0\r\n*1\r\nL1\r\n1\r\n1 0\r\n*1\r\nI3\r\n3\r\n0\r\n0\r\n0\r\n";

class ViewWindow : public testing::Test {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale::c());
    ProgramForceParameters() = ForceParameters();
    path_ = folder_.Write("views.drg", kLibrary);
    ReadLibraryIndex(path_, index_);
  }

  // A view as Tools > Draw leaves it, on graph k of the library.
  std::unique_ptr<TfmView> Open(int k) {
    auto view = std::make_unique<TfmView>();
    view->resize(400, 300);
    view->show();
    view->OpenGraph({path_, index_.entries[k - 1].offset});
    return view;
  }

  TempDir folder_;
  MessageRecorder messages_;
  std::string path_;
  LibraryIndex index_;
};

Color PixelOfVertex(const TfmView& view, int v) {
  const VertexTag& vertex = view.Graph().vertices[v - 1];
  return view.imView->Picture()->PixelAt(vertex.x, vertex.y);
}

TEST_F(ViewWindow, FrameStepsMovesAndDraws) {
  auto view = Open(1);
  EXPECT_EQ(view->State(), ViewState::Animating);
  EXPECT_TRUE(view->tTime->isActive());
  EXPECT_EQ(view->tTime->interval(), 100);
  EXPECT_EQ(view->imView->size(), view->size());

  ForceLayout expected = view->Layout();
  stepForcesSerial(expected, ProgramForceParameters());
  movePositions(expected);
  view->tTimeTimer();
  EXPECT_EQ(view->Layout().posX, expected.posX);
  EXPECT_EQ(view->Layout().velY, expected.velY);
  EXPECT_EQ(view->tTime->interval(), 10);
  for (int v = 1; v <= 5; ++v) {
    const ScreenPoint pixel = toScreen(view->Transform(), view->Layout(), v);
    EXPECT_EQ(view->Graph().vertices[v - 1].x, pixel.x);
    EXPECT_EQ(view->Graph().vertices[v - 1].y, pixel.y);
    if (pixel.x > 10 && pixel.y > 10 && pixel.x < 390 && pixel.y < 290) {
      EXPECT_EQ(PixelOfVertex(*view, v), kYellow);
    }
  }
}

TEST_F(ViewWindow, CaptionShowsTheRateEveryTenthFrame) {
  auto view = Open(1);
  for (int frame = 1; frame <= 9; ++frame) view->tTimeTimer();
  EXPECT_EQ(view->windowTitle(), "View: ");
  view->tTimeTimer();
  const QString caption = view->windowTitle();
  EXPECT_TRUE(caption.startsWith("View: T5, ")) << caption.toStdString();
  EXPECT_TRUE(caption.endsWith(" fps")) << caption.toStdString();
  for (int frame = 11; frame <= 19; ++frame) view->tTimeTimer();
  EXPECT_EQ(view->windowTitle(), caption);
  EXPECT_EQ(view->FrameCount(), 19);
}

TEST_F(ViewWindow, KeysPanZoomAndCentre) {
  auto view = Open(1);
  QTest::keyClick(view.get(), Qt::Key_Left);
  QTest::keyClick(view.get(), Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(view->Transform().originX, -10);
  EXPECT_EQ(view->Transform().originY, -10);
  QTest::keyClick(view.get(), Qt::Key_Right);
  QTest::keyClick(view.get(), Qt::Key_Down);
  EXPECT_EQ(view->Transform().originX, 0);
  EXPECT_EQ(view->Transform().originY, 0);

  QTest::keyClick(view.get(), Qt::Key_End);
  EXPECT_EQ(view->Transform().zoom, kZoomInFactor);
  // About the centre of the 400 x 300 image: trunc((1 - 0.95) * 200) = 9.
  EXPECT_EQ(view->Transform().originX, 9);
  QTest::keyClick(view.get(), Qt::Key_Home);
  EXPECT_EQ(view->Transform().zoom, kZoomInFactor * kZoomOutFactor);

  ViewTransform centred = view->Transform();
  centreView(centred, view->Layout(), 400, 300);
  QTest::keyClick(view.get(), Qt::Key_Insert);
  EXPECT_EQ(view->Transform().originX, centred.originX);
  EXPECT_EQ(view->Transform().originY, centred.originY);

  // Other keys do nothing; each key redraws at once, without a step.
  const ForceLayout before = view->Layout();
  QTest::keyClick(view.get(), Qt::Key_A);
  QTest::keyClick(view.get(), Qt::Key_PageDown);
  EXPECT_EQ(view->Transform().originX, centred.originX);
  EXPECT_EQ(view->Layout().posX, before.posX);
  EXPECT_EQ(view->Graph().vertices[0].x, toScreen(view->Transform(), view->Layout(), 1).x);
}

TEST_F(ViewWindow, WheelPansUpAndDown) {
  auto view = Open(1);
  const QPointF at(50, 50);
  QWheelEvent down(at, view->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                   false);
  QApplication::sendEvent(view.get(), &down);
  EXPECT_EQ(view->Transform().originY, 10);
  QWheelEvent up(at, view->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                 false);
  QApplication::sendEvent(view.get(), &up);
  QApplication::sendEvent(view.get(), &up);
  EXPECT_EQ(view->Transform().originY, -10);
}

TEST_F(ViewWindow, SpacePausesAndResumesAfresh) {
  auto view = Open(1);
  for (int frame = 0; frame < 12; ++frame) view->tTimeTimer();
  const QString caption = view->windowTitle();
  QTest::keyClick(view.get(), Qt::Key_Space);
  EXPECT_EQ(view->State(), ViewState::Paused);
  EXPECT_FALSE(view->tTime->isActive());
  EXPECT_FALSE(view->Running());
  EXPECT_EQ(view->windowTitle(), caption);

  // Paused, the view still pans and redraws, but nothing moves.
  const ForceLayout before = view->Layout();
  QTest::keyClick(view.get(), Qt::Key_Right);
  EXPECT_EQ(view->Transform().originX, 10);
  EXPECT_EQ(view->Layout().posX, before.posX);
  EXPECT_EQ(view->Graph().vertices[0].x, toScreen(view->Transform(), view->Layout(), 1).x);

  // "Pause" in the menu acts as Space: the timer runs on at 10 ms and the rate starts again.
  view->findChild<QAction*>("miPause")->trigger();
  EXPECT_EQ(view->State(), ViewState::Animating);
  EXPECT_TRUE(view->tTime->isActive());
  EXPECT_EQ(view->tTime->interval(), 10);
  EXPECT_EQ(view->FrameCount(), 0);
  EXPECT_EQ(view->findChild<QAction*>("miPause")->text(), "Pause");
}

TEST_F(ViewWindow, TimerAnimatesOnItsOwn) {
  auto view = Open(1);
  const ForceLayout before = view->Layout();
  // Waits on frames, not on time: a loaded machine may tick slowly.
  EXPECT_TRUE(QTest::qWaitFor([&] { return view->FrameCount() > 3; }, 20000));
  EXPECT_NE(view->Layout().posX, before.posX);
}

struct MenuCase {
  const char* item;
  std::function<double(const ForceParameters&)> field;
  int expectedChanges;
};

TEST_F(ViewWindow, MenuItemsKeepTheirBounds) {
  auto view = Open(1);
  const MenuCase cases[] = {
      {"miFrStDe", [](const ForceParameters& p) { return p.frictionStandby; }, 7},
      {"miFrStIn", [](const ForceParameters& p) { return p.frictionStandby; }, 18},
      {"miFrMoDe", [](const ForceParameters& p) { return p.frictionMovement; }, 4},
      {"miFrMoIn", [](const ForceParameters& p) { return p.frictionMovement; }, 20},
      {"miGoDe", [](const ForceParameters& p) { return p.gook; }, 5},
      {"miGoIn", [](const ForceParameters& p) { return p.gook; }, 245},
      {"miKuDe", [](const ForceParameters& p) { return p.kulon; }, 30},
      {"miKuIn", [](const ForceParameters& p) { return p.kulon; }, 20},
      {"miSpMiDe", [](const ForceParameters& p) { return p.springMin; }, 2},
      {"miSpMiIn", [](const ForceParameters& p) { return p.springMin; }, 3},
      {"miSpNoDe", [](const ForceParameters& p) { return p.springNormal; }, 3},
      {"miSpNoIn", [](const ForceParameters& p) { return p.springNormal; }, 37},
      {"miSpMaDe", [](const ForceParameters& p) { return p.springMax; }, 37},
      {"miSpMaIn", [](const ForceParameters& p) { return p.springMax; }, 55},
  };
  for (const MenuCase& c : cases) {
    ProgramForceParameters() = ForceParameters();
    QAction* item = view->findChild<QAction*>(c.item);
    ASSERT_NE(item, nullptr) << c.item;
    EXPECT_EQ(item->text(), c.item[std::strlen(c.item) - 1] == 'n' ? "Increase" : "Decrease");
    int changes = 0;
    for (int click = 0; click < 300; ++click) {
      const double before = c.field(ProgramForceParameters());
      item->trigger();
      if (c.field(ProgramForceParameters()) != before) ++changes;
    }
    EXPECT_EQ(changes, c.expectedChanges) << c.item;
  }
}

TEST_F(ViewWindow, PopupShowsTheBareValues) {
  auto view = Open(1);
  EXPECT_EQ(view->miFrStCur->text(), "Current:");
  view->findChild<QAction*>("miFrStIn")->trigger();
  view->findChild<QAction*>("miSpMaDe")->trigger();
  emit view->pmOpts->aboutToShow();
  EXPECT_EQ(view->miFrStCur->text(), "0.17");
  EXPECT_EQ(view->miFrMoCur->text(), "0.1");
  EXPECT_EQ(view->miKuCur->text(), "6000");
  EXPECT_EQ(view->miGoCur->text(), "0.01");
  EXPECT_EQ(view->miSpNoCur->text(), "70");
  EXPECT_EQ(view->miSpMaCur->text(), "440");
  EXPECT_EQ(view->miSpMiCur->text(), "30");
  // The decimal separator is the user's.
  QLocale::setDefault(QLocale(QLocale::German));
  emit view->pmOpts->aboutToShow();
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(view->miFrStCur->text(), "0,17");
  EXPECT_EQ(view->miKuCur->text(), "6000");
}

TEST_F(ViewWindow, ViewsShareTheParametersButNotTheAnimation) {
  auto first = Open(1);
  first->findChild<QAction*>("miKuDe")->trigger();
  auto second = Open(1);
  emit second->pmOpts->aboutToShow();
  EXPECT_EQ(second->miKuCur->text(), "5800");
  QTest::keyClick(first.get(), Qt::Key_Space);
  first->tTimeTimer();
  second->tTimeTimer();
  QTest::keyClick(second.get(), Qt::Key_Left);
  EXPECT_EQ(first->State(), ViewState::Paused);
  EXPECT_EQ(second->State(), ViewState::Animating);
  EXPECT_EQ(first->FrameCount(), 1);
  EXPECT_EQ(second->FrameCount(), 1);
  EXPECT_EQ(first->Transform().originX, 0);
  EXPECT_EQ(second->Transform().originX, -10);
}

TEST_F(ViewWindow, GraphsThatAreNotAnimated) {
  struct Case {
    int k;
    ViewState state;
    bool drawn;
  };
  for (const Case c : {Case{2, ViewState::Empty, false}, Case{4, ViewState::Empty, false},
                       Case{3, ViewState::Still, true}, Case{5, ViewState::Still, true}}) {
    auto view = Open(c.k);
    EXPECT_EQ(view->State(), c.state) << c.k;
    EXPECT_FALSE(view->tTime->isActive()) << c.k;
    EXPECT_EQ(view->windowTitle(), "View: ") << c.k;
    EXPECT_EQ(view->imView->Picture() != nullptr, c.drawn) << c.k;
    // Keys and the view commands do nothing; the parameters still change.
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_End, Qt::Key_Insert, Qt::Key_Space})
      QTest::keyClick(view.get(), key);
    view->findChild<QAction*>("miCenter")->trigger();
    view->findChild<QAction*>("miPause")->trigger();
    EXPECT_EQ(view->Transform().originX, 0) << c.k;
    EXPECT_EQ(view->Transform().zoom, 1.0) << c.k;
    EXPECT_EQ(view->State(), c.state) << c.k;
    view->findChild<QAction*>("miGoIn")->trigger();
    view->resize(500, 350);
    EXPECT_FALSE(view->tTime->isActive()) << c.k;
  }
  EXPECT_EQ(ProgramForceParameters().gook, 0.01 + 0.002 + 0.002 + 0.002 + 0.002);
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(ViewWindow, OneVertexIsDrawnAsTheLibraryDrawsIt) {
  auto point = Open(3);
  EXPECT_EQ(point->imView->size(), QSize(90, 60));
  EXPECT_EQ(point->imView->Picture()->PixelAt(30, 20), kYellow);
  auto loop = Open(5);
  EXPECT_EQ(loop->Graph().isTree, 0);
  const VertexTag& vertex = loop->Graph().vertices[0];
  EXPECT_EQ(loop->imView->Picture()->PixelAt(vertex.x, vertex.y), kYellow);
}

TEST_F(ViewWindow, ResizeClearsTheNewAreaAndKeepsTheTimersState) {
  auto view = Open(1);
  view->tTimeTimer();
  QTest::keyClick(view.get(), Qt::Key_Space);
  view->resize(640, 480);
  EXPECT_EQ(view->imView->size(), QSize(640, 480));
  EXPECT_EQ(view->imView->Picture()->Image().size(), QSize(640, 480));
  EXPECT_FALSE(view->tTime->isActive());
  EXPECT_EQ(view->tTime->interval(), 10);
}

std::vector<PixelPoint> Pixels(const TfmView& view) {
  std::vector<PixelPoint> pixels;
  for (int v = 1; v <= view.Graph().vertexCount; ++v) pixels.push_back(GetVertexPixel(view.Graph(), v));
  return pixels;
}

// A frame whose vertices keep their pixels leaves the picture as it is, unless it was cleared
// or exposed since: the step still runs and the frame still counts.
TEST_F(ViewWindow, ASettledPictureIsNotDrawnAgain) {
  auto view = Open(6);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  view->tTimeTimer();
  EXPECT_EQ(view->RepaintCount(), 1);
  int still = 0;
  for (int frame = 2; frame <= 5000 && still < 12; ++frame) {
    const std::vector<PixelPoint> before = Pixels(*view);
    const int repaints = view->RepaintCount();
    view->tTimeTimer();
    const bool moved = Pixels(*view) != before;
    EXPECT_EQ(view->RepaintCount(), repaints + (moved ? 1 : 0)) << frame;
    still = moved ? 0 : still + 1;
  }
  ASSERT_EQ(still, 12) << "three lone vertices come to rest";
  // The rate is still shown for the frames that drew nothing.
  EXPECT_TRUE(view->windowTitle().endsWith(" fps"));
  const int frames = view->FrameCount();
  const int repaints = view->RepaintCount();
  const QImage settled = view->imView->Picture()->Image();
  view->tTimeTimer();
  EXPECT_EQ(view->FrameCount(), frames + 1);
  EXPECT_EQ(view->RepaintCount(), repaints);

  // The paint the last drawing asked for is no exposure; a paint of the window's own is:
  // the next frame draws, the one after it does not.
  QApplication::processEvents();
  view->tTimeTimer();
  EXPECT_EQ(view->RepaintCount(), repaints);
  view->imView->repaint();
  view->tTimeTimer();
  EXPECT_EQ(view->RepaintCount(), repaints + 1);
  view->tTimeTimer();
  EXPECT_EQ(view->RepaintCount(), repaints + 1);
  // Cleared by a resize: drawn again, to the same pixels as before.
  view->resize(500, 350);
  view->resize(400, 300);
  view->tTimeTimer();
  EXPECT_EQ(view->RepaintCount(), repaints + 2);
  EXPECT_EQ(view->imView->Picture()->Image(), settled);
  // A key draws at once.
  QTest::keyClick(view.get(), Qt::Key_Left);
  EXPECT_EQ(view->RepaintCount(), repaints + 3);
}

// A graph of 1,200 vertices in one line: its step runs off the window's thread.
std::string LongPathLibrary() {
  const int n = 1200;
  std::string text = "1\r\nP1200\r\n" + std::to_string(n) + "\r\n";
  for (int v = 1; v <= n; ++v) {
    if (v > 1) text += std::to_string(v - 1) + " ";
    if (v < n) text += std::to_string(v + 1) + " ";
    text += "0\r\n";
  }
  return text;
}

TEST_F(ViewWindow, ALargeGraphStepsOffTheWindowsThread) {
  const std::string path = folder_.Write("long.drg", LongPathLibrary());
  LibraryIndex index;
  ReadLibraryIndex(path, index);
  auto view = std::make_unique<TfmView>();
  view->resize(400, 300);
  view->show();
  view->OpenGraph({path, index.entries[0].offset});
  ASSERT_EQ(view->State(), ViewState::Animating);
  view->tTime->stop();

  ForceLayout expected = view->Layout();
  for (int frame = 1; frame <= 3; ++frame) {
    const std::vector<double> before = view->Layout().posX;
    view->tTimeTimer();
    // The frame is under way and the window is free: the step's result comes later.
    EXPECT_TRUE(view->Stepping());
    EXPECT_FALSE(view->tTime->isActive());
    EXPECT_EQ(view->FrameCount(), frame - 1);
    EXPECT_EQ(view->Layout().posX, before);
    // A tick while it steps starts no second step; a key is served at once.
    view->tTimeTimer();
    QTest::keyClick(view.get(), frame % 2 ? Qt::Key_Left : Qt::Key_Right);
    EXPECT_EQ(view->Transform().originX, frame % 2 ? -10 : 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->FrameCount() == frame; }, 60000));
    EXPECT_FALSE(view->Stepping());
    EXPECT_TRUE(view->tTime->isActive());
    EXPECT_EQ(view->tTime->interval(), 10);
    view->tTime->stop();
    stepForcesSerial(expected, ProgramForceParameters());
    movePositions(expected);
    EXPECT_EQ(view->Layout().velX, expected.velX) << frame;
    EXPECT_EQ(view->Layout().velY, expected.velY) << frame;
    EXPECT_EQ(view->Layout().posX, expected.posX) << frame;
    EXPECT_EQ(view->Layout().posY, expected.posY) << frame;
    for (int v = 1; v <= 1200; v += 97) {
      const ScreenPoint pixel = toScreen(view->Transform(), view->Layout(), v);
      EXPECT_EQ(GetVertexPixel(view->Graph(), v), (PixelPoint{pixel.x, pixel.y})) << v;
    }
  }

  // Paused during a step: the frame is finished, the timer stays off until resumed.
  view->tTimeTimer();
  QTest::keyClick(view.get(), Qt::Key_Space);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view->Stepping(); }, 60000));
  EXPECT_EQ(view->FrameCount(), 4);
  EXPECT_FALSE(view->tTime->isActive());
  QTest::keyClick(view.get(), Qt::Key_Space);
  EXPECT_TRUE(view->tTime->isActive());
  // The timer drives it on its own, one step per frame.
  EXPECT_TRUE(QTest::qWaitFor([&] { return view->FrameCount() >= 3; }, 60000));

  // Closed during a step: the step is stopped, the form goes.
  view->tTime->stop();
  view->tTimeTimer();
  EXPECT_TRUE(view->Stepping());
  view.reset();
}

TEST_F(ViewWindow, CloseStopsTheTimerAndFreesTheForm) {
  auto* view = Open(1).release();
  QPointer<TfmView> watch(view);
  EXPECT_TRUE(view->close());
  EXPECT_FALSE(view->tTime->isActive());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watch.isNull());
}

}  // namespace
