// render LIB K OUT.png|OUT.svg
// Draws graph K of LIB as the library window draws it and writes the picture:
// a PNG with the window's pixels, or an SVG with the same drawing as vectors.
#include "Commands.h"
#include "GraphArgument.h"

#ifdef QUENLOR_CANVAS

#include <QGuiApplication>
#include <iostream>

#include "ImageSurface.h"
#include "PictureExport.h"
#include "draw/SelectedGraph.h"
#include "draw/SizedSurface.h"
#include "formats/LibraryFile.h"

int RunRender(const Args& args) {
  if (args.size() != 3) return Fail("usage: render LIB K OUT.png|OUT.svg");
  const std::string& out = args[2];
  PictureFormat format = PictureFormat::Png;
  if (!PictureFormatOfPath(out, format)) return Fail("the output must end in .png or .svg: " + out);
  RunningProcDataTag graph;
  if (!ReadGraphArgument(args[0], args[1], graph)) return 1;
  TreeTag g;
  LoadGraphAt(graph, g);
  MeasuringSurface surface;
  DrawStateTag state;
  if (AnalyseAndDrawSelectedGraph(state, g, surface) == GraphKind::Asymmetric) return 1;
  // One file holds the picture whichever its format, so that the command's outputs agree.
  if (!FitsOneImage(surface.Width(), surface.Height())) {
    return Fail("the picture is " + std::to_string(surface.Width()) + " x " +
                std::to_string(surface.Height()) + " pixels, too large for one file (at most " +
                std::to_string(ImageSurface::kMaxSide) + " pixels a side and " +
                std::to_string(ImageSurface::kMaxPixels) + " pixels)");
  }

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

  if (ExportPicture(state, surface.Width(), surface.Height(), format, out) != ExportOutcome::Written) {
    return Fail("cannot write " + out);
  }
  PrintJson({{"file", out},
             {"format", format == PictureFormat::Png ? "png" : "svg"},
             {"width", surface.Width()},
             {"height", surface.Height()}});
  return std::cout.flush() ? 0 : Fail("cannot write to standard output");
}

#else

int RunRender(const Args&) { return Fail("this build draws no pictures (configured without QUENLOR_GUI)"); }

#endif
