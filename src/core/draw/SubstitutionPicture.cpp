/*
 * Lays out a pattern graph and a host graph once, side by side, then repaints them with whatever
 * substitution is marked at the time. The constructor fixes the size and origin of both parts;
 * Select rewrites only the highlights, the images and the note, and Paint reaches the highlights
 * through the parts' states. Select starts by clearing the old marking, so a rejected line leaves
 * no trace of the one before. A graph that is empty or not symmetric gets a placeholder box, and
 * then Select marks nothing.
 */
#include "draw/SubstitutionPicture.h"

#include <algorithm>
#include <cmath>

#include "draw/NullCanvas.h"
#include "draw/OffsetCanvas.h"
#include "draw/SelectedGraph.h"
#include "formats/ReportFile.h"
#include "graph/TreeChecks.h"

namespace {

// Both surfaces share this canvas: the layout's drawing calls need somewhere to go, but only the
// sizes and the state are kept.
NullCanvas& Nothing() {
  static NullCanvas canvas;
  return canvas;
}

}  // namespace

Canvas& SubstitutionPicture::Surface::CanvasForDrawing() { return Nothing(); }

Color SubstitutionPicture::MarkColor(int32_t v) {
  // Hues a golden angle apart, in two brightnesses; no channel reaches 255, so no
  // colour is the rim's aqua, the plain yellow or white.
  const double hue = std::fmod((v - 1) * 0.6180339887498949, 1.0) * 6.0;
  // Odd v is bright, even v darker, and low is the floor of all three channels. v = 1 gives (235,
  // 35, 35); v = 2 has hue 3.708, so sector 3, and gives (25, 67, 170).
  const double value = (v % 2 == 1) ? 235.0 : 170.0, low = value * 0.15;
  const int sector = static_cast<int>(hue);
  const double f = hue - sector;
  const double rising = low + (value - low) * f, falling = value - (value - low) * f;
  double r = 0, g = 0, b = 0;
  switch (sector % 6) {
    case 0:
      r = value, g = rising, b = low;
      break;
    case 1:
      r = falling, g = value, b = low;
      break;
    case 2:
      r = low, g = value, b = rising;
      break;
    case 3:
      r = low, g = falling, b = value;
      break;
    case 4:
      r = rising, g = low, b = value;
      break;
    default:
      r = value, g = low, b = falling;
      break;
  }
  return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

SubstitutionPicture::SubstitutionPicture(TreeTag pattern, TreeTag host) {
  parts_[0].graph = std::move(pattern);
  parts_[1].graph = std::move(host);
  int32_t left = 0;
  for (int i = 0; i < 2; ++i) {
    LayOut(parts_[i], surfaces_[i]);
    parts_[i].origin = {left, kBand};
    // After an undrawn pattern, 200 wide, the host starts at 200 + 30 = 230.
    left += parts_[i].width + kGap;
  }
}

void SubstitutionPicture::LayOut(Part& part, Surface& surface) {
  TreeTag& g = part.graph;
  part.drawn = g.vertexCount > 0 && IsSymmetric(g) == 1;
  if (part.drawn) {
    DrawCheckedGraphFirst(part.state, g, surface);
    part.width = surface.Width();
    part.height = surface.Height();
  } else {
    part.width = 200;
    part.height = 60;
  }
  // The state points into its own part, so a part must stay where it is once laid out; marking
  // then only changes the highlight's contents.
  part.state.highlight = &part.highlight;
}

PictureExtent SubstitutionPicture::Extent() const {
  const Part& host = parts_[1];
  return {host.origin.x + host.width, std::max(parts_[0].height, host.height) + 2 * kBand};
}

void SubstitutionPicture::ClearSelection() {
  images_.clear();
  note_.clear();
  for (Part& part : parts_) part.highlight = Highlight{};
}

void SubstitutionPicture::Select(std::string_view line) {
  ClearSelection();
  if (!parts_[0].drawn || !parts_[1].drawn) return;
  std::vector<int32_t> images;
  if (!ParseSubstitution(line, images)) {
    note_ = "Not a line of the form 1->h1 2->h2 ...: nothing marked.";
    return;
  }
  // This has to pass before the images serve as host indices in the loop below, which checks no
  // range itself.
  const std::string mismatch = SubstitutionMismatch(parts_[0].graph, parts_[1].graph, images);
  if (!mismatch.empty()) {
    note_ = "The substitution does not match the data section: " + mismatch + ".";
    return;
  }
  images_ = std::move(images);
  const TreeTag& pattern = parts_[0].graph;
  Highlight& p = parts_[0].highlight;
  Highlight& h = parts_[1].highlight;
  p.fill.assign(static_cast<size_t>(pattern.vertexCount), colors::kYellow);
  p.own.assign(p.fill.size(), 1);
  h.fill.assign(static_cast<size_t>(parts_[1].graph.vertexCount), colors::kYellow);
  h.own.assign(h.fill.size(), 0);
  for (int32_t v = 1; v <= pattern.vertexCount; ++v) {
    const int32_t image = images_[v - 1];
    p.fill[v - 1] = h.fill[image - 1] = MarkColor(v);
    h.own[image - 1] = 1;
    for (int32_t i = pattern.offsets[v - 1]; i < pattern.offsets[v]; ++i) {
      const int32_t u = pattern.neighbours[i];
      // Symmetric lists hold an edge between two vertices from both ends; u > v takes it once.
      // Images 7 and 3 are stored as (3, 7), whichever end comes first.
      if (u > v) h.thick.emplace_back(std::min(image, images_[u - 1]), std::max(image, images_[u - 1]));
    }
  }
  std::sort(h.thick.begin(), h.thick.end());
}

void SubstitutionPicture::Paint(Canvas& canvas) {
  const PictureExtent extent = Extent();
  canvas.SetBrushColor(colors::kWhite);
  canvas.FillRect({0, 0, extent.width, extent.height});
  const char* roles[] = {"pattern ", "host "};
  for (int i = 0; i < 2; ++i) {
    Part& part = parts_[i];
    canvas.SetBrushColor(colors::kWhite);
    canvas.TextOut(part.origin.x + 10, 4, roles[i] + part.graph.name);
    OffsetCanvas shifted(canvas, part.origin.x, part.origin.y);
    if (part.drawn) {
      PaintPicture(part.state, shifted);
    } else {
      shifted.SetBrushColor(colors::kWhite);
      shifted.TextOut(10, 20, part.graph.vertexCount == 0 ? "no vertices" : "lists not symmetric: not drawn");
    }
  }
  if (!note_.empty()) {
    canvas.SetBrushColor(colors::kWhite);
    canvas.TextOut(10, extent.height - kBand + 4, note_);
  }
}
