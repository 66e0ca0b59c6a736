// gallery LIB OUT.pdf|OUT.svg|OUT.tex [--where EXPR] [--columns-per-row N] [--label number,name,COLUMN...]
// Every graph of LIB, or those the condition keeps, in a paged grid of equal cells, each drawn
// as the library window draws it and labelled below: one PDF, or one SVG or TikZ file a page.
#include "Commands.h"
#include "GraphArgument.h"

#ifdef QUENLOR_CANVAS

#include <QGuiApplication>
#include <cstdio>
#include <iostream>

#include "GalleryWriter.h"
#include "invariants/Filter.h"
#include "invariants/LibraryBatch.h"
#include "text/Text.h"

namespace {

constexpr const char* kUsage =
    "usage: gallery LIB OUT.pdf|OUT.svg|OUT.tex [--where EXPR] [--columns-per-row N] "
    "[--label number,name,COLUMN...]";

}  // namespace

int RunGallery(const Args& all) {
  Args args;
  Filter filter;
  bool filtered = false;
  int32_t columns = 5;
  GalleryLabel label;
  std::string error;
  ParseGalleryLabel("number,name", label, error);
  for (size_t i = 0; i < all.size(); ++i) {
    const bool hasValue = i + 1 < all.size();
    if (all[i] == "--where" && hasValue) {
      if (!CompileFilter(all[++i], filter, error)) return Fail("--where: " + error);
      filtered = true;
    } else if (all[i] == "--columns-per-row" && hasValue) {
      const std::optional<int32_t> n = ParseInteger<int32_t>(all[++i]);
      if (!n || *n < 1 || *n > 50) return Fail("--columns-per-row takes a whole number from 1 to 50");
      columns = *n;
    } else if (all[i] == "--label" && hasValue) {
      if (!ParseGalleryLabel(all[++i], label, error)) return Fail(error);
    } else if (all[i].starts_with("--")) {
      return Fail(kUsage);
    } else {
      args.push_back(all[i]);
    }
  }
  if (args.size() != 2) return Fail(kUsage);
  GalleryRequest request;
  request.library = args[0];
  request.out = args[1];
  request.columns = columns;
  request.label = label;
  if (!GalleryFormatOfPath(request.out, request.format))
    return Fail("the output must end in .pdf, .svg or .tex: " + request.out);

  LibraryIndex index;
  LibraryNotes notes;
  if (!ReadLibraryIndex(request.library, index, &notes))
    return Fail("cannot open the library " + request.library);
  PrintNotes(request.library, notes);
  const int64_t count = static_cast<int64_t>(index.entries.size());
  std::vector<int32_t> positions;
  if (!filtered) {
    positions.resize(static_cast<size_t>(count));
    for (int64_t k = 0; k < count; ++k) positions[static_cast<size_t>(k)] = static_cast<int32_t>(k);
  } else {
    // The condition on every core first; the pictures then follow in library order.
    std::vector<uint8_t> kept(static_cast<size_t>(count), 0);
    const auto sink = [&](int64_t k, const TreeTag&, std::vector<Value>& row) {
      kept[static_cast<size_t>(k)] = filter.Matches(row) ? 1 : 0;
    };
    if (!ForEachGraph(request.library, index.entries, 0, count, filter.Columns(), sink))
      return Fail("cannot read the library " + request.library);
    for (int64_t k = 0; k < count; ++k)
      if (kept[static_cast<size_t>(k)]) positions.push_back(static_cast<int32_t>(k));
  }
  if (positions.empty())
    return Fail("no graph to draw: " +
                std::string(filtered ? "the condition keeps none" : "the library holds none"));
  request.entries = &index.entries;
  request.positions = positions;

  // Fonts need an application; no display is needed, and Qt's notes about its environment
  // are not the command's output.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
  });
  int argc = 1;
  char name[] = "quenlor-cli";
  char* argv[] = {name, nullptr};
  QGuiApplication application(argc, argv);

  std::vector<std::string> files;
  if (!WriteGallery(request, files, error)) return Fail(error);
  const GalleryGeometry geometry = GalleryPages(columns, static_cast<int64_t>(positions.size()));
  PrintJson({{"graphs", positions.size()},
             {"pages", geometry.pages},
             {"columns", geometry.columns},
             {"rows", geometry.rows},
             {"files", files}});
  return std::cout.flush() ? 0 : Fail("cannot write to standard output");
}

#else

int RunGallery(const Args&) { return Fail("this build draws no pictures (configured without QUENLOR_GUI)"); }

#endif
