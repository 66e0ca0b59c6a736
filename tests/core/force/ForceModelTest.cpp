#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <future>
#include <limits>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "force/ForceModel.h"
#include "force/ForceStepThread.h"
#include "support/GraphFixture.h"

namespace {

// Two vertices joined by one edge, with the layout bound to them.
struct Pair {
  TreeTag g = MakeGraph({{2}, {1}});
  ForceLayout layout;
  Pair(double x1, double y1, double x2, double y2) {
    SetUpForceLayout(layout, g);
    layout.posX = {x1, x2};
    layout.posY = {y1, y2};
  }
};

ForceParameters SpringsOnly() {
  ForceParameters p;
  p.kulon = 0;
  return p;
}

struct SpringCase {
  double distance;
  double expectedVelX;  // of vertex 1 at the origin, which starts moving with velX 1
};

class SpringBands : public testing::TestWithParam<SpringCase> {};

// Vertex 1 moves at (1, 0); vertex 2 lies on the x axis. A band that stops vertex 1
// sends it through the stand-by rule (force less 0.15), the others through the
// movement rule (velocity plus force less 0.1).
TEST_P(SpringBands, ChooseDirectionAndStop) {
  const SpringCase c = GetParam();
  Pair pair(0, 0, c.distance, 0);
  pair.layout.velX[0] = 1;
  stepForcesSerial(pair.layout, SpringsOnly());
  EXPECT_NEAR(pair.layout.velX[0], c.expectedVelX, 1e-12) << "distance " << c.distance;
  EXPECT_EQ(pair.layout.velY[0], 0);
}

INSTANTIATE_TEST_SUITE_P(ForceModel, SpringBands,
                         testing::Values(SpringCase{20, 0.2 - 0.15},      // at most springMin: stop, pull
                                         SpringCase{30, 0.3 - 0.15},      // springMin itself stops
                                         SpringCase{31, 1 - 0.31 - 0.1},  // push
                                         SpringCase{70, 1 - 0.7 - 0.1},   // springNormal still pushes
                                         SpringCase{71, 1 + 0.71 - 0.1},  // pull
                                         SpringCase{450, 1 + 4.5 - 0.1},  // springMax still pulls
                                         SpringCase{451, 4.51 - 0.15}));  // beyond: stop, pull

TEST(ForceModel, OwnReferencePointIsTruncatedOthersAreExact) {
  // Seen from vertex 1's reference point (0, 0) the spring is 70.5 long and pulls;
  // seen from vertex 2's (70, 0) it is 69.1 long and pushes.
  Pair pair(0.9, 0, 70.5, 0);
  stepForcesSerial(pair.layout, SpringsOnly());
  EXPECT_GT(pair.layout.velX[0], 0);
  EXPECT_GT(pair.layout.velX[1], 0);
}

TEST(ForceModel, NeighbourListedTwiceCountsTwice) {
  TreeTag g = MakeGraph({{2, 2}, {1}});
  ForceLayout layout;
  SetUpForceLayout(layout, g);
  layout.posX = {0, 50};
  layout.posY = {0, 0};
  ForceParameters p = SpringsOnly();
  p.frictionStandby = 0;
  stepForcesSerial(layout, p);
  EXPECT_DOUBLE_EQ(layout.velX[0], -100 * p.gook);
  EXPECT_DOUBLE_EQ(layout.velX[1], 50 * p.gook);
}

TEST(ForceModel, SelfListedVertexIsAlwaysStopped) {
  // The spring from the reference point to the vertex's own position is shorter than
  // 1.5, so the vertex stops on every step and its small force cannot start it.
  for (const double x : {0.0, 0.5, 0.99, 7.3, -4.8}) {
    for (const double y : {0.0, 0.75, -0.99}) {
      TreeTag g = MakeGraph({{1}});
      ForceLayout layout;
      SetUpForceLayout(layout, g);
      layout.posX = {x};
      layout.posY = {y};
      layout.velX = {3};
      layout.velY = {-2};
      stepForcesSerial(layout, ForceParameters());
      EXPECT_EQ(layout.velX[0], 0) << x << ", " << y;
      EXPECT_EQ(layout.velY[0], 0) << x << ", " << y;
    }
  }
}

TEST(ForceModel, StandbyFrictionHoldsUpToItsOwnSize) {
  // A push of 40 against a stand-by friction of 40 holds the vertex; 41 moves it by 1.
  ForceParameters p = SpringsOnly();
  p.gook = 1;
  p.frictionStandby = 40;
  for (const double distance : {40.0, 41.0}) {
    Pair pair(0, 0, distance, 0);
    stepForcesSerial(pair.layout, p);
    EXPECT_EQ(pair.layout.velX[0], 40 - distance);
    EXPECT_EQ(pair.layout.velY[0], 0);
  }
}

TEST(ForceModel, MovementFrictionStopsAReversingComponentAndPushesAResting) {
  // Vertex 1 moves along x only; its spring pushes along -y. Friction 0.1 would reverse
  // velX 0.05, so it stops; velY, 0 while the vertex moves, takes the whole force.
  Pair pair(0, 0, 0, 50);
  pair.layout.velX[0] = 0.05;
  ForceParameters p = SpringsOnly();
  stepForcesSerial(pair.layout, p);
  EXPECT_EQ(pair.layout.velX[0], 0);
  EXPECT_EQ(pair.layout.velY[0], -50 * p.gook);
}

TEST(ForceModel, ZeroGookStillStopsAtTheLimits) {
  ForceParameters p;
  p.gook = 0;
  p.kulon = 0;
  Pair pair(0, 0, 500, 0);
  pair.layout.velX = {2, 2};
  stepForcesSerial(pair.layout, p);
  EXPECT_EQ(pair.layout.velX[0], 0);
  EXPECT_EQ(pair.layout.velX[1], 0);
}

struct CoulombCase {
  double distance;
  double divisor;
};

class CoulombDivisor : public testing::TestWithParam<CoulombCase> {};

// Two vertices without edges, kulon 1 and no stand-by friction: vertex 1's velocity is
// its Coulomb force, -distance / divisor.
TEST_P(CoulombDivisor, IsTheCubeOfTheDistanceButAtLeastTen) {
  const CoulombCase c = GetParam();
  TreeTag g = MakeGraph({{}, {}});
  ForceLayout layout;
  SetUpForceLayout(layout, g);
  layout.posX = {0, c.distance};
  layout.posY = {0, 0};
  ForceParameters p;
  p.kulon = 1;
  p.frictionStandby = 0;
  stepForcesSerial(layout, p);
  EXPECT_EQ(layout.velX[0], -c.distance / c.divisor);
}

INSTANTIATE_TEST_SUITE_P(ForceModel, CoulombDivisor,
                         testing::Values(CoulombCase{0.5, 10}, CoulombCase{2, 10}, CoulombCase{2.15, 10},
                                         CoulombCase{2.16, 2.16 * 2.16 * 2.16}, CoulombCase{3, 27},
                                         CoulombCase{10, 1000}));

TEST(ForceModel, VertexAtTheReferencePointAddsNoRepulsion) {
  // Vertex 2 sits on vertex 1's reference point (0, 0), so vertex 1 feels nothing;
  // vertex 2 sees vertex 1 at its exact position 0.5 away along each axis.
  TreeTag g = MakeGraph({{}, {}});
  ForceLayout layout;
  SetUpForceLayout(layout, g);
  layout.posX = {0.5, 0};
  layout.posY = {0.5, 0};
  ForceParameters p;
  p.frictionStandby = 0;
  stepForcesSerial(layout, p);
  EXPECT_EQ(layout.velX[0], 0);
  EXPECT_EQ(layout.velY[0], 0);
  EXPECT_EQ(layout.velX[1], -0.5 / 10 * p.kulon);
  EXPECT_EQ(layout.velY[1], -0.5 / 10 * p.kulon);
}

TEST(ForceModel, ZeroKulonRepelsNothing) {
  TreeTag g = MakeGraph({{}, {}, {}});
  ForceLayout layout;
  SetUpForceLayout(layout, g);
  layout.posX = {0, 1, 5};
  layout.posY = {0, 3, 2};
  ForceParameters p;
  p.kulon = 0;
  p.frictionStandby = 0;
  stepForcesSerial(layout, p);
  for (int v = 0; v < 3; ++v) {
    EXPECT_EQ(layout.velX[v], 0);
    EXPECT_EQ(layout.velY[v], 0);
  }
}

TEST(ForceModel, PlaceRandomlyDrawsWholeNumbersBelowAThousand) {
  TreeTag g = MakeRandomTree(500, 1);
  ForceLayout a, b;
  SetUpForceLayout(a, g);
  SetUpForceLayout(b, g);
  placeRandomly(a, 42);
  placeRandomly(b, 42);
  EXPECT_EQ(a.posX, b.posX);
  EXPECT_EQ(a.posY, b.posY);
  EXPECT_NE(a.posX, a.posY);
  for (int v = 0; v < 500; ++v) {
    for (const double c : {a.posX[v], a.posY[v]}) {
      EXPECT_EQ(c, std::trunc(c));
      EXPECT_GE(c, 0);
      EXPECT_LE(c, 999);
    }
    EXPECT_EQ(a.velX[v], 0);
    EXPECT_EQ(a.velY[v], 0);
  }
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(ForceModel, ParallelStepGivesTheSerialBits) {
  // Sizes around the chunking and the four-row groups; a self-loop, a doubled edge and
  // coincident vertices as well.
  for (const int n : {5, 300, 1001, 1027}) {
    TreeTag g = MakeRandomTree(n, static_cast<uint32_t>(n));
    g.neighbours[0] = 1;
    g.neighbours.push_back(2);
    g.offsets.back() += 1;
    ForceLayout serial, parallel;
    SetUpForceLayout(serial, g);
    placeRandomly(serial, 7);
    serial.posX[3] = serial.posX[2];
    serial.posY[3] = serial.posY[2];
    parallel = serial;
    for (int frame = 0; frame < 15; ++frame) {
      stepForcesSerial(serial, ForceParameters());
      movePositions(serial);
      stepForces(parallel, ForceParameters());
      movePositions(parallel);
    }
    EXPECT_TRUE(SameBits(serial.velX, parallel.velX)) << n;
    EXPECT_TRUE(SameBits(serial.velY, parallel.velY)) << n;
    EXPECT_TRUE(SameBits(serial.posX, parallel.posX)) << n;
    EXPECT_TRUE(SameBits(serial.posY, parallel.posY)) << n;
  }
}

// Positions of every kind the moves can reach (negative zero, fractions just off whole numbers,
// tiny and huge magnitudes, infinities, NaN), next to ordinary ones: the rows taken four at a
// time give the bits of the plain loop.
TEST(ForceModel, ParallelStepGivesTheSerialBitsAtAnyPositions) {
  const double odd[] = {-0.0,
                        0.0,
                        -0.5,
                        0.999999999,
                        1e-310,
                        -1e-300,
                        1e-20,
                        3e5,
                        -7e102,
                        1e103,
                        1e200,
                        -1e308,
                        std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN()};
  std::mt19937 random(41);
  for (int trial = 0; trial < 20; ++trial) {
    const int n = 300 + trial;
    TreeTag g = MakeRandomTree(n, static_cast<uint32_t>(trial));
    ForceLayout serial;
    SetUpForceLayout(serial, g);
    placeRandomly(serial, static_cast<uint32_t>(trial));
    // Half of them moving, so that no stand-by rule hides a force that is not a number.
    for (size_t v = 0; v < static_cast<size_t>(n); v += 2) {
      serial.velX[v] = 0.5;
      serial.velY[v] = -0.25;
    }
    for (int k = 0; k < 12; ++k) {
      const size_t v = random() % static_cast<size_t>(n);
      serial.posX[v] = odd[random() % std::size(odd)];
      serial.posY[v] = trial % 3 == 0 ? odd[random() % std::size(odd)] : serial.posY[v] + 0.25;
    }
    ForceLayout parallel = serial;
    stepForcesSerial(serial, ForceParameters());
    stepForces(parallel, ForceParameters());
    // A NaN's sign and payload depend on the order the compiler gives an operation's operands.
    auto same = [](double a, double b) {
      return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
    };
    for (size_t v = 0; v < static_cast<size_t>(n); ++v) {
      ASSERT_TRUE(same(serial.velX[v], parallel.velX[v])) << trial << " " << v;
      ASSERT_TRUE(same(serial.velY[v], parallel.velY[v])) << trial << " " << v;
    }
  }
}

// A layout of n vertices of a random tree, placed with a fixed seed.
struct Scene {
  TreeTag g;
  ForceLayout layout;
  explicit Scene(int n) : g(MakeRandomTree(n, static_cast<uint32_t>(n))) {
    SetUpForceLayout(layout, g);
    placeRandomly(layout, 3);
  }
  // frames serial steps and moves of a copy of the layout.
  ForceLayout SerialFrames(int frames) const {
    ForceLayout copy = layout;
    for (int frame = 0; frame < frames; ++frame) {
      stepForcesSerial(copy, ForceParameters());
      movePositions(copy);
    }
    return copy;
  }
};

TEST(ForceModel, StepsOnSeveralThreadsAtOnceGiveTheSerialBits) {
  std::vector<std::unique_ptr<Scene>> scenes;
  for (const int n : {1001, 1200, 300}) scenes.push_back(std::make_unique<Scene>(n));
  std::vector<ForceLayout> expected;
  for (const auto& scene : scenes) expected.push_back(scene->SerialFrames(10));
  std::vector<std::thread> threads;
  for (const auto& scene : scenes) {
    threads.emplace_back([&layout = scene->layout] {
      for (int frame = 0; frame < 10; ++frame) {
        stepForces(layout, ForceParameters());
        movePositions(layout);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (size_t k = 0; k < scenes.size(); ++k) {
    EXPECT_TRUE(SameBits(scenes[k]->layout.velX, expected[k].velX)) << k;
    EXPECT_TRUE(SameBits(scenes[k]->layout.posY, expected[k].posY)) << k;
  }
}

TEST(ForceStepThread, StepsWithTheParametersOfItsStart) {
  Scene scene(1100);
  const ForceLayout expected = scene.SerialFrames(3);
  ForceStepThread thread;
  ForceParameters p;
  for (int frame = 0; frame < 3; ++frame) {
    std::promise<std::thread::id> done;
    thread.Start(scene.layout, p, [&done] { done.set_value(std::this_thread::get_id()); });
    // Changed while the step runs: the next step takes it, this one does not.
    p.kulon = 7;
    EXPECT_NE(done.get_future().get(), std::this_thread::get_id());
    p.kulon = ForceParameters().kulon;
    movePositions(scene.layout);
  }
  EXPECT_TRUE(SameBits(scene.layout.velX, expected.velX));
  EXPECT_TRUE(SameBits(scene.layout.velY, expected.velY));
  EXPECT_TRUE(SameBits(scene.layout.posX, expected.posX));
}

TEST(ForceStepThread, StopEndsAStepWithoutItsCompletion) {
  // A step of 30,000 vertices takes far longer than starting and stopping it.
  Scene scene(30000);
  std::atomic<bool> completed{false};
  {
    ForceStepThread thread;
    thread.Start(scene.layout, ForceParameters(), [&completed] { completed = true; });
    thread.Stop();
    EXPECT_FALSE(completed);
    // Stopped, it starts again as new.
    Scene small(50);
    std::promise<void> done;
    thread.Start(small.layout, ForceParameters(), [&done] { done.set_value(); });
    done.get_future().wait();
    thread.Start(scene.layout, ForceParameters(), [&completed] { completed = true; });
  }
  // The thread's end stops its step too.
  EXPECT_FALSE(completed);
}

TEST(ForceModel, MoveAddsTheVelocity) {
  Pair pair(1.5, -2, 10, 20);
  pair.layout.velX = {0.25, -1};
  pair.layout.velY = {3, 0};
  movePositions(pair.layout);
  EXPECT_EQ(pair.layout.posX, (std::vector<double>{1.75, 9}));
  EXPECT_EQ(pair.layout.posY, (std::vector<double>{1, 20}));
}

TEST(ViewTransform, ToScreenTruncatesTowardZero) {
  Pair pair(15.7, 19.7, 19.5, 1e12);
  const ViewTransform t{10, 20, 2.0};
  const ScreenPoint a = toScreen(t, pair.layout, 1);
  const ScreenPoint b = toScreen(t, pair.layout, 2);
  EXPECT_EQ(a.x, 11);
  EXPECT_EQ(a.y, 0);  // -0.6 goes to 0, not -1
  EXPECT_EQ(b.x, 19);
  EXPECT_EQ(b.y, INT32_MAX);  // far outside the plane: clamped
}

TEST(ViewTransform, PanMovesTenPixelsAtTheCurrentZoom) {
  ViewTransform t;
  panView(t, PanDirection::Left);
  panView(t, PanDirection::Up);
  EXPECT_EQ(t.originX, -10);
  EXPECT_EQ(t.originY, -10);
  t = ViewTransform{0, 0, 3.0};
  panView(t, PanDirection::Left);  // trunc(-3.33)
  EXPECT_EQ(t.originX, -3);
  panView(t, PanDirection::Right);  // trunc(-3 + 3.33)
  EXPECT_EQ(t.originX, 0);
  panView(t, PanDirection::Down);
  EXPECT_EQ(t.originY, 3);
}

TEST(ViewTransform, ZoomKeepsTheCentreAndReturns) {
  ViewTransform t;
  zoomView(t, kZoomOutFactor, 689, 449);  // halves 344 and 224
  EXPECT_EQ(t.zoom, 0.95);
  EXPECT_EQ(t.originX, static_cast<int>((1 - 1 / 0.95) * 344));
  EXPECT_EQ(t.originY, static_cast<int>((1 - 1 / 0.95) * 224));
  zoomView(t, kZoomInFactor, 689, 449);
  EXPECT_NEAR(t.zoom, 1.0, 1e-15);
  EXPECT_LE(std::abs(t.originX), 2);
  EXPECT_LE(std::abs(t.originY), 2);
}

// What the zoom is for: the model point at the image's centre stays there, up to the
// truncation of the origin to whole model units.
TEST(ViewTransform, ZoomKeepsTheModelPointAtTheCentre) {
  const struct {
    ViewTransform start;
    int width, height;
  } cases[] = {{{0, 0, 1.0}, 689, 449}, {{-350, 120, 0.3}, 1000, 700}, {{40, -7, 12.5}, 201, 99}};
  for (const auto& c : cases) {
    ViewTransform t = c.start;
    for (int k = 0; k < 30; ++k) {
      const double before = t.originX + (c.width / 2) / t.zoom;
      const double beforeY = t.originY + (c.height / 2) / t.zoom;
      zoomView(t, k % 3 == 2 ? kZoomInFactor : kZoomOutFactor, c.width, c.height);
      EXPECT_LE(std::abs(t.originX + (c.width / 2) / t.zoom - before), 1.0) << k;
      EXPECT_LE(std::abs(t.originY + (c.height / 2) / t.zoom - beforeY), 1.0) << k;
    }
  }
}

TEST(ViewTransform, ZoomHasNoLimitAndStaysDefined) {
  ViewTransform t;
  for (int i = 0; i < 20000; ++i) zoomView(t, kZoomOutFactor, 688, 449);
  EXPECT_LT(t.zoom, 1e-300);
  Pair pair(1, 2, 3, 4);
  panView(t, PanDirection::Right);
  EXPECT_EQ(t.originX, INT32_MAX);
  toScreen(t, pair.layout, 1);
}

TEST(ViewTransform, CentreTruncatesTheRunningSumAndTheMean) {
  // x: trunc(trunc(0 + 1.7) + 2.6) = 3, 3 / 2 = 1; y: trunc(-1 - 2.6) = -3, -3 / 2 = -1.
  Pair pair(1.7, -1.7, 2.6, -2.6);
  ViewTransform t{5, 5, 1.0};
  centreView(t, pair.layout, 100, 61);
  EXPECT_EQ(t.originX, 1 - 50);
  EXPECT_EQ(t.originY, static_cast<int>(-1 - 30.5));
  t.zoom = 2;
  centreView(t, pair.layout, 100, 61);
  EXPECT_EQ(t.originX, 1 - 25);
  EXPECT_EQ(t.zoom, 2);
}

TEST(ViewTransform, CentreOfNoVerticesChangesNothing) {
  TreeTag g;
  ForceLayout layout;
  SetUpForceLayout(layout, g);
  ViewTransform t{7, 8, 1.5};
  centreView(t, layout, 100, 100);
  stepForces(layout, ForceParameters());
  EXPECT_EQ(t.originX, 7);
  EXPECT_EQ(t.originY, 8);
}

}  // namespace
