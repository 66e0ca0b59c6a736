// render LIB K OUT.png|OUT.svg
// Draws graph K of LIB as the library window draws it and writes the picture:
// a PNG with the window's pixels, or an SVG with the same drawing as vectors.
#include "Commands.h"
#include "GraphArgument.h"

#ifdef QUENLOR_CANVAS

#include <QBuffer>
#include <QGuiApplication>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "ImageSurface.h"
#include "LibraryWindowSteps.h"
#include "draw/NullCanvas.h"
#include "draw/SvgCanvas.h"
#include "formats/LibraryFile.h"

namespace {

// Records the drawing as vectors while the picture fits one file.
class SvgSurface : public SizedSurface {
 public:
  SvgSurface() : SizedSurface(2500, 2500), svg_(RasterCanvas::MeasureText, "DejaVu Sans", 11) {}
  Canvas& CanvasForDrawing() override {
    tooLarge_ = !FitsOneImage(Width(), Height());
    if (tooLarge_) return nothing_;
    return svg_;
  }
  bool TooLarge() const { return tooLarge_; }
  const SvgCanvas& Svg() const { return svg_; }

 private:
  SvgCanvas svg_;
  NullCanvas nothing_;
  bool tooLarge_ = false;
};

std::string LowerExtension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  std::string extension = dot == std::string::npos ? "" : path.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// The whole picture into path; false when any byte of it cannot be written, the closing
// included (a full disk often shows only there).
bool WriteWholeFile(const std::string& path, const char* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

int TooLarge(const SizedSurface& surface) {
  return Fail("the picture is " + std::to_string(surface.Width()) + " x " + std::to_string(surface.Height()) +
              " pixels, too large for one file (at most " + std::to_string(ImageSurface::kMaxSide) +
              " pixels a side and " + std::to_string(ImageSurface::kMaxPixels) + " pixels)");
}

}  // namespace

int RunRender(const Args& args) {
  if (args.size() != 3) return Fail("usage: render LIB K OUT.png|OUT.svg");
  const std::string& out = args[2];
  const std::string format = LowerExtension(out);
  if (format != ".png" && format != ".svg") return Fail("the output must end in .png or .svg: " + out);
  LibraryIndex index;
  int k = 0;
  if (!ReadGraphArgument(args[0], args[1], index, k)) return 1;
  TreeTag g;
  LoadGraph(g, index.entries, index.count, k, index.fileName);
  const Steps steps = RunLibraryWindowSteps(g);
  if (!steps.symmetric) return 1;

  // Fonts need an application; no display is needed, and Qt's notes about
  // its environment are not the command's output.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
  });
  int argc = 1;
  char name[] = "quenlor-cli";
  char* argv[] = {name, nullptr};
  QGuiApplication application(argc, argv);

  DrawStateTag state;
  int32_t width = 0, height = 0;
  if (format == ".png") {
    ImageSurface surface(2500, 2500);
    DrawAsLibraryWindow(g, steps, surface, state);
    if (surface.TooLarge()) return TooLarge(surface);
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !surface.Picture().Image().save(&buffer, "PNG") ||
        !WriteWholeFile(out, png.constData(), static_cast<size_t>(png.size())))
      return Fail("cannot write " + out);
    width = surface.Width();
    height = surface.Height();
  } else {
    SvgSurface surface;
    DrawAsLibraryWindow(g, steps, surface, state);
    if (surface.TooLarge()) return TooLarge(surface);
    std::ostringstream svg;
    surface.Svg().Write(svg, surface.Width(), surface.Height());
    const std::string text = svg.str();
    if (!WriteWholeFile(out, text.data(), text.size())) return Fail("cannot write " + out);
    width = surface.Width();
    height = surface.Height();
  }
  PrintJson({{"file", out}, {"format", format.substr(1)}, {"width", width}, {"height", height}});
  return std::cout.flush() ? 0 : Fail("cannot write to standard output");
}

#else

int RunRender(const Args&) { return Fail("this build draws no pictures (configured without QUENLOR_GUI)"); }

#endif
