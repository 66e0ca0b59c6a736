/*
 * Exports a picture by one of two routes. PNG and SVG run the source's paint function on a canvas,
 * while TikZ, GraphML and DOT ignore it and write the source's parts. A PNG is encoded in memory
 * and then written in one go; the other formats stream into a ResultFile, which must be opened
 * first and finished last.
 */
#include "PictureExport.h"

#include <QBuffer>

#include "ImageSurface.h"
#include "RasterCanvas.h"
#include "draw/VectorCanvas.h"
#include "formats/FileWriting.h"
#include "text/Text.h"

namespace {

// The whole picture into path, written as every result is; false when any byte of it cannot be
// written, the closing included (a full disk often shows only there).
bool WriteWholeFile(const std::string& path, const char* data, size_t size) {
  // The message is dropped, since callers learn only whether the file was written.
  std::string error;
  return WriteResultFile(path, {data, size}, error);
}

}  // namespace

bool PictureFormatOfPath(const std::string& path, PictureFormat& format) {
  const std::string extension = LowerExtension(path);
  const std::pair<const char*, PictureFormat> known[] = {
      {".png", PictureFormat::Png},         {".svg", PictureFormat::Svg}, {".tex", PictureFormat::Tikz},
      {".graphml", PictureFormat::Graphml}, {".dot", PictureFormat::Dot}, {".gv", PictureFormat::Dot}};
  for (const auto& [name, kind] : known) {
    if (extension == name) {
      format = kind;
      return true;
    }
  }
  // format is set only on a match, so the caller's value is untouched here.
  return false;
}

PictureSource SourceOfDrawing(DrawStateTag& state, int32_t width, int32_t height) {
  // The state is captured by reference and painted only when paint is called, whereas the parts
  // are taken now. The state must therefore outlive the source and still hold the same picture at
  // that time, or pixels and graphs would disagree.
  PictureSource source{[&state](Canvas& canvas) { PaintPicture(state, canvas); }, width, height, {}};
  if (state.tree) source.parts.push_back(PartOfDrawing(state));
  return source;
}

QImage PictureImage(const PictureSource& source) {
  // Tested before the canvas is made, because its constructor allocates every pixel.
  if (!FitsOneImage(source.width, source.height)) return {};
  RasterCanvas canvas({0, 0, source.width, source.height});
  source.paint(canvas);
  return canvas.Image();
}

ExportOutcome ExportPicture(DrawStateTag& state, int32_t width, int32_t height, PictureFormat format,
                            const std::string& path) {
  // No width is passed, so a TikZ picture gets the default width.
  return ExportPicture(SourceOfDrawing(state, width, height), format, path);
}

ExportOutcome ExportPicture(const PictureSource& source, PictureFormat format, const std::string& path,
                            double widthCm) {
  switch (format) {
    case PictureFormat::Png: {
      const QImage image = PictureImage(source);
      if (image.isNull()) return ExportOutcome::TooLarge;
      QByteArray png;
      QBuffer buffer(&png);
      const bool encoded = buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG");
      // WriteWholeFile runs only after the encoding succeeded, so a failed encoding leaves the
      // path untouched.
      return encoded && WriteWholeFile(path, png.constData(), static_cast<size_t>(png.size()))
                 ? ExportOutcome::Written
                 : ExportOutcome::NotWritten;
    }
    case PictureFormat::Svg:
    case PictureFormat::Tikz:
    case PictureFormat::Graphml:
    case PictureFormat::Dot:
      break;
  }
  // The text formats are written as they go: a document of ten million vertices is never held
  // whole.
  ResultFile file;
  std::string error;
  if (!file.Open(path, error)) return ExportOutcome::NotWritten;
  if (format == PictureFormat::Svg) {
    const QFont font = RasterCanvas::TextFont();
    // Text is measured with the same font whose family and pixel size go into the SVG. Paint has
    // to fill the canvas before WriteSvg reads it.
    VectorCanvas canvas(RasterCanvas::MeasureText);
    source.paint(canvas);
    WriteSvg(file.Stream(), canvas, source.width, source.height, font.family().toStdString(),
             font.pixelSize());
  } else if (format == PictureFormat::Tikz) {
    WriteTikzPicture(file.Stream(), source.parts, source.width, source.height, widthCm);
  } else if (format == PictureFormat::Graphml) {
    WriteGraphml(file.Stream(), source.parts);
  } else {
    WriteDot(file.Stream(), source.parts);
  }
  // No writer's result is looked at above, so Finish alone decides the outcome.
  return file.Finish(error) ? ExportOutcome::Written : ExportOutcome::NotWritten;
}
