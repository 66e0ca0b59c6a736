#pragma once
// The tree chooser "Choose Trees:": one or two graphs from the open library windows, and for a
// search the report options and the report file.

#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

#include "formats/LibraryIndex.h"
#include "graph/Graph.h"
#include "run/PluginRun.h"
#include "widgets/FileDialog.h"

class MdiChild;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TfmLibrary;
class TfmMain;

// What the chooser is for: one tree, two trees (the values are the classic mode numbers), or
// a batch run's tree and library, the second group offering its library box alone.
enum class ChooseMode : int32_t { Single = 1, Pair = 2, Batch = 3 };
// Whether a confirmed chooser empties the report and writes the plug-in's input file.
enum class WriteInput : bool { No, Yes };
// Whether the report options can be changed.
enum class ReportOptions : bool { Hidden, Offered };

class TfmChoose : public QDialog {
  Q_OBJECT

 public:
  // appDir ends with '/'.
  TfmChoose(const QString& appDir, ChooseMode mode, ReportOptions reportOptions, QWidget* parent);

  // Batch mode: the title of the tree's group, or none for an entry that takes no tree (the
  // group is hidden and only the library is chosen).
  void SetBatchTree(const QString& title);

  // Offers the library window with child number n; its items stay bound to that window.
  void AddLibrary(int n, MdiChild* window, const LibraryIndex* index);

  // The reference the choices of a group give; none while the group has no real choice or its
  // window has gone.
  std::optional<RunningProcDataTag> FirstGraph() const;
  std::optional<RunningProcDataTag> SecondGraph() const;
  // Batch mode: the window of the library chosen in the second group, while it is open.
  MdiChild* BatchLibrary() const;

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
  ReportOptions reportOptions;
  ChooseMode mode;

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
  void EnableBatchResume();

  QString appDir_;
  QList<Library> libraries_;  // one per item of both library boxes
  int firstItem_ = -1;        // the library item chosen in each group
  int secondItem_ = -1;
  bool batchTree_ = true;  // batch mode: a tree is chosen besides the library
};

// Runs the chooser over main's library windows (single or pair mode). On confirmation sets
// ShowReport and, with writeInput, empties the report file, writes AppDir + "~temp.drg" and
// sets ReportPath and InputPath; returns the chosen graphs. The caller stores them in the run
// slot (Draw must not replace a running search's graph). Cancelled: nothing changes.
std::optional<ChosenTrees> ChooseTrees(TfmMain& main, ChooseMode mode, WriteInput writeInput,
                                       ReportOptions reportOptions);

// A batch run's choice: the tree (none for an entry that takes none) and the library window.
struct BatchChoice {
  std::optional<RunningProcDataTag> tree;
  TfmLibrary* library;
};

// Runs the chooser in batch mode over main's library windows; treeTitle names the tree's group,
// empty for an entry that takes no tree. Cancelled or a window gone meanwhile: none.
std::optional<BatchChoice> ChooseBatch(TfmMain& main, const QString& treeTitle);
