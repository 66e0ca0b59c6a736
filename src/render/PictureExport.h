#pragma once
// Writing a picture to a PNG (the window's pixels) or an SVG (the same drawing as vectors, in
// the same font), or its graphs as TikZ, GraphML or DOT (GraphExport.h): one exporter for the
// library window, the report window and quenlor-cli.

#include <QImage>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GraphExport.h"
#include "draw/Render.h"

enum class PictureFormat : uint8_t { Png, Svg, Tikz, Graphml, Dot };

// A picture as the exporter takes it: how to paint it whole on any canvas, its size, and the
// graphs drawn in it.
struct PictureSource {
  std::function<void(Canvas&)> paint;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<ExportPart> parts;
};
// The picture a drawing state drew last, width x height pixels.
PictureSource SourceOfDrawing(DrawStateTag& state, int32_t width, int32_t height);

enum class ExportOutcome : uint8_t {
  Written,
  TooLarge,    // a PNG larger than one image file holds (FitsOneImage)
  NotWritten,  // a byte of the file could not be written, its closing included
};

// The format a file name asks for by its extension (".png", ".svg", ".tex", ".graphml", ".dot"
// or ".gv", any letter case); false for any other name.
bool PictureFormatOfPath(const std::string& path, PictureFormat& format);

// Paints the last picture drawn with state, width x height pixels, into the file at path.
// Needs a QGuiApplication (fonts).
ExportOutcome ExportPicture(DrawStateTag& state, int32_t width, int32_t height, PictureFormat format,
                            const std::string& path);
// The same for any picture; a TikZ picture is widthCm wide.
ExportOutcome ExportPicture(const PictureSource& source, PictureFormat format, const std::string& path,
                            double widthCm = kDefaultTikzWidthCm);
// The picture's pixels, as a PNG holds them; a null image when it is larger than one image holds.
QImage PictureImage(const PictureSource& source);
