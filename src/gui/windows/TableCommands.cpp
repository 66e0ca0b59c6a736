/*
 * Puts the table, plot, text and census commands into the main window's menus and opens the
 * windows they ask for. The constructor makes the menu actions and has AttachTo add the list
 * commands to each library window as it opens. The Open methods create a form, hand it to the main
 * window and return it, or null on failure. Signals tie the windows together: a graph chosen in a
 * plot moves its table, and a table asks for its plot through PlotRequested.
 */
#include "windows/TableCommands.h"

#include <QAction>
#include <QFileInfo>
#include <QInputDialog>
#include <QMdiSubWindow>
#include <filesystem>

#include "FileNames.h"
#include "graph/Messages.h"
#include "widgets/Grid.h"
#include "windows/Library.h"
#include "windows/Main.h"
#include "windows/PlotWindow.h"
#include "windows/TableWindow.h"
#include "windows/TextWindow.h"

// The main window is the QObject parent and deletes this object, so the reference main_ stays
// valid for the object's life.
TableCommands::TableCommands(TfmMain& main) : QObject(&main), main_(main) {
  // Cancelling gives nullopt, which no caller can take for a graph number.
  askGraphNumber = [](QWidget* parent, int count, int current) -> std::optional<int> {
    bool ok = false;
    const int k = QInputDialog::getInt(parent, tr("Go to Graph"), tr("Graph number (1 to %1):").arg(count),
                                       current, 1, count, 1, &ok);
    return ok ? std::optional<int>(k) : std::nullopt;
  };
  auto* table = new QAction(tr("&Table of Invariants"), this);
  table->setObjectName("miTable");
  table->setStatusTip(tr("The invariants of every graph of the active library window"));
  connect(table, &QAction::triggered, this, [this] {
    if (auto* library = qobject_cast<TfmLibrary*>(main_.ActiveChild())) OpenTable(library);
  });
  auto* plot = new QAction(tr("&Plot of Invariants"), this);
  plot->setObjectName("miPlot");
  plot->setStatusTip(tr("One invariant against another over the rows of the active table window"));
  connect(plot, &QAction::triggered, this, &TableCommands::miPlotClick);
  main_.AddExtrasCommand(table);
  main_.AddExtrasCommand(plot);
  auto* text = new QAction(tr("Open &Text Result..."), this);
  text->setObjectName("miOpenText");
  connect(text, &QAction::triggered, this, &TableCommands::miOpenTextClick);
  main_.AddOpenCommand(text);
  auto* census = new QAction(tr("Open &Census Plot..."), this);
  census->setObjectName("miOpenCensus");
  census->setStatusTip(tr("The joint histogram of a census result (quenlor-cli census --pair a,b)"));
  connect(census, &QAction::triggered, this, &TableCommands::miOpenCensusClick);
  main_.AddOpenCommand(census);
  // A library window gets its list commands through this signal alone, so the connection has to be
  // made before the first one opens.
  connect(&main_, &TfmMain::LibraryWindowOpened, this, &TableCommands::AttachTo);
}

// The actions are children of the library window and go with it, so the pointer captured by their
// handlers does not outlive it.
void TableCommands::AttachTo(TfmLibrary* library) {
  auto* table = new QAction(tr("Table of Invariants"), library);
  table->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  // Limits the key to the focused library window; with a wider context the same key in several
  // open windows would be ambiguous.
  table->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(table, &QAction::triggered, this, [this, library] { OpenTable(library); });
  auto* goTo = new QAction(tr("Go to Graph..."), library);
  goTo->setObjectName("miGoTo");
  goTo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  goTo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(goTo, &QAction::triggered, this, [this, library] {
    const int count = static_cast<int>(library->Index().entries.size());
    // The dialog's range starts at 1, so a selection of 0 is raised to it.
    const int current = std::max(library->Index().selected, 1);
    // The range is tested again because askGraphNumber can be replaced by a function that does not
    // keep to it.
    if (const std::optional<int> k = askGraphNumber(library, count, current); k && *k >= 1 && *k <= count)
      library->SelectGraph(*k);
  });
  library->AddListCommand(table);
  library->AddListCommand(goTo);
}

TableWindow* TableCommands::OpenTable(TfmLibrary* library) {
  auto* form = new TableWindow(library->FileName(), library);
  // Looks askGraphNumber up at the time of the call, so a replacement also reaches tables that are
  // already open.
  form->askGraphNumber = [this, form](int count, int current) {
    return askGraphNumber(form, count, current);
  };
  connect(form, &TableWindow::PlotRequested, this, [this, form] { OpenPlot(form); });
  // The form is placed in its window before Start finds out whether the library has graphs.
  // Deleting the sub-window then takes the form with it.
  QMdiSubWindow* window = main_.OpenChildWindow(form, {900, 500});
  if (!form->Start()) {
    delete window;
    return nullptr;
  }
  return form;
}

PlotWindow* TableCommands::OpenPlot(TableWindow* table) {
  auto* form = new PlotWindow(table);
  // With the table as context the connection ends when the table is destroyed, while the plot may
  // stay open. The plot counts graphs from 0 and GoToGraph from 1.
  connect(form, &PlotWindow::GraphChosen, table, [table](int graph) { table->GoToGraph(graph + 1); });
  main_.OpenChildWindow(form, {700, 500});
  return form;
}

PlotWindow* TableCommands::OpenCensusPlot(const std::string& path) {
  CensusCells cells;
  std::string error;
  // The file is read before a form exists, so a failure leaves nothing to clean up.
  if (!ReadCensusCells(path, cells, error)) {
    ShowMessage({.caption = "Open Census Plot", .text = error});
    return nullptr;
  }
  auto* form = new PlotWindow(cells, QFileInfo(FromPath(path)).fileName());
  main_.OpenChildWindow(form, {700, 500});
  return form;
}

TextWindow* TableCommands::OpenText(const std::string& path) {
  auto* form = new TextWindow;
  // A form that failed to open has no sub-window yet and is deleted directly.
  if (!form->Open(path)) {
    delete form;
    ShowMessage({.caption = "Open Text Result", .text = "Cannot read " + path + "."});
    return nullptr;
  }
  main_.OpenChildWindow(form, {700, 500});
  return form;
}

TableWindow* TableCommands::ActiveTable() const {
  if (auto* table = qobject_cast<TableWindow*>(main_.ActiveChild())) return table;
  // From a plot window, or the newest table otherwise.
  TableWindow* newest = nullptr;
  // Later matches replace earlier ones, so the last table in the list wins; without a table the
  // result is null.
  for (MdiChild* child : main_.ChildWindows())
    if (auto* table = qobject_cast<TableWindow*>(child)) newest = table;
  return newest;
}

void TableCommands::miPlotClick() {
  if (TableWindow* t = ActiveTable()) {
    OpenPlot(t);
    return;
  }
  // No table yet: the table of the active library window (else the newest), plotted once
  // computed.
  TfmLibrary* library = qobject_cast<TfmLibrary*>(main_.ActiveChild());
  if (!library && !main_.LibraryWindows().isEmpty()) library = main_.LibraryWindows().back();
  if (!library) {
    ShowMessage({.caption = "Plot of Invariants", .text = "No library window is open."});
    return;
  }
  TableWindow* table = OpenTable(library);
  if (!table) return;
  // Computed is emitted from a timer on this same thread, so it cannot slip in between this test
  // and the connection below. The connection is for a single shot because a later search for
  // duplicates emits Computed too and would open another plot.
  if (!table->Computing()) {
    OpenPlot(table);
    return;
  }
  connect(
      table, &TableWindow::Computed, this, [this, table] { OpenPlot(table); }, Qt::SingleShotConnection);
}

void TableCommands::miOpenTextClick() {
  // In the folder of the last run's report, with the report selected.
  const std::string& last = main_.Run().plugins().ReportPath;
  std::error_code error;
  // The overload with an error code reports an unreachable path as false instead of throwing.
  const bool lastThere = !last.empty() && std::filesystem::is_regular_file(last, error);
  const QFileInfo report(FromPath(last));
  const QString path = main_.chooseFile({tr("Text and Report Files (*.txt *.rep);;Any File (*)"),
                                         lastThere ? report.absolutePath() : FromPath(main_.AppDir()),
                                         {},
                                         {},
                                         tr("Open Text Result"),
                                         false,
                                         lastThere ? report.fileName() : QString()});
  if (!path.isEmpty()) OpenText(ToPath(path));
}

void TableCommands::miOpenCensusClick() {
  const QString path = main_.chooseFile({tr("Census Results (*.json);;Any File (*)"),
                                         FromPath(main_.AppDir()),
                                         {},
                                         {},
                                         tr("Open Census Plot")});
  if (!path.isEmpty()) OpenCensusPlot(ToPath(path));
}
