// Search runs with real child processes: fake plug-ins in a temporary AppDir.
#include <gtest/gtest.h>
#include <signal.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>

#include "ProcessRunner.h"
#include "plugins/PluginCommand.h"
#include "support/Named.h"
#include "support/PluginWindows.h"
#include "support/RunStaging.h"
#include "windows/BatchCommands.h"
#include "windows/ChooseGraph.h"
#include "windows/CreateLib.h"
#include "windows/Report.h"
#include "windows/Statistic.h"

namespace {

using Words = std::vector<std::string>;

// The statistics window's label texts, copied while it is open so that a test can compare them
// after it has closed.
struct StatFigures {
  QString count, process, elapsed;
  bool elapsedEnabled = false;
};

// Gives each test its own AppDir with INI files, scripts and a main window that has the library
// open. A typical test calls Start, which fills in the chooser and returns with the program
// running, then Complete, which waits for the end and closes the statistics window. Dialogs are
// answered by handlers that must be registered before the action that opens them.
class SearchRunTest : public testing::Test {
 protected:
  void SetUp() override {
    // The order of the sections is the index that Start and Entry take: 0 is Embeddings, 4 is
    // Forever, 7 is Outside. A section inserted in the middle would shift the numbers used by the
    // tests. Sections without InType and OutType run on a pair and have their report shown, which
    // the Crash and Chatty runs rely on.
    app.Write("Plugins/Search/Search.ini",
              "[Embeddings]\r\nPath=embed.sh\r\nInType=Pair\r\nOutType=Substitutions\r\n"
              "[Tree facts]\r\nPath=\"facts dir/facts.sh\" --brief\r\nInType=Single\r\nOutType=Text\r\n"
              "[Crash]\r\nPath=crash.sh\r\n"
              "[Chatty]\r\nPath=chatty.sh\r\n"
              "[Forever]\r\nPath=forever.sh\r\n"
              "[Waiter]\r\nPath=waiter.sh\r\n"
              "[Missing]\r\nPath=missing.sh\r\n"
              "[Outside]\r\nPath=../Shared/tool.sh --shared\r\n");
    // The second section has no Path on purpose; its start has to fail.
    app.Write("Plugins/Gener/Gener.ini", "[Trees]\r\nPath=gen.sh\r\n[Nowhere]\r\n");
    // Records its call and the library's size at its start, then writes a library of one graph.
    WriteScript(
        app.AppDir() + "Plugins/Gener/gen.sh",
        std::string(kRecordArguments) +
            "wc -c < \"$1\" > library-size\nprintf '1\\r\\nT2\\r\\n2\\r\\n2 0\\r\\n1 0\\r\\n' > \"$1\"");
    const std::string search = app.AppDir() + "Plugins/Search/";
    // Records what it received, then writes the two substitutions of P3 in S4,
    // leaving its last line open.
    WriteScript(search + "embed.sh",
                std::string(kRecordArguments) +
                    "wc -c < \"$2\" > report-size\ncp \"$1\" input-seen\n"
                    "printf '2\\r\\nfirst substitution\\r\\nsecond substitution' > \"$2\"");
    // The INI line passes --brief first, so the input file is the second argument here and the
    // report the third.
    WriteScript(search + "facts dir/facts.sh",
                std::string(kRecordArguments) + "cp \"$2\" input-seen\nprintf 'S4: a star\\r\\n' > \"$3\"");
    // The report is written before the signal, so the run has something to complete with although
    // the program dies.
    WriteScript(search + "crash.sh", "printf '1\\r\\nx' > \"$2\"\nkill -SEGV $$");
    // The output comes first: if nobody drained the pipe, the script would block and never write
    // its report.
    WriteScript(search + "chatty.sh", "head -c 30000000 /dev/zero\nprintf '1\\r\\nx' > \"$2\"");
    WriteScript(search + "forever.sh", "exec sleep 600");
    // Lies beside the Search folder, where "../Shared" leads. Its report is the third argument
    // because --shared comes first.
    WriteScript(app.AppDir() + "Plugins/Shared/tool.sh",
                std::string(kRecordArguments) + "printf '1\\r\\nshared' > \"$3\"");
    // Polls every 20 ms for a file in its working directory, so a test decides the moment at which
    // the run ends.
    WriteScript(search + "waiter.sh", "while [ ! -e go ]; do sleep 0.02; done\nprintf '1\\r\\nx' > \"$2\"");
    main = std::make_unique<TfmMain>();
    new BatchCommands(*main);
    ASSERT_TRUE(main->OpenLibraryWindow(app.Library()));
  }

  // Ends a run that a test left going, such as the endless sleep. Complete is still needed after
  // the kill, since the completion opens a statistics window that has to be closed before the main
  // window is destroyed.
  void TearDown() override {
    if (!main->Run().processHandle()) return;
    kill(static_cast<pid_t>(main->Run().processHandle()->ProcessId()), SIGKILL);
    Complete();
  }

  QAction* Entry(int k) { return NamedMenu(*main, "miRunSearch")->actions()[k]; }

  // Chooses P3 and S4 of the one library in pair mode, or S4 alone in single mode.
  static void ChooseExample(TfmChoose* d, bool showReport = true) {
    Choose(Named<QComboBox>(*d, "cbLib1"), 0);
    // Graph 0 of the library is P3 and graph 1 is S4, so a single run takes index 1.
    Choose(Named<QComboBox>(*d, "cbTree1"), d->mode == ChooseMode::Pair ? 0 : 1);
    if (d->mode == ChooseMode::Pair) {
      Choose(Named<QComboBox>(*d, "cbLib2"), 0);
      Choose(Named<QComboBox>(*d, "cbTree2"), 1);
    }
    Named<QCheckBox>(*d, "cbShowRep")->setChecked(showReport);
    Named<QPushButton>(*d, "bOK")->click();
  }

  // The handler is registered first because the chooser opens inside trigger. On return the
  // program has been started but not waited for; with a failed start there is no process handle.
  void Start(int k, bool showReport = true) {
    OnModal<TfmChoose>([showReport](TfmChoose* d) { ChooseExample(d, showReport); });
    Entry(k)->trigger();
  }

  // Waits for the completion and closes its statistics window; returns its figures.
  StatFigures Complete() {
    StatFigures figures;
    bool seen = false;
    // The handler writes to locals by reference, which holds because this method does not go on
    // until the handler has run or the wait has timed out.
    OnModal<TfmStat>([&](TfmStat* stat) {
      figures = {Named<QLabel>(*stat, "lbTotProc")->text(), Named<QLabel>(*stat, "lbCurProc")->text(),
                 Named<QLabel>(*stat, "lbTime")->text(), Named<QLabel>(*stat, "lbTime")->isEnabled()};
      seen = true;
      Named<QPushButton>(*stat, "bClose")->click();
    });
    // Both conditions matter: the window must have been answered, and the process handle must be
    // gone, before a test may look at the results or start the next run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen && !main->Run().processHandle(); }, 20000));
    return figures;
  }

  // The enabled states of the three run menus, compared as one value. With a library open they are
  // true, false, true before the first completed run, all false during a run and all true after
  // one.
  struct Menus {
    bool runSearch, runBatch, generate;
    bool operator==(const Menus&) const = default;
  };
  Menus MenuState() const {
    // A submenu is switched on and off through its menuAction, while miRunBatch is a plain action.
    return {NamedMenu(*main, "miRunSearch")->menuAction()->isEnabled(),
            NamedAction(*main, "miRunBatch")->isEnabled(),
            NamedMenu(*main, "miGenerate")->menuAction()->isEnabled()};
  }

  int ReportWindows() const {
    int count = 0;
    for (MdiChild* child : main->ChildWindows()) count += child->Tag() == kReportWindowTag;
    return count;
  }

  std::string Bytes(const std::string& relative) const { return ReadBytes(app.path / relative); }

  // Members are destroyed in reverse order, so the main window goes first, while its AppDir and
  // the message recorder still exist.
  MessageRecorder messages;
  AppDirFixture app;
  std::unique_ptr<TfmMain> main;
};

TEST_F(SearchRunTest, PairRunFromStartToReportWindow) {
  // The library is open but no run has completed yet, so only the batch entry is off.
  EXPECT_EQ(MenuState(), (Menus{true, false, true}));
  Start(0);
  ASSERT_NE(main->Run().processHandle(), nullptr);
  EXPECT_EQ(main->statusBar()->currentMessage(), "Embeddings");
  EXPECT_EQ(MenuState(), (Menus{false, false, false}));
  EXPECT_EQ(main->Run().processCount(), 1);
  EXPECT_EQ(main->Run().processName(), "Embeddings");

  // The checks above had to come first: Complete runs the event loop, in which the program's end
  // is handled.
  const StatFigures stat = Complete();
  EXPECT_TRUE(messages.messages.empty());
  // The program, its working directory and two single arguments, the paths unchanged.
  EXPECT_EQ(RecordedCall(app.path),
            (Words{app.path.string(), app.AppDir() + "~temp.drg", app.AppDir() + "~defrep.rep"}));
  EXPECT_FALSE(std::filesystem::exists(app.path / "hacked"));
  EXPECT_FALSE(std::filesystem::exists(app.temp.path / "hacked"));
  // CommandLine joins the words by single blanks, unquoted; what the frame shows is quoted.
  EXPECT_EQ(main->Run().plugins().CommandLine, app.AppDir() + "Plugins/Search/embed.sh " + app.AppDir() +
                                                   "~temp.drg " + app.AppDir() + "~defrep.rep");
  EXPECT_EQ(main->Run().plugins().ShownCommandLine, QuoteWord(app.AppDir() + "Plugins/Search/embed.sh") +
                                                        " " + QuoteWord(app.AppDir() + "~temp.drg") + " " +
                                                        QuoteWord(app.AppDir() + "~defrep.rep"));
  EXPECT_EQ(main->statusBar()->toolTip().toStdString(), main->Run().plugins().ShownCommandLine);
  EXPECT_TRUE(main->Run().LastRunDetails().startsWith(
      QString::fromStdString("Command: " + main->Run().plugins().ShownCommandLine + "\n")));
  // The script measured the report before writing to it: the file already existed and was empty
  // when the program started.
  EXPECT_EQ(Bytes("report-size"), "0\n");
  // The input file holds the two chosen graphs back to back, the first choice first.
  EXPECT_EQ(Bytes("input-seen"), std::string(kP3Text) + kS4Text);
  // Completion adds a line end, a [Data] line and the input graphs to what the program wrote. The
  // line end closes the script's last line, which it had left open.
  EXPECT_EQ(Bytes("~defrep.rep"),
            std::string("2\r\nfirst substitution\r\nsecond substitution\r\n[Data]\r\n") + kP3Text + kS4Text);

  EXPECT_EQ(main->statusBar()->currentMessage(), "Done!!!");
  EXPECT_EQ(MenuState(), (Menus{true, true, true}));
  EXPECT_EQ(stat.count, "1");
  EXPECT_EQ(stat.process, "Embeddings");
  // Complete waits at most 20 seconds, so hours and minutes are zero; the field after the double
  // colon may have one digit or two.
  EXPECT_TRUE(QRegularExpression("^0:00:\\d\\d::\\d{1,2}$").match(stat.elapsed).hasMatch())
      << stat.elapsed.toStdString();
  EXPECT_TRUE(stat.elapsedEnabled);
  EXPECT_EQ(ReportWindows(), 1);
}

TEST_F(SearchRunTest, SingleRunAfterAPairRunAppendsItsOwnGraphOnly) {
  Start(0, false);
  Complete();
  EXPECT_EQ(ReportWindows(), 0);  // "Show report on completion" unchecked

  // A Draw command counts as a run too, confirmed or not.
  main->UpdateTools(ToolsEvent::LibraryChosen);
  // Answers the chooser that the Draw action opens; even this cancelled one raises the run count.
  OnModal<TfmChoose>([](TfmChoose* d) { Named<QPushButton>(*d, "bCancel")->click(); });
  NamedAction(*main, "miDraw")->trigger();

  Start(1);  // the second entry runs the second record
  const StatFigures stat = Complete();
  // Words that follow the program in the INI line come before the two file paths, and the quotes
  // around the path with a blank are gone.
  EXPECT_EQ(RecordedCall(app.path),
            (Words{app.path.string(), "--brief", app.AppDir() + "~temp.drg", app.AppDir() + "~defrep.rep"}));
  // Only S4 is left, so the input file of the earlier pair run was replaced and not extended.
  EXPECT_EQ(Bytes("input-seen"), kS4Text);
  // The script ended its line itself, yet completion adds its line end all the same, which leaves
  // an empty line before [Data].
  EXPECT_EQ(Bytes("~defrep.rep"), std::string("S4: a star\r\n\r\n[Data]\r\n") + kS4Text);
  EXPECT_EQ(ReportWindows(), 0);  // a Text plug-in's report is never shown
  // One for the pair run, one for the cancelled Draw and one for this run.
  EXPECT_EQ(main->Run().processCount(), 3);
  EXPECT_EQ(stat.count, "3");
  EXPECT_EQ(stat.process, "Tree facts");
}

TEST_F(SearchRunTest, EveryEndOfThePluginCompletesTheRun) {
  for (int k : {2, 3}) {  // death by a signal; megabytes on standard output
    Start(k);
    Complete();
    EXPECT_EQ(main->statusBar()->currentMessage(), "Done!!!");
    // Both scripts write "1" and an unfinished "x", so the expected bytes are the same whether the
    // program crashed or exited normally.
    EXPECT_EQ(Bytes("~defrep.rep"), std::string("1\r\nx\r\n[Data]\r\n") + kP3Text + kS4Text) << k;
    EXPECT_EQ(MenuState(), (Menus{true, true, true}));
  }
  EXPECT_EQ(main->Run().processCount(), 2);
  // One report window for each run: a death by signal does not suppress the report.
  EXPECT_EQ(ReportWindows(), 2);
}

TEST_F(SearchRunTest, FailedStartShowsTheReasonAndChangesNothingElse) {
  // No script of this name is written in SetUp, so the system's own message is expected.
  Start(6);
  EXPECT_EQ(messages.messages, (std::vector<Message>{{"Error", "No such file or directory"}}));
  EXPECT_EQ(main->Run().processHandle(), nullptr);
  // A failed start is not counted, and the menus below stay as they were before it.
  EXPECT_EQ(main->Run().processCount(), 0);
  EXPECT_EQ(MenuState(), (Menus{true, false, true}));
  EXPECT_NE(main->statusBar()->currentMessage(), QString::fromStdString(main->Run().processName()));
  EXPECT_EQ(Bytes("~temp.drg"), std::string(kP3Text) + kS4Text);  // the chooser's files stay
}

// The INI file is the user's own configuration, and plug-ins start without a shell: a Path
// that leads out of the plug-in folder starts what it names.
TEST_F(SearchRunTest, PathOutsideThePluginFolderStartsAsGiven) {
  Start(7);
  ASSERT_NE(main->Run().processHandle(), nullptr);
  Complete();
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_EQ(RecordedCall(app.path),
            (Words{app.path.string(), "--shared", app.AppDir() + "~temp.drg", app.AppDir() + "~defrep.rep"}));
  EXPECT_EQ(Bytes("~defrep.rep"), std::string("1\r\nshared\r\n[Data]\r\n") + kP3Text + kS4Text);
}

TEST_F(SearchRunTest, CancelledChooserStartsNothing) {
  OnModal<TfmChoose>([](TfmChoose* d) { Named<QPushButton>(*d, "bCancel")->click(); });
  Entry(0)->trigger();
  EXPECT_EQ(main->Run().processHandle(), nullptr);
  EXPECT_EQ(main->Run().processCount(), 0);
  EXPECT_EQ(MenuState(), (Menus{true, false, true}));
  // The chooser's files appear only once it is confirmed; compare the failed start, where they do
  // exist.
  EXPECT_FALSE(std::filesystem::exists(app.path / "~temp.drg"));
  EXPECT_FALSE(std::filesystem::exists(app.path / "~defrep.rep"));
}

TEST_F(SearchRunTest, WindowStaysResponsiveAndCompletionClosesTheMenuStatistics) {
  Start(4);  // never exits by itself
  ASSERT_NE(main->Run().processHandle(), nullptr);
  bool timerRan = false;
  // A zero timer fires only when the event loop is reached, so it shows that the running child
  // does not block the window.
  QTimer::singleShot(0, [&] { timerRan = true; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return timerRan; }, 5000));
  EXPECT_NE(main->Run().processHandle(), nullptr);
  main->UpdateTools(ToolsEvent::LibraryChosen);  // a library opened meanwhile leaves the menus off
  EXPECT_EQ(MenuState(), (Menus{false, false, false}));

  // Statistics from the menu during the run; the plug-in ends while it shows.
  const qint64 pid = main->Run().processHandle()->ProcessId();
  QString menuProcess, completionCount;
  // Two windows are nested here. The outer handler answers the statistics opened from the menu;
  // inside it, a second handler is set up for the window that the completion opens, with menuStat
  // passed along to tell the two apart.
  OnModal<TfmStat>([&](TfmStat* menuStat) {
    menuProcess = Named<QLabel>(*menuStat, "lbCurProc")->text();
    OnModal<TfmStat>(
        [&, menuStat](TfmStat* stat) {
          completionCount = Named<QLabel>(*stat, "lbTotProc")->text();
          EXPECT_TRUE(menuStat->isVisible());  // the older one goes only after the new one
          Named<QPushButton>(*stat, "bClose")->click();
        },
        menuStat);
    // Sent last, when the inner handler is in place to answer the completion's window.
    kill(static_cast<pid_t>(pid), SIGKILL);
  });
  // Returns only when the menu's window has closed. The handler never clicks that window's close
  // button, so getting past this line shows that the completion closed it.
  main->miStatClick();
  EXPECT_EQ(menuProcess, "Forever");
  EXPECT_EQ(completionCount, "1");
  EXPECT_EQ(main->Run().processHandle(), nullptr);
  EXPECT_EQ(main->MenuStatWindow(), nullptr);
  EXPECT_EQ(main->statusBar()->currentMessage(), "Done!!!");
}

TEST_F(SearchRunTest, DrawChooserDuringARunKeepsTheRunsChoicesAndBinding) {
  Start(5);  // waits for the file "go"
  ASSERT_NE(main->Run().processHandle(), nullptr);
  // Kept for comparison: drawing must not rewrite the input file of the run.
  const std::string input = Bytes("~temp.drg");
  std::optional<ChosenTrees> drawn;
  OnModal<TfmChoose>([&](TfmChoose* d) {
    // Drawing takes one graph and no report, so the second library and both report boxes are off.
    EXPECT_FALSE(Named<QComboBox>(*d, "cbLib2")->isEnabled());
    EXPECT_FALSE(Named<QCheckBox>(*d, "cbShowRep")->isEnabled());
    EXPECT_FALSE(Named<QCheckBox>(*d, "cbDefRep")->isEnabled());
    // The library is chosen before the run completes and the graph after it, so the half-made
    // choice has to survive the completion and the new report window.
    Choose(Named<QComboBox>(*d, "cbLib1"), 0);
    // The run completes while the chooser shows and opens its report window.
    OnModal<TfmStat>([](TfmStat* stat) { Named<QPushButton>(*stat, "bClose")->click(); }, d);
    // Creates the file in the script's working directory, which lets it write its report and exit.
    std::ofstream(app.path / "go");
    EXPECT_TRUE(QTest::qWaitFor([&] { return ReportWindows() == 1; }, 20000));
    Choose(Named<QComboBox>(*d, "cbTree1"), 1);
    Named<QPushButton>(*d, "bOK")->click();
  });
  drawn = main->ChooseTrees(ChooseMode::Single, ReportOptions::Hidden);
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->first.fileName, app.Library());
  // The drawn graph is S4 at offset 52, while the run still holds P3 at offset 1: the two choices
  // are kept apart.
  EXPECT_EQ(drawn->first.offset, 52);
  EXPECT_EQ(main->Run().firstGraph().offset, 1);  // the run's graphs
  EXPECT_EQ(Bytes("~defrep.rep"), std::string("1\r\nx\r\n[Data]\r\n") + kP3Text + kS4Text);
  EXPECT_EQ(Bytes("~temp.drg"), input);
  EXPECT_EQ(main->Run().plugins().ReportPath, app.AppDir() + "~defrep.rep");
}

TEST_F(SearchRunTest, DrawChooserDuringARunLeavesTheRunsReportOption) {
  // Starts the endless program with the report box unchecked; TearDown ends it.
  Start(4, false);
  OnModal<TfmChoose>([](TfmChoose* d) {
    Choose(Named<QComboBox>(*d, "cbLib1"), 0);
    Choose(Named<QComboBox>(*d, "cbTree1"), 0);
    Named<QPushButton>(*d, "bOK")->click();
  });
  EXPECT_TRUE(main->ChooseTrees(ChooseMode::Single, ReportOptions::Hidden));
  // The chooser was confirmed without touching the report box, and the value chosen for the run is
  // still there.
  EXPECT_FALSE(main->Run().plugins().ShowReport);
}

TEST_F(SearchRunTest, MenusFollowTheIniFiles) {
  QStringList captions;
  for (QAction* a : NamedMenu(*main, "miRunSearch")->actions()) captions << a->text();
  // Each caption marks its first letter that no earlier entry uses: Crash has taken C, so Chatty
  // gets h.
  EXPECT_EQ(captions, (QStringList{"&Embeddings", "&Tree facts", "&Crash", "C&hatty", "&Forever", "&Waiter",
                                   "&Missing", "&Outside"}));
  // A section without Path still gets its entry.
  EXPECT_EQ(NamedMenu(*main, "miGenerate")->actions().size(), 2);
  EXPECT_EQ(main->Run().plugins().SearchPlugins.size(), 8u);
  EXPECT_EQ(main->Run().plugins().SearchPlugins[1].inType, InType::Single);
  EXPECT_EQ(main->Run().plugins().SearchPlugins[1].outType, OutType::Text);

  // Without INI files both submenus are empty; a library enables "&Run Search" all the same.
  std::filesystem::remove(app.path / "Plugins/Search/Search.ini");
  std::filesystem::remove(app.path / "Plugins/Gener/Gener.ini");
  // A second window, built after the files are gone; the fixture's window keeps the menus it
  // already has.
  TfmMain bare;
  EXPECT_FALSE(NamedMenu(bare, "miRunSearch")->menuAction()->isEnabled());
  EXPECT_FALSE(NamedMenu(bare, "miGenerate")->menuAction()->isEnabled());
  bare.UpdateTools(ToolsEvent::LibraryChosen);
  EXPECT_TRUE(NamedMenu(bare, "miRunSearch")->menuAction()->isEnabled());
  EXPECT_TRUE(NamedMenu(bare, "miRunSearch")->actions().isEmpty());
}

// A generator run: the dialog's values reach the plug-in as typed, after the library is emptied.
class GeneratorRunTest : public SearchRunTest {
 protected:
  // k follows the order of the sections in Gener.ini, 0 for Trees and 1 for Nowhere. fill must
  // close the dialog itself, with OK or Cancel.
  void Generate(int k, std::function<void(TfmCreateLib*)> fill) {
    OnModal<TfmCreateLib>(std::move(fill));
    NamedMenu(*main, "miGenerate")->actions()[k]->trigger();
  }
  // The blank in the name checks that the path arrives as one argument.
  std::string newLibrary = app.AppDir() + "data/new trees.drg";
};

TEST_F(GeneratorRunTest, RunWritesTheNewLibraryWhichThenOpens) {
  // Old content, so that the size recorded by the script can show that the file was emptied before
  // the start.
  std::ofstream(newLibrary) << "old library";
  // Stands in for the file dialog behind the bBrouse button.
  main->chooseFile = [this](const OpenFileRequest&) { return QString::fromStdString(newLibrary); };
  // Set to true so that the false expected below must come from the generator command.
  PluginRunStaging::plugins(main->Run()).ShowReport = true;
  Generate(0, [](TfmCreateLib* d) {
    Named<QLineEdit>(*d, "eMinNum")->setText("50");  // typed values are not compared with each other
    Named<QPushButton>(*d, "bBrouse")->click();
    Named<QPushButton>(*d, "bOK")->click();
  });
  EXPECT_FALSE(main->Run().plugins().ShowReport);
  ASSERT_NE(main->Run().processHandle(), nullptr);
  EXPECT_EQ(main->statusBar()->currentMessage(), "Trees");
  EXPECT_EQ(MenuState(), (Menus{false, false, false}));
  EXPECT_EQ(main->Run().runKind(), RunKind::Generator);
  EXPECT_EQ(main->Run().plugins().InputPath, newLibrary);

  const StatFigures stat = Complete();
  // The library comes first, then minimum, maximum and step; 20 and 1 are the values the dialog
  // opened with. The minimum of 50 above the maximum of 20 is passed on as it is.
  EXPECT_EQ(RecordedCall(app.path), (Words{app.path.string(), newLibrary, "50", "20", "1"}));
  EXPECT_EQ(Bytes("library-size"), "0\n");
  EXPECT_EQ(stat.process, "Trees");
  EXPECT_EQ(stat.count, "1");
  EXPECT_EQ(main->statusBar()->currentMessage(), "Done!!!");
  EXPECT_EQ(MenuState(), (Menus{true, true, true}));
  EXPECT_EQ(ReportWindows(), 0);
  EXPECT_FALSE(std::filesystem::exists(app.path / "~defrep.rep"));
  TfmLibrary* opened = main->OpenLibraryWindow(newLibrary);
  ASSERT_TRUE(opened);
  // The script replaced the file with a library of one graph, and that is what opens.
  EXPECT_EQ(opened->Index().count, 1);
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(GeneratorRunTest, NothingStartsWithoutOKAndWholeNonZeroValues) {
  main->chooseFile = [this](const OpenFileRequest&) { return QString::fromStdString(newLibrary); };
  // One way to fill in the dialog, with the message boxes it should raise. A zero ends the command
  // without a box, while text that is no number is reported.
  struct Case {
    const char* name;
    std::function<void(TfmCreateLib*)> fill;
    std::vector<Message> boxes;
  } cases[] = {
      {"cancel after Brouse",
       [](TfmCreateLib* d) {
         Named<QPushButton>(*d, "bBrouse")->click();
         Named<QPushButton>(*d, "bCancel")->click();
       },
       {}},
      {"minimum 0",
       [](TfmCreateLib* d) {
         Named<QLineEdit>(*d, "eMinNum")->setText("0");
         Named<QPushButton>(*d, "bBrouse")->click();
         Named<QPushButton>(*d, "bOK")->click();
       },
       {}},
      {"step 0",
       [](TfmCreateLib* d) {
         Named<QLineEdit>(*d, "eStep")->setText("0");
         Named<QPushButton>(*d, "bBrouse")->click();
         Named<QPushButton>(*d, "bOK")->click();
       },
       {}},
      {"no number",
       [](TfmCreateLib* d) {
         Named<QLineEdit>(*d, "eMaxNum")->setText("x");
         Named<QPushButton>(*d, "bBrouse")->click();
         Named<QPushButton>(*d, "bOK")->click();
       },
       {{"Error", "'x' is not a valid integer value."}}},
  };
  for (const Case& c : cases) {
    messages.messages.clear();
    // Set again for each case, because the command leaves it false even when it is cancelled.
    PluginRunStaging::plugins(main->Run()).ShowReport = true;
    Generate(0, c.fill);
    EXPECT_EQ(main->Run().processHandle(), nullptr) << c.name;
    EXPECT_EQ(main->Run().processCount(), 0) << c.name;
    EXPECT_FALSE(main->Run().plugins().ShowReport) << c.name;
    EXPECT_EQ(messages.messages, c.boxes) << c.name;
    // The file is created only after the values have been accepted, so a refused dialog leaves
    // nothing on disk.
    EXPECT_FALSE(std::filesystem::exists(newLibrary)) << c.name;
  }
}

TEST_F(GeneratorRunTest, UncreatableLibraryAndMissingProgram) {
  // The parent folder does not exist, so the file cannot be created.
  const std::string nowhere = app.AppDir() + "no such folder/x.drg";
  main->chooseFile = [&](const OpenFileRequest&) { return QString::fromStdString(nowhere); };
  Generate(0, [](TfmCreateLib* d) {
    Named<QPushButton>(*d, "bBrouse")->click();
    Named<QPushButton>(*d, "bOK")->click();
  });
  EXPECT_EQ(messages.messages, (std::vector<Message>{{"Can't create out file", "Error"}}));
  // The run goes on after the message box and has to be completed like the others.
  Complete();
  // The library argument is now an empty word, but it keeps its place, so the numbers after it do
  // not move up. They are the dialog's initial values.
  EXPECT_EQ(RecordedCall(app.path), (Words{app.path.string(), "", "10", "20", "1"}));

  // A section without "Path" names the plug-in folder itself, whose start fails.
  messages.messages.clear();
  main->chooseFile = [this](const OpenFileRequest&) { return QString::fromStdString(newLibrary); };
  Generate(1, [](TfmCreateLib* d) {
    Named<QPushButton>(*d, "bBrouse")->click();
    Named<QPushButton>(*d, "bOK")->click();
  });
  EXPECT_EQ(messages.messages, (std::vector<Message>{{"Error", "Permission denied"}}));
  // Still only the first run; the failed start below it is not counted, although its name has
  // already been taken over.
  EXPECT_EQ(main->Run().processCount(), 1);
  EXPECT_EQ(main->Run().processName(), "Nowhere");
  EXPECT_EQ(ReadBytes(newLibrary), "");  // the emptied library stays
}

}  // namespace
