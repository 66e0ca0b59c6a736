/*
 * Shows one graph library in a child window, with the list of graphs on the left and a picture
 * pane on the right. The constructor only builds the widgets and records the path; Fill then reads
 * the index, fills the list and loads the first graph. After that, each change of the current row
 * goes through sgListSelectCell, which replaces current_ and sets state_ to match. Redraw looks at
 * state_ before anything else, so the state has to be set before it is called.
 */
#include "files/Library.h"

#include <QCloseEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "draw/Layout.h"
#include "files/LibraryFile.h"
#include "graph/Messages.h"
#include "graph/TreeChecks.h"
#include "platform/Grid.h"

TfmLibrary::TfmLibrary(const std::string& path, QWidget* parent) : MdiChild(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  index_.fileName = path;
  setWindowTitle(QFile::decodeName(QByteArray::fromStdString(path)));

  sgList = new StringGrid(150, 20);
  sgList->setSelectionBehavior(QAbstractItemView::SelectRows);
  sgList->setSelectionMode(QAbstractItemView::SingleSelection);
  sgList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sgList->setToolTip("List of Graphs in Library");
  sgList->setStatusTip("List of Graphs in Library");

  imView = new QLabel;
  imView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  imView->setFixedSize(2500, 2500);
  sbScroll = new QScrollArea;
  sbScroll->setWidget(imView);

  spSplit = new QSplitter(Qt::Horizontal);
  spSplit->setHandleWidth(3);
  // Without opaque resize the splitter reports a move when the handle is released, so spSplitMoved
  // runs once per drag.
  spSplit->setOpaqueResize(false);
  spSplit->setChildrenCollapsible(false);
  spSplit->addWidget(sgList);
  spSplit->addWidget(sbScroll);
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

TfmLibrary::~TfmLibrary() {
  if (current_) FreeGraph(*current_);
}

bool TfmLibrary::Fill() {
  // A copy, because ReadLibraryIndex takes index_ by reference and could otherwise change the path
  // while reading it.
  const std::string path = index_.fileName;
  ReadLibraryIndex(path, index_);
  if (index_.count <= 0) return false;
  current_.reset();
  sgList->Model().Reset(index_.count, {"Graphs", "Sizes"}, [this](int row, int column) {
    // The model counts graphs from 1 here and entries from 0, so row 1 reads entries[0].
    const LibraryEntry& entry = index_.entries[row - 1];
    return column == 0 ? " " + QString::fromLocal8Bit(entry.name) : QString::number(entry.size);
  });
  {
    // The first graph is shown below, once; the selection must not load it again.
    const QSignalBlocker quiet(sgList->selectionModel());
    sgList->setCurrentIndex(sgList->Model().index(0, 1));
  }
  // Model rows start at 0 and graphs at 1, hence the + 1. An invalid index has row -1 and arrives
  // as 0, which sgListSelectCell rejects.
  connect(sgList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { sgListSelectCell(current.column(), current.row() + 1); });
  sgListSelectCell(1, 1);
  return true;
}

void TfmLibrary::sgListSelectCell(int /*column*/, int row) {
  if (row < 1 || row > index_.count) return;
  if (current_) {
    FreeGraph(*current_);
    current_.reset();
    state_ = LibraryState::Empty;
  }
  current_ = std::make_unique<TreeTag>();
  index_.selected = row;
  LoadGraph(*current_, index_.entries, index_.count, row, index_.fileName);
  // An asymmetric graph stays in current_ but gets no tree test or layout, and its state keeps
  // Redraw from going on.
  if (IsSymmetric(*current_) == 0) {
    state_ = LibraryState::Asymmetric;
    ShowMessage("Assymmetric data in the graph stream.", "Warning!");
    return;
  }
  state_ = LibraryState::Drawn;
  TreeTag& graph = *current_;
  graph.isTree = IsTree(graph);
  if (graph.isTree) {
    // Rooting comes first because Classify works from the degrees that RootTree sets.
    RootTree(graph, 1);
    BuildLevels(graph);
    Classify(graph);
  } else {
    LayoutCircle(graph);
  }
  Redraw();
}

void TfmLibrary::spSplitMoved(int position) {
  const QList<int> sizes = spSplit->sizes();
  // The two panes keep their total width: with 600 in all and position 200 they become 200 and
  // 400.
  spSplit->setSizes({position, std::max(0, sizes[0] + sizes[1] - position)});
  sgList->SetColWidth(1, position / 3);
  // Subtracting the rounded third makes the columns add up to position exactly: 200 gives 66 and
  // 134.
  sgList->SetColWidth(0, position - position / 3);
  Redraw();
}

void TfmLibrary::Redraw() {
  if (state_ != LibraryState::Drawn) return;
}

bool TfmLibrary::event(QEvent* event) {
  // The window's own status bar shows the hint of the control under the mouse.
  if (event->type() == QEvent::StatusTip) {
    sbBar->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return MdiChild::event(event);
}

void TfmLibrary::resizeEvent(QResizeEvent* event) {
  MdiChild::resizeEvent(event);
  Redraw();
}

void TfmLibrary::closeEvent(QCloseEvent* event) {
  // Emitted while the window still exists; once the close is accepted, WA_DeleteOnClose deletes
  // it.
  emit Closing();
  event->accept();
}
