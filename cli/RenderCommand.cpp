// render LIB K OUT.png|OUT.svg|OUT.tex|OUT.graphml|OUT.dot [--width CM] [--large]
// Draws graph K of LIB as the library window draws it and writes the picture:
// a PNG with the window's pixels, an SVG with the same drawing as vectors, or the
// graph at the drawing's places as TikZ (CM wide, 12 by default), GraphML or DOT.
#include "Commands.h"
#include "GraphArgument.h"
#include "Options.h"

#ifdef QUENLOR_CANVAS

#include <QGuiApplication>
#include <cstdlib>
#include <iostream>

#include "ImageSurface.h"
#include "PictureExport.h"
#include "draw/SelectedGraph.h"
#include "draw/SizedSurface.h"
#include "formats/LibraryFile.h"

namespace {

const char* FormatName(PictureFormat format) {
  switch (format) {
    case PictureFormat::Png:
      return "png";
    case PictureFormat::Svg:
      return "svg";
    case PictureFormat::Tikz:
      return "tikz";
    case PictureFormat::Graphml:
      return "graphml";
    case PictureFormat::Dot:
      return "dot";
  }
  return "";
}

constexpr const char* kUsage =
    "usage: render LIB K OUT.png|OUT.svg|OUT.tex|OUT.graphml|OUT.dot [--width CM] [--large]";

}  // namespace

int RunRender(const Args& all) {
  Args args;
  double widthCm = kDefaultTikzWidthCm;
  bool large = false;
  const Fault badWidth = "--width takes a width in cm, above 0 and at most 1000";
  const std::vector<CliOption> options = {
      {"--large", false,
       [&](const std::string&) {
         large = true;
         return Fault();
       }},
      {"--width", true,
       [&](const std::string& text) {
         char* end = nullptr;
         const double width = std::strtod(text.c_str(), &end);
         if (text.empty() || *end != 0 || !(width > 0 && width <= 1000)) return badWidth;
         widthCm = width;
         return Fault();
       }},
  };
  const CliSyntax syntax{OptionWords::Dashed, UnknownOption::IsAWord,
                         [&](const std::string&) { return badWidth; }, nullptr};
  const Fault fault = ReadOptions(all, options, syntax, [&](const std::string& word) {
    args.push_back(word);
    return Fault();
  });
  if (!fault.empty()) return Fail(fault);
  if (args.size() != 3) return Fail(kUsage);
  const std::string& out = args[2];
  PictureFormat format = PictureFormat::Png;
  if (!PictureFormatOfPath(out, format)) {
    return Fail("the output must end in .png, .svg, .tex, .graphml or .dot: " + out);
  }
  const bool pixels = format == PictureFormat::Png || format == PictureFormat::Svg;
  RunningProcDataTag graph;
  if (!ReadGraphArgument(args[0], args[1], graph)) return 1;
  TreeTag g;
  LoadGraphAt(graph, g);
  MeasuringSurface surface;
  DrawStateTag state;
  if (CheckAndDrawGraphFirst(state, g, surface) == GraphKind::Asymmetric) return 1;
  if (format == PictureFormat::Tikz && g.vertexCount > kTikzVertexLimit && !large) {
    return Fail("the graph has " + std::to_string(g.vertexCount) + " vertices, more than " +
                std::to_string(kTikzVertexLimit) +
                " make a TikZ picture that compiles slowly if at all; give --large to write it");
  }
  // One file holds the picture whichever its format, so that the command's outputs agree.
  if (pixels && !FitsOneImage(surface.Width(), surface.Height())) {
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

  if (ExportPicture(SourceOfDrawing(state, surface.Width(), surface.Height()), format, out, widthCm) !=
      ExportOutcome::Written) {
    return Fail("cannot write " + out);
  }
  PrintJson({{"file", out},
             {"format", FormatName(format)},
             {"width", surface.Width()},
             {"height", surface.Height()}});
  return std::cout.flush() ? 0 : Fail("cannot write to standard output");
}

#else

int RunRender(const Args&) { return Fail("this build draws no pictures (configured without QUENLOR_GUI)"); }

#endif
