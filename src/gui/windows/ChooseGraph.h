#pragma once
// The tree chooser "Choose Trees:": one or two graphs from the open library windows, and for a
// search the report options and the report file.

#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

#include "PluginRun.h"
#include "graph/Graph.h"
#include "widgets/FileDialog.h"

class MdiChild;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TfmLibrary;

// What the chooser is for: one tree, two trees (the values are the classic mode numbers), or
// a batch run's tree and library, the second group offering its library box alone.
enum class ChooseMode : int32_t { Single = 1, Pair = 2, Batch = 3 };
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
  // "Show report on completion" and the report path as the dialog shows them.
  bool ShowReport() const;
  QString ReportPath() const;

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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Named as the controls are, so that tests find them.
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

// A library window the chooser offers, with its number among all the frame's child windows.
struct OfferedLibrary {
  int number;
  TfmLibrary* window;
};

// Runs the chooser (single or pair mode) over the library windows offered; run tells which
// files a report may not replace. Confirmed: the chosen graphs and report options, which the
// caller hands to the run (Draw must not replace a running search's graph). Writes nothing.
std::optional<ChosenTrees> ChooseTrees(QWidget* parent, const PluginRun& run,
                                       const QList<OfferedLibrary>& libraries, ChooseMode mode,
                                       ReportOptions reportOptions,
                                       const std::function<QString(const OpenFileRequest&)>& chooseFile);

// A batch run's choice: the tree (none for an entry that takes none) and the library window.
struct BatchChoice {
  std::optional<RunningProcDataTag> tree;
  TfmLibrary* library;
};

// Runs the chooser in batch mode over the library windows offered; treeTitle names the tree's
// group, empty for an entry that takes no tree. Cancelled or a window gone meanwhile: none.
std::optional<BatchChoice> ChooseBatch(QWidget* parent, const QList<OfferedLibrary>& libraries,
                                       const QString& treeTitle);
