// The whole road of a search and of a generator run with the shipped plug-ins, and the
// files a session may change.
#include "RoadTest.h"

#include <set>

#include "support/Named.h"
#include "windows/View.h"

namespace {

std::string ExpectedReport() {
  std::string report = "6\r\n";
  for (const std::string& line : kP3InS4) report += line + "\r\n";
  // The completion's line end makes an empty line after the plug-in's closed last line.
  return report + "\r\n[Data]\r\n" + kP3Text + kS4Text;
}

TEST_F(RoadTest, SearchThenGeneratorFromTheMenus) {
  StartMain();
  TfmLibrary* library = OpenLibrary("examples.drg");
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->State(), LibraryState::Drawn);

  Search("Embeddings", 0, 0, 1);
  ASSERT_NE(main->Run().processHandle(), nullptr);
  EXPECT_EQ(main->statusBar()->currentMessage(), "Embeddings");
  EXPECT_EQ(AwaitCompletion(), "1");
  EXPECT_EQ(main->statusBar()->currentMessage(), "Done!!!");
  EXPECT_TRUE(MenusEnabled());
  EXPECT_EQ(workspace.Bytes("~defrep.rep"), ExpectedReport());
  EXPECT_EQ(workspace.Bytes("~temp.drg"), std::string(kP3Text) + kS4Text);
  const std::vector<TfmReport*> reports = ReportWindows();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(Rows(reports[0]), kP3InS4);
  EXPECT_EQ(Named<StringGrid>(*reports[0], "sgSubsts")->Cell(1, 0), " 6 Substitutions:");

  Generate("Random trees", "new.drg", "10", "12");
  EXPECT_EQ(AwaitCompletion(), "2");
  EXPECT_EQ(ReportWindows().size(), 1u);  // a generator opens no report
  TfmLibrary* generated = OpenLibrary("new.drg");
  ASSERT_NE(generated, nullptr);
  ASSERT_EQ(generated->Index().count, 3);
  for (int row = 1; row <= 3; ++row) {
    generated->sgListSelectCell(0, row);
    EXPECT_EQ(generated->State(), LibraryState::Drawn);
    ASSERT_NE(generated->CurrentGraph(), nullptr);
    EXPECT_EQ(generated->CurrentGraph()->vertexCount, 9 + row);
    EXPECT_EQ(generated->CurrentGraph()->isTree, 1);
  }
  EXPECT_TRUE(messages.messages.empty());
}

// Nothing but "~temp.drg", the chosen report and the generator's library changes, however
// many libraries are opened, searched, drawn and viewed.
TEST_F(RoadTest, ASessionChangesOnlyTheInputTheReportAndTheNewLibrary) {
  workspace.Write("data/old.drg", "1\r\nOld\r\n1\r\n0\r\n");  // the generator will replace it
  workspace.Write("mine.rep", "");
  const auto before = workspace.Checksums();
  StartMain();
  OpenLibrary("examples.drg");
  OpenLibrary("trees.drg");
  OpenLibrary("non-trees.drg");
  for (TfmLibrary* library : main->LibraryWindows()) {
    for (int row = 1; row <= library->Index().count; ++row) library->sgListSelectCell(0, row);
  }
  Search("Embeddings", 1, 1, 3, "mine.rep");
  AwaitCompletion();
  Search("Tree facts", 2, 2, -1, "mine.rep");
  AwaitCompletion();
  main->OpenReportWindow(workspace.Path("mine.rep"));
  OnModal<TfmChoose>([](TfmChoose* d) {
    Choose(Named<QComboBox>(*d, "cbLib1"), 1);
    Choose(Named<QComboBox>(*d, "cbTree1"), 3);
    Named<QPushButton>(*d, "bOK")->click();
  });
  NamedAction(*main, "miDraw")->trigger();
  ASSERT_NE(dynamic_cast<TfmView*>(main->ChildWindows().back()), nullptr);
  QTest::qWait(200);  // the view animates on its own timer
  Generate("All trees", "old.drg", "10", "11");
  AwaitCompletion();
  main->OpenLibraryWindow(workspace.Path("data/old.drg"));
  main->miCascadeClick();
  main->miTileHClick();
  for (MdiChild* child : main->ChildWindows()) child->parentWidget()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  main.reset();

  const auto after = workspace.Checksums();
  std::set<std::string> changed;
  for (const auto& [file, sum] : after) {
    if (!before.count(file) || before.at(file) != sum) changed.insert(file);
  }
  for (const auto& [file, sum] : before) {
    if (!after.count(file)) changed.insert(file + " (deleted)");
  }
  EXPECT_EQ(changed, (std::set<std::string>{"~temp.drg", "mine.rep", "data/old.drg"}));
  EXPECT_NE(workspace.Bytes("mine.rep").find("[Data]"), std::string::npos);
  // The sample non-trees warn as they should, and the facts report is no substitution list;
  // every plug-in started.
  for (const Message& m : messages.messages) EXPECT_NE(m.caption, "Error") << m.text;
}

}  // namespace
