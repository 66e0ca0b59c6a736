/*
 * Shows one library file as a table of graph names and sizes beside a picture of the selected
 * graph. The constructor only builds the controls and records the path; Fill has to run next,
 * since it reads the index, connects the table's selection and draws graph 1. From then on a
 * change of row ends in sgListSelectCell, which loads the graph, has it checked and drawn, and
 * sets state_. current_ is the graph loaded last and pictured_ the one drawn last; they differ
 * while a refused graph is selected. Resizing and moving the splitter repaint through Redraw
 * without reading the file again.
 */
#include "windows/Library.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "FileNames.h"
#include "draw/GraphInfo.h"
#include "draw/SelectedGraph.h"
#include "formats/LibraryFile.h"
#include "graph/Messages.h"
#include "graph/TreeChecks.h"
#include "widgets/FileDialog.h"
#include "widgets/Grid.h"
#include "windows/PictureCommands.h"
#include "windows/PictureView.h"

TfmLibrary::TfmLibrary(const std::string& path, QWidget* parent) : MdiChild(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  index_.fileName = path;
  setWindowTitle(FromPath(path));

  sgList = new StringGrid(150, 20);
  sgList->setObjectName("sgList");
  sgList->setSelectionBehavior(QAbstractItemView::SelectRows);
  sgList->setSelectionMode(QAbstractItemView::SingleSelection);
  sgList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A vertical scroll bar only: the two columns are wider than the room it leaves, and a
  // table would scroll them sideways to show a clicked cell whole. Their place stays fixed.
  QScrollBar* sideways = sgList->horizontalScrollBar();
  // Setting the range emits rangeChanged once more, this time with max 0, and the test ends the
  // exchange there.
  connect(sideways, &QScrollBar::rangeChanged, this, [sideways](int, int max) {
    if (max != 0) sideways->setRange(0, 0);
  });
  sgList->setToolTip(tr("List of Graphs in Library"));
  sgList->setStatusTip(tr("List of Graphs in Library"));

  imView = new PictureView(drawState_);
  imView->setObjectName("imView");
  commands_ = new PictureCommands(
      this, imView, [this] { return SourceOfDrawing(drawState_, imView->Width(), imView->Height()); },
      [this] { return pictured_ ? QString::fromLocal8Bit(pictured_->name) : QString("graph"); },
      [this] { return QFileInfo(FromPath(index_.fileName)).absolutePath(); });
  imView->AddZoomCommands(this);
  // Off by default: the classic drawing roots every tree at vertex 1.
  miRootAtCentre = new QAction(tr("Root at centre"), this);
  miRootAtCentre->setObjectName("miRootAtCentre");
  miRootAtCentre->setCheckable(true);
  connect(miRootAtCentre, &QAction::toggled, this, [this] { sgListSelectCell(1, index_.selected); });
  imView->addAction(miRootAtCentre);
  commands_->SetEnabled(false);
  // The default dialog moves into the window's public member and commands_ calls back through that
  // member, so a function assigned to chooseSaveFile later still takes effect.
  chooseSaveFile = commands_->chooseSaveFile;
  commands_->chooseSaveFile = [this](PictureFormat format) { return chooseSaveFile(format); };
  // On demand, since the window stays silent about what it leaves out.
  miGraphInfo = new QAction(tr("Graph Info..."), this);
  miGraphInfo->setObjectName("miGraphInfo");
  connect(miGraphInfo, &QAction::triggered, this, &TfmLibrary::miGraphInfoClick);
  imView->addAction(miGraphInfo);

  spSplit = new QSplitter(Qt::Horizontal);
  spSplit->setObjectName("spSplit");
  spSplit->setHandleWidth(3);
  spSplit->setOpaqueResize(false);
  spSplit->setChildrenCollapsible(false);
  spSplit->addWidget(sgList);
  spSplit->addWidget(imView);
  spSplit->setStretchFactor(1, 1);
  spSplit->setSizes({300, 300});
  connect(spSplit, &QSplitter::splitterMoved, this, [this](int position) { spSplitMoved(position); });

  sbBar = new QStatusBar;
  sbBar->setSizeGripEnabled(false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(spSplit, 1);
  layout->addWidget(sbBar);
}

// The view refers to the drawing state; it goes first.
TfmLibrary::~TfmLibrary() { delete imView; }

bool TfmLibrary::Fill() {
  const std::string path = index_.fileName;
  identity_ = IdentityOf(path);
  LibraryNotes notes;
  ReadLibraryIndex(path, index_, &notes);
  // Shown once, as the window opens: a .drg library has nothing to skip.
  if (notes.skippedCount > 0) ShowMessage({.caption = "Skipped Lines", .text = notes.Summary(path)});
  if (index_.count <= 0) return false;
  current_.reset();
  sgList->Model().Reset(index_.count, {tr("Graphs"), tr("Sizes")}, [this](int row, int column) {
    const LibraryEntry& entry = index_.entries[row - 1];
    return column == 0 ? " " + QString::fromLocal8Bit(entry.name) : QString::number(entry.size);
  });
  {
    // The first graph is shown below, once; the selection must not load it again.
    const QSignalBlocker quiet(sgList->selectionModel());
    sgList->setCurrentIndex(sgList->Model().index(0, 1));
  }
  // Model rows count from 0 and graphs from 1. An invalid index has row -1 and arrives as graph 0,
  // which sgListSelectCell ignores. Connected once per call, so Fill is to run only once for a
  // window.
  connect(sgList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { sgListSelectCell(current.column(), current.row() + 1); });
  sgListSelectCell(1, 1);
  return true;
}

void TfmLibrary::AddListCommand(QAction* command) {
  sgList->addAction(command);
  sgList->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// Only moves the current row; the loading and drawing follow from the connection made in Fill.
// Graph 3 is model row 2. Choosing the row that is already current emits nothing, so that graph is
// not loaded again.
void TfmLibrary::SelectGraph(int graph) {
  const QModelIndex at = sgList->Model().index(graph - 1, 1);
  sgList->setCurrentIndex(at);
  sgList->scrollTo(at);
}

void TfmLibrary::sgListSelectCell(int /*column*/, int row) {
  if (row < 1 || row > index_.count) return;
  state_ = LibraryState::Empty;
  // A new object for each selection: pictured_ may still share the previous one, which has to stay
  // unchanged while the picture shows it.
  current_ = std::make_shared<TreeTag>();
  index_.selected = row;
  TreeTag& graph = *current_;
  LoadGraph(graph, index_.entries, index_.count, row, index_.fileName);
  const GraphKind kind = CheckAndDrawGraphFirst(drawState_, graph, *imView);
  if (kind == GraphKind::Asymmetric) {
    // The picture, pictured_ and the picture commands stay as they were. If no graph has been
    // drawn yet, the commands therefore remain disabled.
    state_ = LibraryState::Asymmetric;
    return;
  }
  if (kind == GraphKind::Tree && miRootAtCentre->isChecked()) {
    // Rooted afresh from the file's lists, so that the children keep their file order.
    const int32_t centre = TreeCentre(graph);
    // With centre 1 the first drawing already stands. With centre 4, say, the graph is loaded a
    // second time, rooted at 4 and drawn over the first picture.
    if (centre != 1) {
      LoadGraph(graph, index_.entries, index_.count, row, index_.fileName);
      RootIfTree(graph, centre);
      RedrawGraph(drawState_, graph, *imView);
    }
  }
  state_ = LibraryState::Drawn;
  pictured_ = current_;
  commands_->SetEnabled(true);
}

std::string TfmLibrary::GraphInfo() const {
  if (!current_) return "Library: " + index_.fileName + "\nGraphs: " + std::to_string(index_.count);
  // The subject borrows plain pointers from current_ and pictured_ for this call. The kind starts
  // as a general graph and is narrowed below; pictured is passed for a refused graph only, and is
  // null if nothing was drawn before it.
  GraphInfoSubject subject{index_.fileName, index_.count,     index_.selected,
                           current_.get(),  GraphKind::Graph, nullptr};
  if (state_ == LibraryState::Asymmetric) {
    subject.kind = GraphKind::Asymmetric;
    subject.pictured = pictured_.get();
  } else if (current_->isTree == 1) {
    subject.kind = GraphKind::Tree;
  }
  return GraphInfoText(subject);
}

void TfmLibrary::miGraphInfoClick() { ShowMessage({.caption = "Graph Info", .text = GraphInfo()}); }

void TfmLibrary::spSplitMoved(int position) {
  const QList<int> sizes = spSplit->sizes();
  // At position 200 with panes of 300 and 300, the list gets 200 and the picture 400. The size
  // column then takes 200 / 3 = 66 and the names the remaining 134, so rounding leaves no gap.
  spSplit->setSizes({position, std::max(0, sizes[0] + sizes[1] - position)});
  sgList->SetColWidth(1, position / 3);
  sgList->SetColWidth(0, position - position / 3);
  Redraw();
}

void TfmLibrary::Redraw() {
  // In the Asymmetric state current_ is not the graph in the picture, and drawing it would replace
  // the previous one. Resizes before Fill find the state Empty and stop here too.
  if (state_ != LibraryState::Drawn) return;
  RedrawGraph(drawState_, *current_, *imView);
}

bool TfmLibrary::SavePicture(const std::string& path, PictureFormat format) {
  return commands_->Save(path, format);
}

bool TfmLibrary::event(QEvent* event) {
  // The window's own status bar shows the hint of the control under the mouse.
  if (event->type() == QEvent::StatusTip) {
    sbBar->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
    // Returning true ends the event here, so that the hint does not travel on to the frame's
    // status bar.
    return true;
  }
  return MdiChild::event(event);
}

void TfmLibrary::resizeEvent(QResizeEvent* event) {
  MdiChild::resizeEvent(event);
  Redraw();
}

void TfmLibrary::closeEvent(QCloseEvent* event) {
  emit Closing();
  event->accept();
}
