/*
 * Draws a scatter of two whole-number quantities and lists the graphs behind a clicked point. The
 * points come either from the shown rows of a table window, through SetAxes, or from the cells
 * that ReadCensusCells takes out of a census file; a non-empty witnesses_ marks the second kind.
 * Painting, clicking and saving share scatter_, selected_ and the same Frame, so a click is looked
 * up in the layout that was drawn. Choosing a listed graph of a table plot emits GraphChosen with
 * its table row.
 */
#include "windows/PlotWindow.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <numeric>

#include "FileNames.h"
#include "PictureExport.h"
#include "RasterCanvas.h"
#include "census/CensusFile.h"
#include "graph/Messages.h"
#include "text/Text.h"
#include "widgets/FileDialog.h"
#include "windows/TableWindow.h"

namespace {

// The most graphs a point lists; the rest are counted.
constexpr int kListed = 1000;

}  // namespace

// Flattens the joint histograms of all orders into four parallel vectors, one entry per cell, so a
// pair of values found in two orders gives two entries. cells is emptied first, but may be partly
// filled when a malformed cell makes the result false.
bool ReadCensusCells(const std::string& path, CensusCells& cells, std::string& error) {
  cells = {};
  CensusResult census;
  if (!ReadCensusResult(path, census, error)) {
    error += ".";
    return false;
  }
  if (census.request.pair.size() != 2) {
    error = path + " holds no joint histogram (a census run with --pair a,b).";
    return false;
  }
  cells.xName = census.request.pair[0];
  cells.yName = census.request.pair[1];
  // Values small enough that the plot's spans of them fit in 64 bits (a census's counts do).
  constexpr int64_t kLimit = int64_t{1} << 62;
  for (const OrderTally& o : census.tally) {
    for (const auto& [at, cell] : o.pair) {
      // What passes is at most 2^62 - 1 either way, so the difference of two values is at most
      // 2^63 - 2.
      if (at.first <= -kLimit || at.first >= kLimit || at.second <= -kLimit || at.second >= kLimit) {
        error =
            path + " has a malformed cell in its joint histogram of order " + std::to_string(o.order) + ".";
        return false;
      }
      cells.x.push_back(at.first);
      cells.y.push_back(at.second);
      cells.count.push_back(cell.count);
      // The plot's list shows this text as it stands; a long graph6 string is cut to 200
      // characters.
      cells.witness.push_back("n=" + std::to_string(o.order) + " k=" + std::to_string(cell.first.index) +
                              " " + cell.first.graph6.substr(0, 200));
    }
  }
  return true;
}

void PlotCanvas::paintEvent(QPaintEvent*) {
  const PlotFrame frame = window_.Frame();
  RasterCanvas raster({0, 0, frame.width, frame.height});
  DrawScatter(raster, window_.scatter_, frame, window_.xName_, window_.yName_, window_.selected_);
  QPainter(this).drawImage(0, 0, raster.Image());
}

void PlotCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    window_.ClickAt(event->position().toPoint().x(), event->position().toPoint().y());
}

PlotWindow::PlotWindow(TableWindow* table, QWidget* parent) : MdiChild(parent), table_(table) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("plotWindow");
  SetTag(kPlotWindowTag);
  setWindowTitle(tr("Plot of %1").arg(table ? table->windowTitle() : QString()));
  xBox = new QComboBox;
  yBox = new QComboBox;
  xBox->setObjectName("xBox");
  yBox->setObjectName("yBox");
  for (const ColumnInfo& info : AllColumns()) {
    // The scatter plots whole numbers.
    const bool whole = info.type == ColumnType::Integer || info.type == ColumnType::Boolean;
    // Without a table no column passes, and the boxes stay empty for the census constructor to
    // fill.
    if (!whole || !table || table->Table().Find(info.column) < 0) continue;
    xBox->addItem(info.name, static_cast<int>(info.column));
    yBox->addItem(info.name, static_cast<int>(info.column));
  }
  canvas = new PlotCanvas(*this);
  canvas->setMinimumSize(300, 200);
  graphs = new QListWidget;
  graphs->setObjectName("graphs");
  graphs->setMaximumWidth(220);
  info = new QLabel;
  info->setObjectName("info");

  auto* axes = new QHBoxLayout;
  axes->addWidget(new QLabel(tr("x:")));
  axes->addWidget(xBox);
  axes->addWidget(new QLabel(tr("y:")));
  axes->addWidget(yBox);
  axes->addWidget(info, 1);
  auto* body = new QHBoxLayout;
  body->addWidget(canvas, 1);
  body->addWidget(graphs);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(axes);
  layout->addLayout(body, 1);

  auto axesChanged = [this] {
    SetAxes(static_cast<Column>(xBox->currentData().toInt()),
            static_cast<Column>(yBox->currentData().toInt()));
  };
  connect(xBox, &QComboBox::currentIndexChanged, this, axesChanged);
  connect(yBox, &QComboBox::currentIndexChanged, this, axesChanged);
  connect(graphs, &QListWidget::currentRowChanged, this, [this](int row) {
    // An emptied list gives row -1, and the rows of a census plot are no table rows, so neither
    // emits.
    if (row < 0 || selected_ < 0 || !witnesses_.empty()) return;
    const ScatterPoint& p = scatter_.points[static_cast<size_t>(selected_)];
    // The closing "... and more" entry sits at row kListed and stands for no single graph.
    if (row < p.rowCount && row < kListed)
      emit GraphChosen(scatter_.rows[static_cast<size_t>(p.first + row)]);
  });

  auto* save = new QAction(tr("Save Picture..."), this);
  connect(save, &QAction::triggered, this, [this] {
    const QString path = chooseSaveFile();
    if (!path.isEmpty()) SavePicture(ToPath(path));
  });
  canvas->addAction(save);
  canvas->setContextMenuPolicy(Qt::ActionsContextMenu);
  chooseSaveFile = [this] {
    return ChooseFileToSave(
        this, tr("Save Picture"), tr("PNG Image (*.png);;SVG Image (*.svg)"), "png",
        table_ ? QFileInfo(FromPath(table_->Index().fileName)).absolutePath() : QString());
  };

  // Setting xBox with its signals on would run SetAxes with yBox still at its first entry, and so
  // overwrite y_ before the line for yBox looks it up.
  const QSignalBlocker quietX(xBox), quietY(yBox);
  xBox->setCurrentIndex(std::max(0, xBox->findText(InfoOf(x_).name)));
  yBox->setCurrentIndex(std::max(0, yBox->findText(InfoOf(y_).name)));
  SetAxes(x_, y_);
}

PlotWindow::PlotWindow(const CensusCells& cells, const QString& title, QWidget* parent)
    : PlotWindow(nullptr, parent) {
  SetTag(kCensusPlotTag);
  setWindowTitle(tr("Plot of %1").arg(title));
  // The first item added to an empty box becomes current; with signals on, that would run SetAxes
  // and replace the census names with column names.
  const QSignalBlocker quietX(xBox), quietY(yBox);
  xName_ = cells.xName;
  yName_ = cells.yName;
  xBox->addItem(QString::fromStdString(xName_));
  yBox->addItem(QString::fromStdString(yName_));
  xBox->setEnabled(false);
  yBox->setEnabled(false);
  witnesses_ = cells.witness;
  std::vector<int32_t> rows(cells.x.size());
  // Numbering the cells from 0 makes scatter_.rows index witnesses_, where a table plot holds
  // table rows instead.
  std::iota(rows.begin(), rows.end(), 0);
  scatter_ = MakeScatter(cells.x, cells.y, rows, cells.count);
  int64_t trees = 0;
  for (int64_t c : cells.count) trees += c;
  info->setText(QString::fromStdString(CountOf(trees, "tree") + " at " +
                                       CountOf(static_cast<long long>(scatter_.points.size()), "point")));
  canvas->update();
}

void PlotWindow::SetAxes(Column x, Column y) {
  x_ = x;
  y_ = y;
  xName_ = InfoOf(x).name;
  yName_ = InfoOf(y).name;
  selected_ = -1;
  graphs->clear();
  if (!table_) return;
  const InvariantTable& table = table_->Table();
  const int cx = table.Find(x), cy = table.Find(y);
  std::vector<int64_t> xs, ys;
  std::vector<int32_t> rows;
  // Takes the rows shown at this moment. A row without a number in either column is left out, so
  // the info text may count fewer graphs than the table shows; the three vectors stay parallel.
  for (int32_t r : table_->Shown()) {
    int64_t a = 0, b = 0;
    if (cx < 0 || cy < 0 || !table.Number(r, cx, a) || !table.Number(r, cy, b)) continue;
    xs.push_back(a);
    ys.push_back(b);
    rows.push_back(r);
  }
  scatter_ = MakeScatter(xs, ys, rows);
  info->setText(QString::fromStdString(CountOf(static_cast<long long>(rows.size()), "graph") + " at " +
                                       CountOf(static_cast<long long>(scatter_.points.size()), "point")));
  canvas->update();
}

PlotFrame PlotWindow::Frame() const { return FrameFor(scatter_, canvas->width(), canvas->height()); }

// Returns the point's number, or -1 when none is hit, which also drops the selection but leaves
// the info text. selected_ is set before the list is filled because setCurrentRow at the end runs
// the handler that reads it: a click on a point of a table plot thus chooses its first graph at
// once.
int64_t PlotWindow::ClickAt(int px, int py) {
  const int64_t point = PointAt(scatter_, Frame(), px, py);
  selected_ = point;
  graphs->clear();
  canvas->update();
  if (point < 0) return -1;
  const ScatterPoint& p = scatter_.points[static_cast<size_t>(point)];
  info->setText(tr("%1 = %2, %3 = %4: %5")
                    .arg(QString::fromStdString(xName_))
                    .arg(p.x)
                    .arg(QString::fromStdString(yName_))
                    .arg(p.y)
                    .arg(QString::fromStdString(CountOf(p.count, witnesses_.empty() ? "graph" : "tree"))));
  if (!witnesses_.empty()) {
    // rowCount counts cells while count counts trees: a cell of 500 trees adds a single witness to
    // the list.
    for (int64_t i = 0; i < std::min<int64_t>(p.rowCount, kListed); ++i)
      graphs->addItem(QString::fromStdString(
          witnesses_[static_cast<size_t>(scatter_.rows[static_cast<size_t>(p.first + i)])]));
    graphs->setCurrentRow(0);
    return point;
  }
  // The conditional yields a temporary copy of the entries, which the reference keeps alive to the
  // end of the function.
  const auto& entries = table_ ? table_->Index().entries : LibraryEntries();
  for (int64_t i = 0; i < std::min<int64_t>(p.count, kListed); ++i) {
    const int32_t g = scatter_.rows[static_cast<size_t>(p.first + i)];
    const QString name = static_cast<size_t>(g) < entries.size()
                             ? QString::fromLocal8Bit(entries.Name(static_cast<size_t>(g)))
                             : QString();
    graphs->addItem(QString("%1  %2").arg(g + 1).arg(name));
  }
  if (p.count > kListed) graphs->addItem(tr("... and %1 more").arg(p.count - kListed));
  graphs->setCurrentRow(0);
  return point;
}

// Draws at the canvas's present size and with the present selection, as on screen. A name without
// the extension .svg is written as PNG, and an outcome other than Written shows the box and
// returns false.
bool PlotWindow::SavePicture(const std::string& path) {
  const PlotFrame frame = Frame();
  const PictureSource source{
      [&](Canvas& canvas) { DrawScatter(canvas, scatter_, frame, xName_, yName_, selected_); },
      frame.width,
      frame.height,
      {}};
  const PictureFormat format = HasExtension(path, ".svg") ? PictureFormat::Svg : PictureFormat::Png;
  const bool written = ExportPicture(source, format, path) == ExportOutcome::Written;
  if (!written) ShowMessage({.caption = "Save Picture", .text = "Cannot write " + path + "."});
  return written;
}
