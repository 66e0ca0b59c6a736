/*
 * Lays out and fills a gallery of library graphs: a label text becomes a list of parts, a column
 * count becomes a page grid, and the walk loads, labels and draws the chosen graphs one by one for
 * a callback. The grid is worked out without the library. The walk knows nothing of pages: it
 * passes each graph's place in the gallery, which Picture turns into a box and FitIntoBox into a
 * scale and corner.
 */
#include "gallery/Gallery.h"

#include <algorithm>
#include <cmath>

#include "draw/SelectedGraph.h"
#include "formats/LibraryFile.h"
#include "formats/LibraryReader.h"
#include "formats/NautyLibrary.h"
#include "graph/TreeChecks.h"

// Builds the result in a local, so label keeps its old value when a part is refused. An empty text
// or a trailing comma yields an empty part, which is an error.
bool ParseGalleryLabel(std::string_view text, GalleryLabel& label, std::string& error) {
  GalleryLabel parsed;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string_view part =
        text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
    if (part == "number") {
      parsed.parts.push_back(GalleryLabel::Part::Number);
    } else if (part == "name") {
      parsed.parts.push_back(GalleryLabel::Part::Name);
    } else if (const std::optional<Column> column = FindColumn(part)) {
      parsed.parts.push_back(GalleryLabel::Part::Column);
      parsed.columns.push_back(*column);
    } else {
      error = part.empty() ? "--label: an empty part" : "--label: unknown part '" + std::string(part) + "'";
      return false;
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  label = std::move(parsed);
  return true;
}

// Four columns give cells 130.75 wide and 142.75 high, so 5 rows fit the 770 points between the
// margins, and 41 graphs take (41 + 19) / 20 = 3 pages.
GalleryGeometry GalleryPages(int32_t columns, int64_t graphs) {
  GalleryGeometry g;
  g.columns = std::clamp(columns, 1, 50);
  g.cellWidth = (g.pageWidth - 2 * g.margin) / g.columns;
  g.cellHeight = g.cellWidth + g.labelHeight;
  g.rows = std::max(1, static_cast<int32_t>((g.pageHeight - 2 * g.margin) / g.cellHeight));
  // Needs columns and rows set first, both at least 1, since PerPage is the divisor.
  g.pages = (graphs + g.PerPage() - 1) / g.PerPage();
  return g;
}

// With 4 columns and 5 rows, i = 27 is cell 7 of its page: column 3, row 1, both from 0.
GalleryGeometry::Box GalleryGeometry::Picture(int64_t i) const {
  const int64_t onPage = i % PerPage();
  const double left = margin + static_cast<double>(onPage % columns) * cellWidth;
  const double top = margin + static_cast<double>(onPage / columns) * cellHeight;
  // A little air between neighbouring pictures.
  const double pad = std::min(4.0, cellWidth / 20);
  return {left + pad, top + pad, cellWidth - 2 * pad, cellHeight - labelHeight - 2 * pad};
}

GalleryFit FitIntoBox(int32_t width, int32_t height, const GalleryGeometry::Box& box) {
  GalleryFit fit;
  // A side of 0 counts as 1 pixel, which keeps the divisions below defined.
  const double w = std::max(width, 1), h = std::max(height, 1);
  fit.scale = std::min({1.0, box.width / w, box.height / h});
  fit.left = box.left + (box.width - w * fit.scale) / 2;
  fit.top = box.top + (box.height - h * fit.scale) / 2;
  return fit;
}

bool WalkGallery(const std::string& path, const LibraryEntries& entries, std::span<const int32_t> positions,
                 const GalleryLabel& label, const std::function<bool(int64_t i, GalleryItem& item)>& visit,
                 std::string& error) {
  LibraryReader reader;
  if (!reader.Open(path)) {
    error = "cannot read " + path;
    return false;
  }
  const bool nauty = IsNautyLibrary(path);
  InvariantScratch scratch;
  std::vector<Value> row;
  GalleryItem item;
  for (size_t i = 0; i < positions.size(); ++i) {
    const size_t k = static_cast<size_t>(positions[i]);
    // A negative position wraps to a huge k and is skipped here too; i still advances, so its
    // place in the gallery stays empty.
    if (k >= entries.size()) continue;
    item.graph = TreeTag{};
    item.state = DrawStateTag{};
    item.surface = MeasuringSurface{};
    if (nauty) {
      LoadNautyGraph(reader, path, entries.Offset(k), std::string(entries.Name(k)), item.graph);
    } else {
      LoadGraph(reader, entries.Offset(k), item.graph);
    }
    item.position = static_cast<int64_t>(k);
    item.label.clear();
    if (!label.columns.empty()) ComputeInvariants(ViewOf(item.graph), label.columns, row, scratch);
    // row follows the order of label.columns, so this index moves on only at a Column part.
    size_t column = 0;
    for (GalleryLabel::Part part : label.parts) {
      if (!item.label.empty()) item.label += "  ";
      switch (part) {
        case GalleryLabel::Part::Number:
          item.label += std::to_string(k + 1);
          break;
        case GalleryLabel::Part::Name:
          item.label += entries.Name(k);
          break;
        case GalleryLabel::Part::Column:
          item.label += std::string(InfoOf(label.columns[column]).name) + "=" + row[column].Text();
          ++column;
          break;
      }
    }
    // Lists that are not symmetric are not drawn, as in the library window, but without its box.
    item.drawn = IsSymmetric(item.graph) == 1;
    if (item.drawn) DrawCheckedGraphFirst(item.state, item.graph, item.surface);
    if (!visit(static_cast<int64_t>(i), item)) return false;
  }
  return true;
}
