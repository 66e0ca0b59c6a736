#pragma once
// RepaintGraph spread over threads. The repaint's drawing is recorded once; the picture is cut
// into horizontal bands, and each band replays, on a canvas over the picture's rows of the band,
// the recorded operations that reach those rows. Lines, rectangles, text and ellipses give inside
// any canvas the pixels they give on the whole picture; so does a vertex mark's flood fill, which
// is recorded as the fill of its ellipse's inside, the region it cannot leave. A drawing with
// another flood fill is repainted on the picture at once. The recording and the bands stay from
// one repaint to the next.

#include <memory>
#include <vector>

#include "RasterCanvas.h"
#include "draw/Render.h"

class BandedRepaint {
 public:
  BandedRepaint();
  ~BandedRepaint();
  BandedRepaint(const BandedRepaint&) = delete;
  BandedRepaint& operator=(const BandedRepaint&) = delete;

  // Repaints state's graph on picture as RepaintGraph(state) would with state.canvas ==
  // &picture, in that many bands, drawn on the shared workers and the calling thread.
  void Repaint(DrawStateTag& state, RasterCanvas& picture, int bands);

 private:
  class Recording;
  void Prepare(RasterCanvas& picture, int bands);

  std::unique_ptr<Recording> recording_;
  std::vector<std::unique_ptr<RasterCanvas>> bands_;  // each over some of the picture's rows
  std::vector<int32_t> starts_;                       // their first rows, then the area's end
  PixelRect area_;
  const uchar* pixels_ = nullptr;  // the picture's rows the bands are over
};
