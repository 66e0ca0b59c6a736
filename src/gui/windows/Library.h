#pragma once
// The library window: the graphs of one library file listed with their sizes,
// the selected one checked, rooted if it is a tree, and drawn beside the list.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "PictureExport.h"
#include "draw/Render.h"
#include "formats/FileStamp.h"
#include "graph/Graph.h"
#include "widgets/MdiChild.h"

class PictureCommands;
class PictureView;
class QAction;
class QSplitter;
class QStatusBar;
class StringGrid;

// What the window shows of its current graph.
enum class LibraryState : uint8_t {
  Empty = 0,       // no graph shown
  Drawn = 1,       // the current graph passed the symmetry check and is drawn
  Asymmetric = 3,  // the current graph was refused; the picture is the previous one
};

class TfmLibrary : public MdiChild {
  Q_OBJECT

 public:
  // The window reads the file named path; its caption is that path.
  explicit TfmLibrary(const std::string& path, QWidget* parent = nullptr);
  ~TfmLibrary() override;

  // Reads the index and lists the graphs, then selects the first one. False when
  // the library holds no graphs (or cannot be read): the opener then drops the window.
  bool Fill();

  // Loads graph row (1-based) of the index and shows it; other rows are ignored.
  void sgListSelectCell(int column, int row);
  // The splitter stands at position: the list takes that width, two thirds of it
  // for the names.
  void spSplitMoved(int position);

  // Writes the picture as it stands, whole, to path, in any format of the picture menu.
  // False, after a message box, when it cannot be written (or is too large for one PNG file).
  bool SavePicture(const std::string& path, PictureFormat format);
  // The picture menu: save, export, Copy Picture (Ctrl+Shift+C).
  PictureCommands& Picture() { return *commands_; }

  const LibraryIndex& Index() const { return index_; }
  const std::string& FileName() const { return index_.fileName; }
  // The file as Fill found it: a window is found by its file, whatever name reaches it.
  const FileIdentity& Identity() const { return identity_; }
  // Adds command to the list's own context menu (the picture keeps its menu).
  void AddListCommand(QAction* command);
  // Makes graph (from 1) the current row, shown in the list, and draws it.
  void SelectGraph(int graph);
  LibraryState State() const { return state_; }
  // The graph loaded for the selected row; null before the first selection.
  const TreeTag* CurrentGraph() const { return current_.get(); }

  // What the library and its selected graph are, and what the picture shows of it.
  std::string GraphInfo() const;
  // "Graph Info...": that text in a box captioned "Graph Info".
  void miGraphInfoClick();

  // The save dialog goes through this; tests put the chosen name here.
  std::function<QString(PictureFormat)> chooseSaveFile;

 signals:
  // The window is about to close; it still counts among the frame's children.
  void Closing();

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Redraw();

  // Named as the controls are, so that tests find them.
  StringGrid* sgList;  // the graphs' names and sizes
  QSplitter* spSplit;  // between the list and the picture
  QStatusBar* sbBar;
  PictureView* imView;  // the picture of the selected graph
  QAction* miGraphInfo;
  // "Root at centre": trees drawn rooted at their centre instead of vertex 1.
  QAction* miRootAtCentre;

  LibraryIndex index_;
  FileIdentity identity_;
  std::shared_ptr<TreeTag> current_;
  // The graph the picture shows: the current one, or the last drawn while the
  // current one is refused. The picture is repainted from it when scrolled.
  std::shared_ptr<TreeTag> pictured_;
  DrawStateTag drawState_;
  LibraryState state_ = LibraryState::Empty;
  PictureCommands* commands_;
};
