#pragma once
// Writing the picture a drawing state holds to a PNG (the window's pixels) or an SVG (the same
// drawing as vectors, in the same font): one exporter for the library window and quenlor-cli.

#include <cstdint>
#include <string>

#include "draw/Render.h"

enum class PictureFormat : uint8_t { Png, Svg };

enum class ExportOutcome : uint8_t {
  Written,
  TooLarge,    // a PNG larger than one image file holds (FitsOneImage)
  NotWritten,  // a byte of the file could not be written, its closing included
};

// The format a file name asks for by its extension (".png", ".svg", any letter case); false
// for any other name.
bool PictureFormatOfPath(const std::string& path, PictureFormat& format);

// Paints the last picture drawn with state, width x height pixels, into the file at path.
// Needs a QGuiApplication (fonts).
ExportOutcome ExportPicture(DrawStateTag& state, int32_t width, int32_t height, PictureFormat format,
                            const std::string& path);
