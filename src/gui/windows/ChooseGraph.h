#pragma once
// The tree chooser "Choose Trees:": one or two graphs from the open library windows, and for a
// search the report options and the report file.

#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

#include "graph/Graph.h"
#include "run/PluginRun.h"
#include "widgets/FileDialog.h"

class MdiChild;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TfmMain;

class TfmChoose : public QDialog {
  Q_OBJECT

 public:
  // mode 1: one tree; mode 2: two trees. appDir ends with '/'.
  TfmChoose(const QString& appDir, int mode, bool reportOptions, QWidget* parent);

  // Offers the library window with child number n; its items stay bound to that window.
  void AddLibrary(int n, MdiChild* window, const LibraryIndex* index);

  // The reference the choices of a group give; none while the group has no real choice or its
  // window has gone.
  std::optional<RunningProcDataTag> FirstGraph() const;
  std::optional<RunningProcDataTag> SecondGraph() const;

  // Handlers.
  void cbLib1Change(int item);
  void cbLib2Change(int item);
  void cbTree1Change(int item);
  void cbTree2Change(int item);
  void cbLib1Enter();
  void cbLib2Enter();
  void cbTree1Enter();
  void cbTree2Enter();
  void cbShowRepEnter();
  void cbDefRepEnter();
  void cbDefRepClick();
  void bBrouseClick();

  // The report file dialog; tests put the chosen name here.
  std::function<QString(const OpenFileRequest&)> chooseFile;
  // Asked about a report file the dialog gave; false leaves the report path as it was.
  std::function<bool(const QString& path)> acceptReport;

  int firstLibrary = 0;
  int secondLibrary = 0;
  int firstTree = 0;
  int secondTree = 0;
  bool reportOptions;
  int mode;

  QGroupBox* gbTree1;
  QGroupBox* gbTree2;
  QComboBox* cbLib1;
  QComboBox* cbLib2;
  QComboBox* cbTree1;
  QComboBox* cbTree2;
  QCheckBox* cbShowRep;
  QCheckBox* cbDefRep;
  QLabel* lbRepPath;
  QPushButton* bBrouse;
  QPushButton* bOK;
  QPushButton* bCancel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Library {
    int number;
    QPointer<MdiChild> window;
    const LibraryIndex* index;
  };
  void ChooseLibrary(QComboBox* treeBox, int item, int& library, int& tree);
  std::optional<RunningProcDataTag> Graph(int libraryItem, int tree) const;
  QString DefaultReportPath() const;

  QString appDir_;
  QList<Library> libraries_;  // one per item of both library boxes
  int firstItem_ = -1;        // the library item chosen in each group
  int secondItem_ = -1;
};

// Runs the chooser over main's library windows (mode 1 single, 2 pair). On confirmation sets
// ShowReport and, with writeInput, empties the report file, writes AppDir + "~temp.drg" and
// sets ReportPath and InputPath; returns the chosen graphs. The caller stores them in the run
// slot (Draw must not replace a running search's graph). Cancelled: nothing changes.
std::optional<ChosenTrees> ChooseTrees(TfmMain& main, int mode, bool writeInput, bool reportOptions);
