#include "BandedRepaint.h"

#include <algorithm>
#include <string>

#include "force/WorkerPool.h"

// A canvas that only notes what is drawn on it, with the colours and the rows each operation can
// reach, so that the drawing can be repeated on canvases over parts of the picture.
class BandedRepaint::Recording : public Canvas {
 public:
  enum class Kind : uint8_t { Rect, Line, Ellipse, Inside, Text };
  struct Op {
    Kind kind;
    Color pen, brush;
    int32_t a, b, c, d;   // rectangle, line ends, ellipse box, or text place and characters
    int64_t top, bottom;  // the rows it can reach, both included
  };

  // Starts a recording for picture, with its pen, brush and pen position.
  void Start(const RasterCanvas& picture) {
    ops_.clear();
    text_.clear();
    area_ = picture.Area();
    exact_ = true;
    SetPenColor(picture.PenColor());
    SetBrushColor(picture.BrushColor());
    MoveTo(picture.PenPosition().x, picture.PenPosition().y);
  }

  // False once a flood fill was drawn that a part of the picture cannot repeat on its own.
  bool Exact() const { return exact_; }

  // The rows of the picture's area cut into count bands of about the same drawing work: a line
  // costs its pixels, spread over its rows, a filled row far less per pixel, a mark or text a
  // few rows of its own. Returns the first row of each band and, last, the area's end.
  std::vector<int32_t> EvenBands(int count) const {
    const int64_t top = area_.top, rows = int64_t{area_.bottom} - area_.top;
    std::vector<double> change(static_cast<size_t>(rows) + 1, 0);
    for (const Op& op : ops_) {
      const int64_t first = std::max(op.top, top), last = std::min(op.bottom, top + rows - 1);
      if (first > last) continue;
      const double spanned = static_cast<double>(op.bottom - op.top + 1);
      double work = 0;
      switch (op.kind) {
        case Kind::Line:
          work =
              16.0 *
              static_cast<double>(std::max(std::abs(int64_t{op.c} - op.a), std::abs(int64_t{op.d} - op.b))) /
              spanned;
          break;
        case Kind::Rect:
          work = static_cast<double>(std::max<int64_t>(0, int64_t{op.c} - op.a)) / 16.0;
          break;
        default:
          work = 64.0;
          break;
      }
      change[static_cast<size_t>(first - top)] += work;
      change[static_cast<size_t>(last - top) + 1] -= work;
    }
    double total = 0, rate = 0;
    for (int64_t y = 0; y < rows; ++y) total += (rate += change[static_cast<size_t>(y)]);
    std::vector<int32_t> starts{area_.top};
    double done = 0;
    rate = 0;
    for (int64_t y = 0; y < rows && static_cast<int>(starts.size()) < count; ++y) {
      done += (rate += change[static_cast<size_t>(y)]);
      // A band ends once it holds its share, and leaves a row for each band after it.
      const int left = count - static_cast<int>(starts.size());
      if ((done >= total * static_cast<double>(starts.size()) / count && y + 1 > starts.back() - top) ||
          rows - (y + 1) == left) {
        if (rows - (y + 1) >= left) starts.push_back(static_cast<int32_t>(top + y + 1));
      }
    }
    starts.push_back(area_.bottom);
    return starts;
  }

  // Draws the recorded operations that reach rows first..last on canvas, in their order.
  void Replay(RasterCanvas& canvas, int64_t first, int64_t last) const {
    for (const Op& op : ops_) {
      if (op.bottom < first || op.top > last) continue;
      canvas.SetPenColor(op.pen);
      canvas.SetBrushColor(op.brush);
      switch (op.kind) {
        case Kind::Rect:
          canvas.FillRect({op.a, op.b, op.c, op.d});
          break;
        case Kind::Line:
          canvas.MoveTo(op.a, op.b);
          canvas.LineTo(op.c, op.d);
          break;
        case Kind::Ellipse:
          canvas.Ellipse(op.a, op.b, op.c, op.d);
          break;
        case Kind::Inside:
          canvas.FillEllipseInside(op.a, op.b, op.c, op.d);
          break;
        case Kind::Text:
          canvas.TextOut(op.a, op.b, text_.substr(static_cast<size_t>(op.c), static_cast<size_t>(op.d)));
          break;
      }
    }
  }

  void FillRect(const PixelRect& rect) override {
    Add(Kind::Rect, rect.left, rect.top, rect.right, rect.bottom, rect.top, int64_t{rect.bottom} - 1);
  }
  void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override {
    Add(Kind::Ellipse, left, top, right, bottom, std::min(top, bottom), std::max(top, bottom));
  }
  // A fill seeded inside a just drawn ellipse whose outline stops it, and that the ellipse's
  // inside does not stop, paints that inside as far as the canvas reaches.
  void FloodFill(int32_t x, int32_t y, Color border) override {
    if (x < area_.left || x >= area_.right || y < area_.top || y >= area_.bottom) return;  // fills nothing
    const Op* ellipse = ops_.empty() || ops_.back().kind != Kind::Ellipse ? nullptr : &ops_.back();
    const Color brush = BrushColor();
    if (!ellipse || (ellipse->pen != border && ellipse->pen != brush) || !Nested(*ellipse, x, y)) {
      exact_ = false;
      return;
    }
    if (ellipse->brush == border || ellipse->brush == brush) return;  // the seed is closed: nothing
    const Op inside{Kind::Inside, PenColor(), brush,        ellipse->a,     ellipse->b,
                    ellipse->c,   ellipse->d, ellipse->top, ellipse->bottom};
    ops_.push_back(inside);
  }
  void TextOut(int32_t x, int32_t y, const std::string& text) override {
    Add(Kind::Text, x, y, static_cast<int32_t>(text_.size()), static_cast<int32_t>(text.size()), y,
        int64_t{y} + RasterCanvas::MeasureText(text).height - 1);
    text_ += text;
  }

 protected:
  void DrawLine(PixelPoint from, PixelPoint to) override {
    Add(Kind::Line, from.x, from.y, to.x, to.y, std::min(from.y, to.y), std::max(from.y, to.y));
  }

 private:
  void Add(Kind kind, int32_t a, int32_t b, int32_t c, int32_t d, int64_t top, int64_t bottom) {
    ops_.push_back(Op{kind, PenColor(), BrushColor(), a, b, c, d, top, bottom});
  }

  // RasterCanvas::InsideIsNestedAround, which depends only on the box's size and the seed's place
  // in it; the marks of one drawing all ask the same.
  bool Nested(const Op& ellipse, int32_t x, int32_t y) {
    const int64_t left = std::min(ellipse.a, ellipse.c), top = std::min(ellipse.b, ellipse.d);
    const Question question{int64_t{std::max(ellipse.a, ellipse.c)} - left, ellipse.bottom - ellipse.top,
                            x - left, y - top};
    if (!(asked_ && question == last_)) {
      last_ = question;
      nested_ = RasterCanvas::InsideIsNestedAround(ellipse.a, ellipse.b, ellipse.c, ellipse.d, x, y);
      asked_ = true;
    }
    return nested_;
  }

  struct Question {
    int64_t width, height, x, y;
    friend bool operator==(const Question&, const Question&) = default;
  };

  std::vector<Op> ops_;
  std::string text_;  // the texts of all Text operations, one after another
  PixelRect area_;    // the picture's
  bool exact_ = true;
  bool asked_ = false;
  Question last_{};
  bool nested_ = false;
};

BandedRepaint::BandedRepaint() : recording_(std::make_unique<Recording>()) {}

BandedRepaint::~BandedRepaint() = default;

void BandedRepaint::Prepare(RasterCanvas& picture, int bands) {
  const PixelRect& area = picture.Area();
  QImage& image = picture.image_;
  const uchar* const pixels = image.bits();  // the picture's own from here on
  const std::vector<int32_t> starts = recording_->EvenBands(std::clamp(bands, 1, area.bottom - area.top));
  if (starts == starts_ && area_ == area && pixels_ == pixels) return;
  bands_.clear();
  for (size_t b = 0; b + 1 < starts.size(); ++b) {
    const int32_t top = starts[b], bottom = starts[b + 1];
    auto band = std::make_unique<RasterCanvas>(PixelRect{});
    band->area_ = {area.left, top, area.right, bottom};
    band->image_ = QImage(image.scanLine(top - area.top), image.width(), bottom - top, image.bytesPerLine(),
                          image.format());
    bands_.push_back(std::move(band));
  }
  starts_ = starts;
  area_ = area;
  pixels_ = pixels;
}

void BandedRepaint::Repaint(DrawStateTag& state, RasterCanvas& picture, int bands) {
  Canvas* const canvas = state.canvas;
  if (bands > 1 && !picture.Image().isNull()) {
    // The walk and its visited marks once, on this thread.
    recording_->Start(picture);
    state.canvas = recording_.get();
    RepaintGraph(state);
    state.canvas = canvas;
  }
  if (bands <= 1 || picture.Image().isNull() || !recording_->Exact()) {
    state.canvas = &picture;
    RepaintGraph(state);
    state.canvas = canvas;
    return;
  }
  Prepare(picture, bands);
  struct Job {
    const Recording* recording;
    const std::vector<std::unique_ptr<RasterCanvas>>* bands;
  } job{recording_.get(), &bands_};
  const WorkerPool::Job draw = [](void* context, int first, int last) {
    const Job& job = *static_cast<Job*>(context);
    for (int b = first; b < last; ++b) {
      RasterCanvas& band = *(*job.bands)[static_cast<size_t>(b)];
      job.recording->Replay(band, band.Area().top, int64_t{band.Area().bottom} - 1);
    }
  };
  const int count = static_cast<int>(bands_.size());
  // Another thread's repaint or step has the workers: this one draws every band.
  if (!WorkerPool::Shared().TryRun(draw, &job, count, 1)) draw(&job, 0, count);
  // The picture's pen ends where one repaint on it would leave it.
  picture.SetPenColor(recording_->PenColor());
  picture.SetBrushColor(recording_->BrushColor());
  picture.MoveTo(recording_->PenPosition().x, recording_->PenPosition().y);
}
