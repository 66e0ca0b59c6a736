#include "PictureExport.h"

#include <QBuffer>
#include <cstdio>
#include <sstream>

#include "ImageSurface.h"
#include "RasterCanvas.h"
#include "draw/SvgCanvas.h"
#include "text/Text.h"

namespace {

// The whole picture into path; false when any byte of it cannot be written, the closing
// included (a full disk often shows only there).
bool WriteWholeFile(const std::string& path, const char* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

}  // namespace

bool PictureFormatOfPath(const std::string& path, PictureFormat& format) {
  const std::string extension = LowerExtension(path);
  if (extension != ".png" && extension != ".svg") return false;
  format = extension == ".png" ? PictureFormat::Png : PictureFormat::Svg;
  return true;
}

ExportOutcome ExportPicture(DrawStateTag& state, int32_t width, int32_t height, PictureFormat format,
                            const std::string& path) {
  if (format == PictureFormat::Png) {
    if (!FitsOneImage(width, height)) return ExportOutcome::TooLarge;
    RasterCanvas canvas({0, 0, width, height});
    PaintPicture(state, canvas);
    QByteArray png;
    QBuffer buffer(&png);
    const bool encoded = buffer.open(QIODevice::WriteOnly) && canvas.Image().save(&buffer, "PNG");
    return encoded && WriteWholeFile(path, png.constData(), static_cast<size_t>(png.size()))
               ? ExportOutcome::Written
               : ExportOutcome::NotWritten;
  }
  const QFont font = RasterCanvas::TextFont();
  SvgCanvas canvas(RasterCanvas::MeasureText, font.family().toStdString(), font.pixelSize());
  PaintPicture(state, canvas);
  std::ostringstream svg;
  canvas.Write(svg, width, height);
  const std::string text = svg.str();
  return WriteWholeFile(path, text.data(), text.size()) ? ExportOutcome::Written : ExportOutcome::NotWritten;
}
