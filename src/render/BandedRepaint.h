#pragma once
// RepaintGraph spread over threads. The picture is cut into horizontal bands; each thread draws
// the whole graph on a canvas of its band and a margin above and below, then copies its band
// into the picture. Lines, text and ellipses give inside any canvas the pixels they give on the
// whole picture, and a vertex mark's fill never reaches beyond twice its radius from its
// centre, so a margin of that size makes every band's pixels those of one RepaintGraph on the
// picture. The band canvases stay from one repaint to the next.

#include <memory>
#include <vector>

#include "RasterCanvas.h"
#include "draw/Render.h"

class BandedRepaint {
 public:
  // Repaints state's graph on picture as RepaintGraph(state) would with state.canvas ==
  // &picture, on up to bands threads (the caller's among them).
  void Repaint(DrawStateTag& state, RasterCanvas& picture, int bands);

 private:
  struct Band {
    int32_t top = 0, bottom = 0;  // the picture rows it gives
    std::unique_ptr<RasterCanvas> canvas;
    DrawStateTag state;
  };
  void Prepare(const DrawStateTag& state, const RasterCanvas& picture, int bands);

  std::vector<Band> bands_;
  PixelRect area_;
  int32_t margin_ = -1;
};
