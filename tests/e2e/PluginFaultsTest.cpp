// Plug-ins that misbehave: each run completes (or fails to start) cleanly, nothing is
// lost, and the next real search still works.
#include <sys/stat.h>

#include "RoadTest.h"
#include "support/Named.h"
#include "support/RunStaging.h"

namespace {

const char* const kFaultSections =
    "[Crash]\r\nPath=crash.sh\r\n"
    "[Sleeper]\r\nPath=sleeper.sh\r\n"
    "[Missing]\r\nPath=missing-program\r\n"
    "[Not executable]\r\nPath=plain.sh\r\n"
    "[Garbage]\r\nPath=garbage.sh\r\n"
    "[Ten million]\r\nPath=ten-million.sh\r\n"
    "[Eats input]\r\nPath=eats-input.sh\r\n"
    "[Drops report]\r\nPath=drops-report.sh\r\n"
    "[Deletes library]\r\nPath=deletes-library.sh\r\n"
    "[Plants pipes]\r\nPath=plants-pipes.sh\r\n";

class PluginFaultsTest : public RoadTest {
 protected:
  void SetUp() override {
    const std::string search = "Plugins/Search/";
    workspace.WriteScript(search + "crash.sh", "printf '1\\r\\nhalf' > \"$2\"\nkill -SEGV $$");
    workspace.WriteScript(search + "sleeper.sh", "printf '1\\r\\nslept\\r\\n' > \"$2\"\nexec sleep 600");
    workspace.Write(search + "plain.sh", "#!/bin/sh\necho 0 > \"$2\"\n");
    workspace.WriteScript(search + "garbage.sh", "printf 'garbage\\r\\n1->1\\r\\n' > \"$2\"");
    workspace.WriteScript(search + "ten-million.sh", "{ echo 10000000; yes x | head -n 10000000; } > \"$2\"");
    workspace.WriteScript(search + "eats-input.sh", "rm -f \"$1\"\nprintf '0\\r\\n' > \"$2\"");
    workspace.WriteScript(search + "drops-report.sh", "rm -f \"$2\"");
    workspace.WriteScript(search + "plants-pipes.sh", "rm -f \"$1\" \"$2\"\nmkfifo \"$1\" \"$2\"");
    workspace.Write("data/doomed.drg", workspace.Bytes("data/examples.drg"));
    workspace.WriteScript(search + "deletes-library.sh", "rm -f '" + workspace.Path("data/doomed.drg") +
                                                             "'\nprintf '1\\r\\nlast\\r\\n' > \"$2\"");
    StartMain(kFaultSections);
    library = OpenLibrary("examples.drg");
    ASSERT_NE(library, nullptr);
  }

  // The program still runs a real search to the end and shows its report.
  void ExpectResponsive() {
    SCOPED_TRACE("the next real search");
    ASSERT_TRUE(MenusEnabled());
    ASSERT_EQ(main->Run().processHandle(), nullptr);
    const size_t reports = ReportWindows().size();
    Search("Embeddings", 0, 0, 1);
    AwaitCompletion();
    EXPECT_EQ(main->statusBar()->currentMessage(), "Done!!!");
    ASSERT_EQ(ReportWindows().size(), reports + 1);
    EXPECT_EQ(Rows(ReportWindows().back()), kP3InS4);
  }

  // Runs a fault entry on P3 and S4 to its completion; returns the report's bytes.
  std::string RunFault(const QString& caption) {
    Search(caption, 0, 0, 1);
    EXPECT_NE(main->Run().processHandle(), nullptr);
    AwaitCompletion();
    EXPECT_EQ(main->statusBar()->currentMessage(), "Done!!!");
    return workspace.Bytes("~defrep.rep");
  }

  const std::string kData = std::string("[Data]\r\n") + kP3Text + kS4Text;
  TfmLibrary* library = nullptr;
};

TEST_F(PluginFaultsTest, CrashKeepsWhatWasWrittenAndCompletes) {
  EXPECT_EQ(RunFault("Crash"), "1\r\nhalf\r\n" + kData);
  ASSERT_EQ(ReportWindows().size(), 1u);
  EXPECT_EQ(Rows(ReportWindows()[0]), std::vector<std::string>{"half"});
  EXPECT_TRUE(messages.messages.empty());
  ExpectResponsive();
}

TEST_F(PluginFaultsTest, KilledBySignalCompletes) {
  Search("Sleeper", 0, 0, 1);
  ASSERT_NE(main->Run().processHandle(), nullptr);
  EXPECT_FALSE(MenusEnabled());
  QTest::qWait(100);
  EXPECT_NE(main->Run().processHandle(), nullptr);  // still running, the window still answers
  library->sgListSelectCell(0, 2);
  EXPECT_EQ(library->CurrentGraph()->name, "S4");
  kill(static_cast<pid_t>(main->Run().processHandle()->ProcessId()), SIGKILL);
  AwaitCompletion();
  EXPECT_EQ(workspace.Bytes("~defrep.rep"), "1\r\nslept\r\n\r\n" + kData);
  ExpectResponsive();
}

TEST_F(PluginFaultsTest, ProgramThatNeverStartsChangesNothing) {
  for (const char* caption : {"Missing", "Not executable"}) {
    SCOPED_TRACE(caption);
    messages.messages.clear();
    const int32_t count = main->Run().processCount();
    Search(caption, 0, 0, 1);
    EXPECT_EQ(main->Run().processHandle(), nullptr);
    EXPECT_EQ(main->Run().processCount(), count);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].caption, "Error");
    EXPECT_FALSE(messages.messages[0].text.empty());
    EXPECT_TRUE(MenusEnabled());
  }
  messages.messages.clear();
  ExpectResponsive();
  EXPECT_TRUE(messages.messages.empty());
}

// The report window opens all the same, without a box, with the count 0.
TEST_F(PluginFaultsTest, GarbageFirstLineGetsItsDataSectionAndAWindowWithoutACount) {
  EXPECT_EQ(RunFault("Garbage"), "garbage\r\n1->1\r\n\r\n" + kData);
  EXPECT_TRUE(messages.messages.empty());
  ASSERT_EQ(ReportWindows().size(), 1u);
  EXPECT_EQ(Named<StringGrid>(*ReportWindows()[0], "sgSubsts")->Cell(1, 0), " 0 Substitutions:");
  EXPECT_EQ(Rows(ReportWindows()[0]), std::vector<std::string>{"1->1"});
  ExpectResponsive();
}

TEST_F(PluginFaultsTest, TenMillionLinesCompleteWithoutReadingThem) {
  const std::string report = RunFault("Ten million");
  EXPECT_EQ(report.size(), 9u + 20000000u + 2 + kData.size());
  EXPECT_EQ(report.substr(report.size() - kData.size() - 4), "x\n\r\n" + kData);
  ASSERT_EQ(ReportWindows().size(), 1u);
  EXPECT_FALSE(Named<StringGrid>(*ReportWindows()[0], "sgSubsts")->isEnabled());
  EXPECT_EQ(Named<StringGrid>(*ReportWindows()[0], "sgSubsts")->Cell(1, 0), " 10000000 Substitutions:");
  ExpectResponsive();
}

TEST_F(PluginFaultsTest, DeletedInputFileIsWrittenAgainForTheNextRun) {
  EXPECT_EQ(RunFault("Eats input"), "0\r\n\r\n" + kData);
  EXPECT_FALSE(fs::exists(workspace.Path("~temp.drg")));
  ExpectResponsive();
  EXPECT_EQ(workspace.Bytes("~temp.drg"), std::string(kP3Text) + kS4Text);
}

TEST_F(PluginFaultsTest, MissingReportStaysMissing) {
  Search("Drops report", 0, 0, 1);
  AwaitCompletion();
  EXPECT_FALSE(fs::exists(workspace.Path("~defrep.rep")));
  // The box, then the window all the same.
  EXPECT_EQ(messages.messages, (std::vector<Message>{{"error in report", "Error"}}));
  ASSERT_EQ(ReportWindows().size(), 1u);
  EXPECT_EQ(Named<StringGrid>(*ReportWindows()[0], "sgSubsts")->Cell(1, 0), " 0 Substitutions:");
  messages.messages.clear();
  ExpectResponsive();
}

TEST_F(PluginFaultsTest, LibraryDeletedBeforeTheCompletion) {
  TfmLibrary* doomed = OpenLibrary("doomed.drg");
  ASSERT_NE(doomed, nullptr);
  Search("Deletes library", 1, 0, 1);
  AwaitCompletion();
  EXPECT_FALSE(fs::exists(workspace.Path("data/doomed.drg")));
  // The completion finishes; the gone library contributes no graph text.
  EXPECT_EQ(workspace.Bytes("~defrep.rep"), "1\r\nlast\r\n\r\n[Data]\r\n");
  ASSERT_EQ(ReportWindows().size(), 1u);
  EXPECT_EQ(Rows(ReportWindows()[0]), std::vector<std::string>{"last"});
  // Its window still answers, with nothing to show.
  doomed->sgListSelectCell(0, 2);
  EXPECT_EQ(doomed->CurrentGraph()->vertexCount, 0);
  ExpectResponsive();
}

// An open library replaced under its window (the generator refuses to, but another program
// may): the window's index then names places the new file does not have.
TEST_F(PluginFaultsTest, ALibraryReplacedUnderItsOpenWindowStaysSafe) {
  TfmLibrary* trees = OpenLibrary("trees.drg");
  ASSERT_NE(trees, nullptr);
  const int rows = trees->Index().count;
  Generate("All trees", "fresh.drg", "10", "10");
  AwaitCompletion();
  fs::rename(workspace.Path("data/fresh.drg"), workspace.Path("data/trees.drg"));
  for (int row = 1; row <= rows; ++row) {
    trees->sgListSelectCell(0, row);
    ASSERT_NE(trees->CurrentGraph(), nullptr);
    EXPECT_LE(trees->CurrentGraph()->vertexCount, 10);
  }
  // Opened afresh it lists the 106 trees of 10 vertices.
  EXPECT_EQ(main->OpenLibraryWindow(workspace.Path("data/trees.drg"))->Index().count, 106);
  ExpectResponsive();
}

// A report chosen in place of the input file, of any open library or of a plug-in's file
// would wipe what the session reads: the chooser refuses it with a box and keeps its path,
// and its Cancel then leaves every file as it was.
TEST_F(PluginFaultsTest, ReportThatWouldReplaceALibraryTheInputOrAPluginIsRefused) {
  ASSERT_NE(OpenLibrary("trees.drg"), nullptr);  // open, but no chosen tree comes from it
  workspace.Write("~temp.drg", "kept");
  const auto before = workspace.Checksums();
  for (const char* report : {"data/trees.drg", "data/examples.drg", "data/../data/examples.drg", "~temp.drg",
                             "Plugins/Search/tree-embed", "Plugins/Search/new.rep"}) {
    SCOPED_TRACE(report);
    messages.messages.clear();
    OnModal<TfmChoose>([&](TfmChoose* d) {
      Choose(Named<QComboBox>(*d, "cbLib1"), 0);
      Choose(Named<QComboBox>(*d, "cbTree1"), 0);
      Choose(Named<QComboBox>(*d, "cbLib2"), 0);
      Choose(Named<QComboBox>(*d, "cbTree2"), 1);
      const QString path = Named<QLabel>(*d, "lbRepPath")->text();
      d->chooseFile = [&](const OpenFileRequest&) { return QString::fromStdString(workspace.Path(report)); };
      Named<QCheckBox>(*d, "cbDefRep")->setChecked(false);
      Named<QPushButton>(*d, "bBrouse")->click();
      EXPECT_EQ(Named<QLabel>(*d, "lbRepPath")->text(), path);
      Named<QPushButton>(*d, "bCancel")->click();
    });
    Entry(NamedMenu(*main, "miRunSearch"), "Embeddings")->trigger();
    EXPECT_EQ(main->Run().processHandle(), nullptr);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].caption, "Error");
  }
  EXPECT_TRUE(messages.questions.empty());
  EXPECT_EQ(workspace.Checksums(), before);
  messages.messages.clear();
  ExpectResponsive();
}

// Another existing file that is no report is replaced only when the user says so.
TEST_F(PluginFaultsTest, ExistingFileThatIsNoReportIsReplacedOnlyAfterTheQuestion) {
  workspace.Write("notes.txt", "my notes");
  const auto before = workspace.Checksums();
  for (bool answer : {false, true}) {
    SCOPED_TRACE(answer);
    messages.questions.clear();
    messages.answer = answer;
    QString taken;
    OnModal<TfmChoose>([&](TfmChoose* d) {
      d->chooseFile = [&](const OpenFileRequest&) {
        return QString::fromStdString(workspace.Path("notes.txt"));
      };
      Named<QCheckBox>(*d, "cbDefRep")->setChecked(false);
      Named<QPushButton>(*d, "bBrouse")->click();
      taken = Named<QLabel>(*d, "lbRepPath")->text();
      Named<QPushButton>(*d, "bCancel")->click();
    });
    Entry(NamedMenu(*main, "miRunSearch"), "Embeddings")->trigger();
    ASSERT_EQ(messages.questions.size(), 1u);
    EXPECT_EQ(messages.questions[0].text,
              workspace.Path("notes.txt") + " already exists and is no report. Do you want to replace it?");
    EXPECT_EQ(taken.toStdString() == workspace.Path("notes.txt"), answer);
    EXPECT_EQ(workspace.Checksums(), before);  // nothing is written before "Resume."
  }
  // Said yes, and confirmed: it is the run's report.
  Search("Embeddings", 0, 0, 1, "notes.txt");
  AwaitCompletion();
  EXPECT_EQ(workspace.Bytes("notes.txt").substr(0, 3), "6\r\n");
  // A report file, also one that a report window shows, is emptied without a question.
  messages.questions.clear();
  Search("Embeddings", 0, 0, 1, "notes.txt");
  AwaitCompletion();
  workspace.Write("shown.rep", "1\r\nx\r\n");
  main->OpenReportWindow(workspace.Path("shown.rep"));
  Search("Embeddings", 0, 0, 1, "shown.rep");
  AwaitCompletion();
  EXPECT_EQ(messages.questions.size(), 1u);  // notes.txt again, not shown.rep
  EXPECT_EQ(workspace.Bytes("shown.rep").substr(0, 3), "6\r\n");
}

// Links planted where the session writes are replaced, never written through.
TEST_F(PluginFaultsTest, LinksAtTheInputTheReportAndTheNewLibraryAreReplaced) {
  workspace.Write("elsewhere", "precious");
  for (const char* name : {"~temp.drg", "~defrep.rep", "data/new.drg"})
    fs::create_symlink(workspace.Path("elsewhere"), workspace.Path(name));
  Search("Embeddings", 0, 0, 1);
  AwaitCompletion();
  EXPECT_EQ(workspace.Bytes("elsewhere"), "precious");
  EXPECT_EQ(workspace.Bytes("~temp.drg"), std::string(kP3Text) + kS4Text);
  EXPECT_EQ(workspace.Bytes("~defrep.rep").substr(0, 3), "6\r\n");
  Generate("Random trees", "new.drg", "10", "11");
  AwaitCompletion();
  EXPECT_EQ(workspace.Bytes("elsewhere"), "precious");
  EXPECT_FALSE(fs::is_symlink(workspace.Path("data/new.drg")));
  EXPECT_EQ(main->OpenLibraryWindow(workspace.Path("data/new.drg"))->Index().count, 2);
}

// A plug-in's program, or anything in Plugins/, is no new library: "Brouse" refuses it.
TEST_F(PluginFaultsTest, GeneratorRefusesAPluginsFileAsItsNewLibrary) {
  const auto before = workspace.Checksums();
  for (const char* name : {"../Plugins/Gener/random-trees", "../Plugins/Gener/new.drg"}) {
    SCOPED_TRACE(name);
    messages.messages.clear();
    main->chooseFile = [&](const OpenFileRequest&) {
      return QString::fromStdString(workspace.Path(std::string("data/") + name));
    };
    bool chosen = true;
    OnModal<TfmCreateLib>([&](TfmCreateLib* d) {
      Named<QPushButton>(*d, "bBrouse")->click();
      chosen = d->libraryChosen();
      EXPECT_FALSE(Named<QPushButton>(*d, "bOK")->isEnabled());
      Named<QPushButton>(*d, "bCancel")->click();
    });
    Entry(NamedMenu(*main, "miGenerate"), "Random trees")->trigger();
    EXPECT_FALSE(chosen);
    EXPECT_EQ(messages.messages,
              (std::vector<Message>{{"Error", "The new library would replace a file of the plug-ins."}}));
  }
  EXPECT_EQ(workspace.Checksums(), before);
}

// The file of an open library window, by whatever name it is reached (itself, another path to
// it, a hard link), is no new library: "Brouse" refuses it with a box and nothing changes. Any
// other existing library is still taken, and so is a symbolic link to the open one, which the
// run replaces without touching the library.
TEST_F(PluginFaultsTest, GeneratorRefusesTheFileOfAnOpenLibraryWindow) {
  ASSERT_NE(OpenLibrary("trees.drg"), nullptr);
  fs::create_hard_link(workspace.Path("data/trees.drg"), workspace.Path("data/same.drg"));
  fs::create_symlink(workspace.Path("data/trees.drg"), workspace.Path("data/link.drg"));
  const auto before = workspace.Checksums();
  PluginRunStaging::plugins(main->Run()).InputPath = "unchanged";
  for (const char* name : {"trees.drg", "same.drg", "./../data/trees.drg"}) {
    SCOPED_TRACE(name);
    messages.messages.clear();
    main->chooseFile = [&](const OpenFileRequest&) {
      return QString::fromStdString(workspace.Path(std::string("data/") + name));
    };
    bool chosen = true, ok = true;
    OnModal<TfmCreateLib>([&](TfmCreateLib* d) {
      Named<QPushButton>(*d, "bBrouse")->click();
      chosen = d->libraryChosen();
      ok = Named<QPushButton>(*d, "bOK")->isEnabled();
      Named<QPushButton>(*d, "bCancel")->click();
    });
    Entry(NamedMenu(*main, "miGenerate"), "Random trees")->trigger();
    EXPECT_FALSE(chosen);
    EXPECT_FALSE(ok);
    EXPECT_EQ(
        messages.messages,
        (std::vector<Message>{{"Error", "The new library would replace the library of an open window."}}));
    EXPECT_EQ(main->Run().plugins().InputPath, "unchanged");
  }
  EXPECT_EQ(workspace.Checksums(), before);
  workspace.Write("data/other.drg", workspace.Bytes("data/examples.drg"));
  for (const char* name : {"other.drg", "link.drg"}) {
    SCOPED_TRACE(name);
    messages.messages.clear();
    main->chooseFile = [&](const OpenFileRequest&) {
      return QString::fromStdString(workspace.Path(std::string("data/") + name));
    };
    bool chosen = false;
    OnModal<TfmCreateLib>([&](TfmCreateLib* d) {
      Named<QPushButton>(*d, "bBrouse")->click();
      chosen = d->libraryChosen();
      Named<QPushButton>(*d, "bCancel")->click();
    });
    Entry(NamedMenu(*main, "miGenerate"), "Random trees")->trigger();
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(messages.messages.empty());
  }
}

// A chosen tree whose library cannot be read any more stops the run before it starts.
TEST_F(PluginFaultsTest, UnreadableChosenTreeStopsTheRunWithABox) {
  for (int which : {1, 2}) {
    SCOPED_TRACE(which);
    messages.messages.clear();
    workspace.Write("data/doomed.drg", workspace.Bytes("data/examples.drg"));
    TfmLibrary* doomed = OpenLibrary("doomed.drg");
    ASSERT_NE(doomed, nullptr);
    const int32_t count = main->Run().processCount();
    OnModal<TfmChoose>([&](TfmChoose* d) {
      const int doomedItem = Named<QComboBox>(*d, "cbLib1")->count() - 1;
      Choose(Named<QComboBox>(*d, "cbLib1"), which == 1 ? doomedItem : 0);
      Choose(Named<QComboBox>(*d, "cbTree1"), 0);
      Choose(Named<QComboBox>(*d, "cbLib2"), which == 2 ? doomedItem : 0);
      Choose(Named<QComboBox>(*d, "cbTree2"), 1);
      workspace.Write("data/doomed.drg", "");  // cut short after the window read it
      Named<QPushButton>(*d, "bOK")->click();
    });
    Entry(NamedMenu(*main, "miRunSearch"), "Embeddings")->trigger();
    EXPECT_EQ(main->Run().processHandle(), nullptr);
    EXPECT_EQ(main->Run().processCount(), count);
    EXPECT_EQ(messages.messages,
              (std::vector<Message>{{"Error", "A chosen tree cannot be read from its library."}}));
    EXPECT_EQ(workspace.Bytes("~temp.drg"), "");  // never one graph where two belong
    EXPECT_TRUE(MenusEnabled());
    doomed->parentWidget()->close();
  }
  messages.messages.clear();
  ExpectResponsive();
}

// Named pipes where the input and the report were: opening one would wait for a partner
// forever, so the program must never open them.
TEST_F(PluginFaultsTest, PipesInPlaceOfTheInputAndTheReportNeverBlock) {
  Search("Plants pipes", 0, 0, 1);
  AwaitCompletion();
  EXPECT_TRUE(fs::is_fifo(workspace.Path("~defrep.rep")));
  EXPECT_EQ(messages.messages, (std::vector<Message>{{"error in report", "Error"}}));
  EXPECT_EQ(ReportWindows().size(), 1u);
  messages.messages.clear();
  // The next run writes both files afresh, as regular files.
  ExpectResponsive();
  EXPECT_EQ(workspace.Bytes("~temp.drg"), std::string(kP3Text) + kS4Text);
  EXPECT_TRUE(fs::is_regular_file(workspace.Path("~defrep.rep")));

  // A pipe chosen as a generator's new library gives way to the library.
  ASSERT_EQ(mkfifo(workspace.Path("data/pipe.drg").c_str(), 0600), 0);
  Generate("Random trees", "pipe.drg", "10", "11");
  AwaitCompletion();
  ASSERT_TRUE(fs::is_regular_file(workspace.Path("data/pipe.drg")));
  EXPECT_EQ(main->OpenLibraryWindow(workspace.Path("data/pipe.drg"))->Index().count, 2);
}

}  // namespace
