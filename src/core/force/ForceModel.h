#pragma once
// The force-directed model: springs along edges, Coulomb repulsion between all
// vertices, friction for standing and moving vertices; and the view transform
// that maps the model's plane onto the pixels of a view.

#include <atomic>
#include <cstdint>
#include <vector>

#include "graph/Graph.h"

struct ForceParameters {
  double gook = 0.01;             // Hooke (spring) coefficient
  double kulon = 6000;            // Coulomb (repulsion) coefficient
  double frictionMovement = 0.1;  // friction of a moving vertex
  double frictionStandby = 0.15;  // friction of a standing vertex
  int32_t springNormal = 70;      // a spring pushes up to this length and pulls beyond it
  int32_t springMin = 30;         // at or below: the vertex is stopped
  int32_t springMax = 450;        // beyond: the vertex is stopped
};

// The program's one set: starts at the defaults, changed only by the view's menu,
// and shared by every view.
ForceParameters& ProgramForceParameters();

// Vertex v (1-based) is at index v-1. A vertex stands when both components of its
// velocity are exactly 0.
struct ForceLayout {
  const TreeTag* graph = nullptr;  // not owned; supplies n and the adjacency lists
  std::vector<double> posX, posY;
  std::vector<double> velX, velY;
};

struct ViewTransform {
  int32_t originX = 0;  // model point shown at the image's top-left pixel
  int32_t originY = 0;
  double zoom = 1.0;  // pixels per model unit, without limits
};

struct ScreenPoint {
  int32_t x = 0;
  int32_t y = 0;
};

enum class PanDirection { Left, Right, Up, Down };

// Binds the layout to g and gives it four zeroed arrays of g.vertexCount doubles.
// Calls OutOfMemory when they cannot be allocated.
void SetUpForceLayout(ForceLayout& layout, const TreeTag& g);

// Every vertex, in order, gets x then y as a whole number 0..999 drawn from a
// generator seeded with seed. Velocities are left as they are (zero after set-up).
void placeRandomly(ForceLayout& layout, uint32_t seed);

// New velocities of all vertices from the current positions; positions are only read.
// Costs O(n^2 + total list length); rows are computed in parallel on large graphs,
// with the same results bit for bit as stepForcesSerial. Allocates nothing. Steps on
// several threads at once are allowed: one has the workers, the others step alone.
// Once *stop is set the step ends early, the velocities half computed.
void stepForces(ForceLayout& layout, const ForceParameters& p, const std::atomic<bool>* stop = nullptr);
// The same step, one vertex after another on the calling thread: the reference.
void stepForcesSerial(ForceLayout& layout, const ForceParameters& p);

// Adds each vertex's velocity to its position.
void movePositions(ForceLayout& layout);

// Pixel of vertex v (1-based). Coordinates beyond the 32-bit range are clamped.
ScreenPoint toScreen(const ViewTransform& t, const ForceLayout& layout, int v);

// Moves the view by 10 pixels; moving it left shifts the picture right.
void panView(ViewTransform& t, PanDirection direction);
// Scales by factor about the centre of an image of the given size.
void zoomView(ViewTransform& t, double factor, int imageWidth, int imageHeight);
// Brings the truncated mean vertex position to the image's centre. Does nothing
// for a layout without vertices.
void centreView(ViewTransform& t, const ForceLayout& layout, int imageWidth, int imageHeight);

inline constexpr double kZoomInFactor = 1.0526315789473684;
inline constexpr double kZoomOutFactor = 0.95;
