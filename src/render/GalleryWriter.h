#pragma once
// The gallery's files: a PDF of as many pages as needed (Qt's PDF writer), or one SVG or one
// TikZ file per page. Needs a QGuiApplication (fonts).

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/LibraryIndex.h"
#include "gallery/Gallery.h"
#include "graph/Graph.h"

enum class GalleryFormat : uint8_t { Pdf, Svg, Tikz };
// By the name's extension: .pdf, .svg or .tex, any letter case.
bool GalleryFormatOfPath(const std::string& path, GalleryFormat& format);

// The files of a gallery of pages pages written to out: out itself for one page (and always for a
// PDF), else out with -1, -2, ... before its extension, the numbers padded to one width.
std::vector<std::string> GalleryFiles(const std::string& out, GalleryFormat format, int64_t pages);

struct GalleryRequest {
  std::string library;  // its path
  const LibraryEntries* entries = nullptr;
  std::span<const int32_t> positions;  // 0-based, in the order drawn
  GalleryLabel label;
  int32_t columns = 5;
  GalleryFormat format = GalleryFormat::Pdf;
  std::string out;
  const std::atomic<bool>* cancel = nullptr;  // checked before each graph
  std::atomic<int64_t>* done = nullptr;       // graphs drawn so far
};

// Writes the gallery; each file replaces what stands at its name (a link is not followed).
// False with a message when the library cannot be read, a file cannot be written, or the run
// was cancelled. files gets the names written.
bool WriteGallery(const GalleryRequest& request, std::vector<std::string>& files, std::string& error);
