#pragma once
// The main window in a temporary workspace, driven as a user drives it: libraries opened
// through the menu's code, plug-ins run through the chooser and the Creating Library
// dialog, completions awaited with their statistics windows.

#include <gtest/gtest.h>
#include <signal.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <memory>

#include "ProcessRunner.h"
#include "Workspace.h"
#include "support/MessageRecorder.h"
#include "support/Named.h"
#include "widgets/Grid.h"
#include "windows/BatchCommands.h"
#include "windows/ChooseGraph.h"
#include "windows/CreateLib.h"
#include "windows/Library.h"
#include "windows/Main.h"
#include "windows/Report.h"
#include "windows/Statistic.h"

class RoadTest : public testing::Test {
 protected:
  // Extra search sections (fault plug-ins) go after the shipped ones, before the main
  // window reads the INI file.
  void StartMain(const std::string& extraSearchSections = "") {
    if (!extraSearchSections.empty())
      workspace.Write("Plugins/Search/Search.ini",
                      workspace.Bytes("Plugins/Search/Search.ini") + extraSearchSections);
    main = std::make_unique<TfmMain>();
    new BatchCommands(*main);
    main->resize(1000, 800);
    main->show();
  }

  void TearDown() override {
    if (main && main->Run().processHandle()) {
      kill(static_cast<pid_t>(main->Run().processHandle()->ProcessId()), SIGKILL);
      AwaitCompletion();
    }
  }

  // File > Open > Library, the dialog answering with data/name.
  TfmLibrary* OpenLibrary(const std::string& name) {
    main->chooseFile = [this, name](const OpenFileRequest&) {
      return QString::fromStdString(workspace.Path("data/" + name));
    };
    NamedAction(*main, "miLibrary")->trigger();
    return dynamic_cast<TfmLibrary*>(main->ChildWindows().back());
  }

  // The entry of caption; the menu adds access keys of its own ("E&mbeddings").
  static QAction* Entry(QMenu* menu, const QString& caption) {
    for (QAction* action : menu->actions()) {
      if (QString(action->text()).remove('&') == caption) return action;
    }
    ADD_FAILURE() << "no entry " << caption.toStdString();
    return nullptr;
  }

  static void Choose(QComboBox* box, int item) {
    box->setCurrentIndex(item);
    emit box->activated(item);
  }

  // Runs a search entry on graph `first` (and `second`, for a pair) of the library window
  // numbered `library` in the chooser's list (0 = the first opened), the report shown on
  // completion, into the default report or the one named (relative to AppDir).
  void Search(const QString& caption, int library, int first, int second = -1,
              const std::string& report = "") {
    OnModal<TfmChoose>([=, this](TfmChoose* d) {
      Choose(Named<QComboBox>(*d, "cbLib1"), library);
      Choose(Named<QComboBox>(*d, "cbTree1"), first);
      if (second >= 0) {
        Choose(Named<QComboBox>(*d, "cbLib2"), library);
        Choose(Named<QComboBox>(*d, "cbTree2"), second);
      }
      Named<QCheckBox>(*d, "cbShowRep")->setChecked(true);
      if (!report.empty()) {
        d->chooseFile = [this, report](const OpenFileRequest&) {
          return QString::fromStdString(workspace.Path(report));
        };
        Named<QCheckBox>(*d, "cbDefRep")->setChecked(false);
        Named<QPushButton>(*d, "bBrouse")->click();
      }
      Named<QPushButton>(*d, "bOK")->click();
    });
    Entry(NamedMenu(*main, "miRunSearch"), caption)->trigger();
  }

  // Runs a generator entry writing data/name for sizes min..max.
  void Generate(const QString& caption, const std::string& name, const QString& min, const QString& max) {
    main->chooseFile = [this, name](const OpenFileRequest&) {
      return QString::fromStdString(workspace.Path("data/" + name));
    };
    OnModal<TfmCreateLib>([=](TfmCreateLib* d) {
      Named<QLineEdit>(*d, "eMinNum")->setText(min);
      Named<QLineEdit>(*d, "eMaxNum")->setText(max);
      Named<QPushButton>(*d, "bBrouse")->click();
      // A refused library leaves OK disabled: the dialog is cancelled rather than left waiting.
      (Named<QPushButton>(*d, "bOK")->isEnabled() ? Named<QPushButton>(*d, "bOK")
                                                  : Named<QPushButton>(*d, "bCancel"))
          ->click();
    });
    Entry(NamedMenu(*main, "miGenerate"), caption)->trigger();
  }

  // Waits until the run has completed and closes its statistics window; returns the count
  // that window showed ("" when none showed).
  QString AwaitCompletion() {
    QString count;
    bool shown = false;
    OnModal<TfmStat>([&](TfmStat* stat) {
      count = Named<QLabel>(*stat, "lbTotProc")->text();
      shown = true;
      Named<QPushButton>(*stat, "bClose")->click();
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown && !main->Run().processHandle(); }, 60000));
    return count;
  }

  std::vector<TfmReport*> ReportWindows() const {
    std::vector<TfmReport*> reports;
    for (MdiChild* child : main->ChildWindows()) {
      if (auto* report = dynamic_cast<TfmReport*>(child)) reports.push_back(report);
    }
    return reports;
  }

  static std::vector<std::string> Rows(const TfmReport* report) {
    std::vector<std::string> rows;
    for (int row = 1; row < Named<StringGrid>(*report, "sgSubsts")->RowCount(); ++row)
      rows.push_back(Named<StringGrid>(*report, "sgSubsts")->Cell(1, row).toStdString());
    return rows;
  }

  bool MenusEnabled() const {
    return NamedMenu(*main, "miRunSearch")->menuAction()->isEnabled() &&
           NamedMenu(*main, "miGenerate")->menuAction()->isEnabled() &&
           NamedAction(*main, "miRunBatch")->isEnabled();
  }

  MessageRecorder messages;
  Workspace workspace;
  std::unique_ptr<TfmMain> main;
};

// The graph texts of the demo library's P3 and S4, as the data section holds them.
inline const char* const kP3Text = "P3\r\n3\r\n2 0 \r\n1 3 0 \r\n2 0 \r\n*\r\n";
inline const char* const kS4Text = "S4\r\n4\r\n2 3 4 0 \r\n1 0 \r\n1 0 \r\n1 0 \r\n*\r\n";
// What tree-embed finds for P3 in S4: the middle on the centre, the ends on two leaves.
inline const std::vector<std::string> kP3InS4 = {"1->2 2->1 3->3", "1->2 2->1 3->4", "1->3 2->1 3->2",
                                                 "1->3 2->1 3->4", "1->4 2->1 3->2", "1->4 2->1 3->3"};
