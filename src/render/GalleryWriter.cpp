/*
 * Lays out chosen graphs of a library as pages of labelled pictures and writes them as PDF, SVG or
 * TikZ. WriteGallery settles the geometry and the file names first, then lets WalkGallery hand
 * over the items one by one. For SVG and TikZ, PageText gathers a page as text and writes it when
 * an item of another page arrives, so the last page needs a Flush after the walk. A PDF is painted
 * straight into a single file. Both ways share the request's cancel flag, its counter of finished
 * graphs and the error string.
 */
#include "GalleryWriter.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "FileNames.h"
#include "GraphExport.h"
#include "RasterCanvas.h"
#include "VectorPaint.h"
#include "draw/VectorCanvas.h"
#include "formats/FileWriting.h"
#include "text/Text.h"

namespace {

// Six significant digits without trailing zeros: 12.3456789 gives "12.3457" and 0.5 stays "0.5".
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// A label as TeX typesets it in a typewriter font: every ASCII character by its code, so that
// no name can reach TeX's commands; other bytes as '?'.
std::string TexText(const std::string& text) {
  std::string out;
  // Unsigned, so that bytes from 0x80 up compare as large values and not as negative ones.
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '.' ||
        c == ',' || c == '=' || c == '-' || c == '+' || c == '/' || c == '(' || c == ')') {
      out += static_cast<char>(c);
    } else {
      // The empty braces end the number, so that a digit after it is not read as part of the code:
      // "a_1" becomes a\char95{}1. A UTF-8 character of two bytes gives two question marks.
      out += "\\char" + std::to_string(c >= 0x20 && c < 0x7F ? c : '?') + "{}";
    }
  }
  return out;
}

// One page of SVG or TikZ, built as the graphs come and written when the page is full.
class PageText {
 public:
  // The request and the geometry are kept by reference and must outlive this object; the file
  // names are its own.
  PageText(const GalleryRequest& request, const GalleryGeometry& geometry, std::vector<std::string> files)
      : request_(request), geometry_(geometry), files_(std::move(files)) {}

  // Appends graph i to its page, first writing the page before it if i begins another. Graphs must
  // come page by page: a page returned to would be begun afresh and written without its earlier
  // graphs. False means that writing failed, with the reason in error.
  bool Add(int64_t i, GalleryItem& item, std::string& error) {
    const int64_t page = geometry_.PageOf(i);
    if (page != page_ && !Flush(error)) return false;
    page_ = page;
    // Empty text means that no page is open. Begin reads page_, so page_ is set before this.
    if (text_.empty()) Begin();
    const GalleryGeometry::Box box = geometry_.Picture(i);
    const GalleryFit fit = FitIntoBox(item.surface.Width(), item.surface.Height(), box);
    const double labelTop = box.top + box.height + 2;
    const double centre = box.left + box.width / 2;
    if (request_.format == GalleryFormat::Svg) {
      text_ += "<g class=\"graph\" id=\"graph-" + std::to_string(item.position + 1) + "\">\n";
      if (item.drawn) {
        VectorCanvas canvas(RasterCanvas::MeasureText);
        item.Paint(canvas);
        std::ostringstream elements;
        WriteSvgElements(elements, canvas);
        text_ += "<g transform=\"translate(" + Number(fit.left) + " " + Number(fit.top) + ") scale(" +
                 Number(fit.scale) + ")\">\n" + elements.str() + "</g>\n";
      }
      // SVG places text by its baseline, hence the label's size added to its top; the TikZ node
      // below is anchored by its top edge and takes labelTop as it is.
      text_ += "<text x=\"" + Number(centre) + "\" y=\"" + Number(labelTop + geometry_.labelPoints) +
               "\" text-anchor=\"middle\" font-size=\"" + Number(geometry_.labelPoints) + "\">" +
               XmlEscaped(item.label) + "</text>\n</g>\n";
    } else {
      if (item.drawn) {
        // Points to centimetres, at 72 points to 2.54 cm: a surface 144 wide at scale 0.5 takes 72
        // points, so 2.54 cm. The lower bound of 1 keeps an empty surface from giving a zero
        // width.
        const double widthCm = fit.scale * std::max(item.surface.Width(), 1) * 2.54 / 72;
        std::ostringstream picture;
        WriteTikzPicture(picture, {PartOfDrawing(item.state)}, std::max(item.surface.Width(), 1),
                         std::max(item.surface.Height(), 1), widthCm);
        // The percent sign after the brace hides the line end from TeX, which would otherwise put
        // a space into the node.
        text_ += "\\node[anchor=north west, inner sep=0pt] at (" + Number(fit.left) + "," + Number(fit.top) +
                 ") {%\n" + picture.str() + "};\n";
      }
      text_ += "\\node[anchor=north, inner sep=0pt, font=\\ttfamily\\tiny] at (" + Number(centre) + "," +
               Number(labelTop) + ") {" + TexText(item.label) + "};\n";
    }
    return true;
  }

  // Closes the open page, writes it to its file and empties the text, also when writing fails.
  // With no page open it succeeds and writes nothing.
  bool Flush(std::string& error) {
    if (text_.empty()) return true;
    text_ += request_.format == GalleryFormat::Svg ? "</svg>\n" : "\\end{scope}\n\\end{tikzpicture}\n";
    const std::string& file = files_[static_cast<size_t>(page_)];
    const bool written = WriteReplacing(file, text_);
    text_.clear();
    if (!written) error = "cannot write " + file;
    return written;
  }

 private:
  void Begin() {
    const GalleryGeometry& g = geometry_;
    if (request_.format == GalleryFormat::Svg) {
      const QFont font = RasterCanvas::TextFont();
      text_ =
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
          Number(g.pageWidth) + "pt\" height=\"" + Number(g.pageHeight) + "pt\" viewBox=\"0 0 " +
          Number(g.pageWidth) + " " + Number(g.pageHeight) + "\" font-family=\"" +
          XmlEscaped(font.family().toStdString()) + "\" font-size=\"" + std::to_string(font.pixelSize()) +
          "px\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    } else {
      // The negative y unit makes coordinates grow downwards, as in the SVG. The bounding box
      // leaves out the margins, and the scope shifts everything back by one margin, so that a
      // picture at (margin, margin) lands on the box's corner.
      text_ = "% page " + std::to_string(page_ + 1) + " of " + std::to_string(g.pages) +
              " of a gallery drawn by quenlor; \\input it into a document that loads tikz\n"
              "\\begin{tikzpicture}[x=1pt, y=-1pt]\n"
              "\\useasboundingbox (0,0) rectangle (" +
              Number(g.pageWidth - 2 * g.margin) + "," + Number(g.pageHeight - 2 * g.margin) +
              ");\n\\begin{scope}[shift={(" + Number(-g.margin) + "," + Number(-g.margin) + ")}]\n";
    }
  }

  const GalleryRequest& request_;
  const GalleryGeometry& geometry_;
  std::vector<std::string> files_;
  // The zero-based page that text_ belongs to, also the index of its file in files_.
  int64_t page_ = 0;
  std::string text_;
};

}  // namespace

// Leaves format untouched when it returns false.
bool GalleryFormatOfPath(const std::string& path, GalleryFormat& format) {
  if (HasExtension(path, ".pdf")) {
    format = GalleryFormat::Pdf;
  } else if (HasExtension(path, ".svg")) {
    format = GalleryFormat::Svg;
  } else if (HasExtension(path, ".tex")) {
    format = GalleryFormat::Tikz;
  } else {
    return false;
  }
  return true;
}

// A PDF or a single page keeps the name as given. Otherwise each page gets a number padded to the
// width of the page count: "g.svg" with 12 pages gives "g-01.svg" to "g-12.svg".
std::vector<std::string> GalleryFiles(const std::string& out, GalleryFormat format, int64_t pages) {
  if (format == GalleryFormat::Pdf || pages <= 1) return {out};
  const size_t dot = out.find_last_of('.');
  const size_t slash = out.find_last_of('/');
  // A dot counts only after the last slash: "a.b/c" has no extension, and its first of three pages
  // is "a.b/c-1".
  const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = extension ? out.substr(0, dot) : out, tail = extension ? out.substr(dot) : "";
  const size_t width = std::to_string(pages).size();
  std::vector<std::string> files;
  for (int64_t p = 1; p <= pages; ++p) {
    std::string number = std::to_string(p);
    number.insert(0, width - number.size(), '0');
    files.push_back(stem + "-" + number + tail);
  }
  return files;
}

// Fills files before anything is written, so the names are there after a failure too. The error
// string should come in empty, since an empty one after a stopped walk is read as a cancellation.
bool WriteGallery(const GalleryRequest& request, std::vector<std::string>& files, std::string& error) {
  const GalleryGeometry geometry =
      GalleryPages(request.columns, static_cast<int64_t>(request.positions.size()));
  files = GalleryFiles(request.out, request.format, geometry.pages);
  // Relaxed order is enough, as the flag guards no other data; a request may also come without
  // one.
  const auto cancelled = [&] { return request.cancel && request.cancel->load(std::memory_order_relaxed); };
  if (request.format != GalleryFormat::Pdf) {
    PageText pages(request, geometry, files);
    const bool walked = WalkGallery(
        request.library, *request.entries, request.positions, request.label,
        [&](int64_t i, GalleryItem& item) {
          if (cancelled() || !pages.Add(i, item, error)) return false;
          if (request.done) request.done->fetch_add(1, std::memory_order_relaxed);
          return true;
        },
        error);
    if (!walked) {
      if (error.empty()) error = "cancelled";
      return false;
    }
    // No later graph follows to push out the last page, so it is written here.
    return pages.Flush(error);
  }

  // The PDF is written as it goes, page by page, into a file made as every result file is.
  const int fd = CreateReplacing(request.out);
  // Declared before the PDF writer and the painter, so that it is destroyed after both. Once
  // opened, it owns the descriptor and closes it.
  QFile file;
  if (fd < 0 || !file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
    error = "cannot write " + request.out;
    return false;
  }
  QPdfWriter pdf(&file);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  // Without margins the painter's origin is the corner of the sheet, and the geometry's own
  // margins alone place the pictures.
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  pdf.setResolution(72);  // a unit of the painter is a point
  pdf.setCreator("quenlor");
  pdf.setTitle(FromPath(request.library));
  QPainter painter;
  if (!painter.begin(&pdf)) {
    error = "cannot write " + request.out;
    return false;
  }
  QFont labelFont = RasterCanvas::TextFont();
  labelFont.setPointSizeF(geometry.labelPoints);
  const QFontMetricsF metrics(labelFont);
  // Beginning the painter has already opened page 0, so newPage is called only when the page
  // number changes.
  int64_t page = 0;
  const bool walked = WalkGallery(
      request.library, *request.entries, request.positions, request.label,
      [&](int64_t i, GalleryItem& item) {
        if (cancelled()) return false;
        if (geometry.PageOf(i) != page) {
          pdf.newPage();
          page = geometry.PageOf(i);
        }
        const GalleryGeometry::Box box = geometry.Picture(i);
        if (item.drawn) {
          const GalleryFit fit = FitIntoBox(item.surface.Width(), item.surface.Height(), box);
          VectorCanvas canvas(RasterCanvas::MeasureText,
                              PixelRect{0, 0, item.surface.Width(), item.surface.Height()});
          item.Paint(canvas);
          // Saved and restored around the picture, so that its shift and scale do not reach the
          // label, which is placed in page points.
          painter.save();
          painter.translate(fit.left, fit.top);
          painter.scale(fit.scale, fit.scale);
          PaintVectors(painter, canvas);
          painter.restore();
        }
        painter.setFont(labelFont);
        painter.setPen(Qt::black);
        const QRectF labelBox(box.left, box.top + box.height + 1, box.width, geometry.labelHeight);
        painter.drawText(labelBox, Qt::AlignHCenter | Qt::AlignTop,
                         metrics.elidedText(QString::fromLocal8Bit(item.label), Qt::ElideRight, box.width));
        if (request.done) request.done->fetch_add(1, std::memory_order_relaxed);
        return true;
      },
      error);
  // Ending the painter completes the PDF's output, so it must come before the flush and the check
  // for write errors.
  painter.end();
  const bool flushed = file.flush() && file.error() == QFileDevice::NoError;
  file.close();
  // A failed walk is reported ahead of a failed flush, which keeps its own reason in error.
  if (!walked) {
    if (error.empty()) error = "cancelled";
    return false;
  }
  if (!flushed) {
    error = "cannot write " + request.out;
    return false;
  }
  return true;
}
