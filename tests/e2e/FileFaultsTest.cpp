// Files that change under an open window, and reports and INI files with odd bytes:
// the windows must neither crash nor read beyond the data, and stay usable.
#include <gtest/gtest.h>

#include <QMenu>

#include "Workspace.h"
#include "plugins/PluginRegistry.h"
#include "support/MessageRecorder.h"
#include "support/Named.h"
#include "widgets/Grid.h"
#include "windows/Library.h"
#include "windows/Main.h"
#include "windows/Report.h"

namespace {

class FileFaultsTest : public testing::Test {
 protected:
  std::unique_ptr<TfmMain> StartMain() {
    auto main = std::make_unique<TfmMain>();
    main->resize(900, 700);
    main->show();
    return main;
  }

  // Selects every row of the window, in both directions.
  static void SelectAll(TfmLibrary* library, int rows) {
    for (int row = 1; row <= rows; ++row) library->sgListSelectCell(0, row);
    for (int row = rows; row >= 1; --row) library->sgListSelectCell(0, row);
  }

  MessageRecorder messages;
  Workspace workspace;
};

TEST_F(FileFaultsTest, LibraryTruncatedChangedOrDeletedWhileItsWindowIsOpen) {
  auto main = StartMain();
  const std::string path = workspace.Path("data/trees.drg");
  const std::string original = workspace.Bytes("data/trees.drg");
  TfmLibrary* library = main->OpenLibraryWindow(path);
  ASSERT_NE(library, nullptr);
  const int rows = library->Index().count;
  ASSERT_GE(rows, 5);

  const std::string replacements[] = {
      original.substr(0, original.size() / 2),  // cut in the middle of a graph
      original.substr(0, 3),                    // only the count is left
      "",                                       // emptied
      std::string(original.size(), '*'),        // overwritten with separators
      std::string(original.size(), '\0'),       // overwritten with NUL bytes
      // The same positions now announce huge and negative graphs.
      std::string(original.size() / 4, ' ') + "X\r\n2000000000\r\n1 0\r\n" + "Y\r\n-5\r\n",
      // A graph whose lists name vertices far out of range.
      "1\r\nZ\r\n3\r\n" + std::string(original.size(), '9') + " 0\r\n",
  };
  for (const std::string& bytes : replacements) {
    workspace.Write("data/trees.drg", bytes);
    SelectAll(library, rows);
    const TreeTag* graph = library->CurrentGraph();
    ASSERT_NE(graph, nullptr);
    EXPECT_LE(graph->vertexCount, 3);  // nothing beyond what the bytes hold
  }
  std::filesystem::remove(path);
  SelectAll(library, rows);

  // Restored, the window shows its graphs again, and new windows open as before.
  workspace.Write("data/trees.drg", original);
  library->sgListSelectCell(0, 2);
  EXPECT_EQ(library->CurrentGraph()->vertexCount, library->Index().entries[1].size);
  EXPECT_EQ(library->State(), LibraryState::Drawn);
  EXPECT_NE(main->OpenLibraryWindow(workspace.Path("data/examples.drg")), nullptr);
}

struct ReportCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> rows;  // the substitution cells the window shows
};

TEST_F(FileFaultsTest, ReportsWithBareCarriageReturnsNulBytesAndHugeLines) {
  const std::string tenMegabytes(10 << 20, 'x');
  const ReportCase cases[] = {
      {"bare CR", "2\rfirst\rsecond\r[Data]\r", {"first", "second"}},
      {"no final line end", "2\r\nfirst\r\nsecond", {"first", "second"}},
      {"NUL bytes",
       std::string("2\r\nfi\0rst\r\n\0\r\n", 14),
       {std::string("fi\0rst", 6), std::string(1, '\0')}},
      {"10 MB lines", "2\r\n" + tenMegabytes + "\r\n" + tenMegabytes, {}},
      {"10 MB first line", "1" + tenMegabytes + "\r\nonly\r\n", {"only"}},
      {"nothing but NUL", std::string(1000, '\0'), {}},
  };
  auto main = StartMain();
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.name);
    TfmReport* report = main->OpenReportWindow(workspace.Write("odd.rep", c.bytes));
    if (report == nullptr) continue;  // a report without a count opens no window
    StringGrid* grid = Named<StringGrid>(*report, "sgSubsts");
    for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(grid->Cell(1, int(i) + 1).toStdString(), c.rows[i]);
    for (int row = 1; row < grid->RowCount(); ++row) EXPECT_LE(grid->Cell(1, row).size(), 65536);
    report->parentWidget()->close();
  }
  // The window of a sane report after all of them.
  TfmReport* report = main->OpenReportWindow(workspace.Write("sane.rep", "1\r\nfine\r\n"));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(Named<StringGrid>(*report, "sgSubsts")->Cell(1, 1), "fine");
}

TEST_F(FileFaultsTest, IniFilesWithBareCarriageReturnsNulBytesAndHugeLines) {
  const std::string huge(10 << 20, 'k');
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> entries;
  } cases[] = {
      {"bare CR", "[One]\rPath=tree-embed\r[Two]\rPath=tree-facts\r", {"One", "Two"}},
      {"no final line end", "[One]\r\nPath=tree-embed\r\n[Two]\r\nPath=tree-facts", {"One", "Two"}},
      {"NUL bytes", std::string("[One]\0Path=tree-embed\0[T\0wo]\r\n[Three]", 37), {"One", "Three"}},
      {"10 MB line", "[One]\r\nPath=tree-embed\r\n" + huge + "\r\n[Two]\r\n", {"One"}},
      {"10 MB section name", "[" + huge + "]\r\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    workspace.Write(kSearchIni, c.bytes);
    auto main = StartMain();
    std::vector<std::string> entries;
    for (QAction* entry : NamedMenu(*main, "miRunSearch")->actions())
      entries.push_back(entry->text().remove('&').toStdString());
    EXPECT_EQ(entries, c.entries);
    EXPECT_EQ(NamedMenu(*main, "miRunSearch")->menuAction()->isEnabled(), !c.entries.empty());
  }
}

}  // namespace
