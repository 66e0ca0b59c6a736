#include "windows/Main.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <filesystem>

#include "formats/ReportFile.h"
#include "graph/Messages.h"
#include "plugins/DateTime.h"
#include "widgets/MdiChild.h"
#include "widgets/ProcessRunner.h"
#include "windows/About.h"
#include "windows/DrawCommand.h"
#include "windows/Library.h"
#include "windows/PluginRun.h"
#include "windows/Report.h"
#include "windows/Statistic.h"

namespace {

// A hint "short|long": the short part is the tool tip, the long part what the status bar shows.
void SetHint(QAction* action, const QString& hint) {
  const qsizetype bar = hint.indexOf('|');
  action->setToolTip(bar < 0 ? hint : hint.left(bar));
  action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

QString FromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string ToPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

TfmMain::TfmMain(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(" Quenlor (MDI Version)");
  mdiArea = new QMdiArea(this);
  setCentralWidget(mdiArea);
  sbBar = statusBar();
  BuildMenus();
  chooseFile = [this](const OpenFileRequest& request) { return ChooseFileToOpen(this, request); };
  FormCreate();
}

void TfmMain::BuildMenus() {
  miFile = menuBar()->addMenu("&File");
  SetHint(miFile->menuAction(), "File related commands");
  miOpen = miFile->addMenu("&Open");
  SetHint(miOpen->menuAction(), "Open|Open a file");
  // Shown beside the caption; the item has no command, so the key does nothing.
  miOpen->menuAction()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  miLibrary = miOpen->addAction("&Library", this, &TfmMain::miLibraryClick);
  miReport = miOpen->addAction("&Report", this, &TfmMain::miReportClick);
  miFile->addSeparator();
  miExit = miFile->addAction("&Exit", this, &TfmMain::miExitClick);
  SetHint(miExit, "Exit|Exit application");

  miTools = menuBar()->addMenu("&Tools");
  SetHint(miTools->menuAction(), "Work Commands");
  miRunSearch = miTools->addMenu("&Run Search");
  miRunBatch = miTools->addAction("Run &Batch");
  miGenerate = miTools->addMenu("&Generate");
  miDraw = miTools->addAction("&Draw", this, [this] { miDrawClick(*this); });
  miStat = miTools->addAction("&Statistics", this, &TfmMain::miStatClick);
  miTools->setDefaultAction(miStat);
  // The plug-in menus stay disabled until plug-ins are registered in them.
  miRunSearch->menuAction()->setEnabled(false);
  miRunBatch->setEnabled(false);
  miGenerate->menuAction()->setEnabled(false);
  miDraw->setEnabled(false);

  miWindow = menuBar()->addMenu("&Window");
  SetHint(miWindow->menuAction(), "Window related commands");
  miCascade = new QAction("&Cascade", this);
  SetHint(miCascade, "Cascade");
  connect(miCascade, &QAction::triggered, this, &TfmMain::miCascadeClick);
  miTileH = new QAction("Tile ", this);
  SetHint(miTileH, "Tile Horizontally");
  connect(miTileH, &QAction::triggered, this, &TfmMain::miTileHClick);
  miWindow->addAction(miCascade);
  miWindow->addAction(miTileH);
  connect(miWindow, &QMenu::aboutToShow, this, &TfmMain::miWindowPopup);

  miHelp = menuBar()->addMenu("&Help");
  SetHint(miHelp->menuAction(), "Help topics");
  miAbout = miHelp->addAction("&About...", this, &TfmMain::miAboutClick);
  SetHint(miAbout, "About|Displays program information, version number, and copyright");
}

void TfmMain::FormCreate() {
  // The working directory, not the program's folder, and however long it is.
  std::error_code error;
  const std::filesystem::path directory = std::filesystem::current_path(error);
  appDir_ = error ? std::string() : directory.string();
  if (appDir_.empty() || appDir_.back() != '/') appDir_ += '/';
  // Queued: the completion shows modal windows, which must not run inside QProcess's own signal.
  pluginProcess = new ProcessRunner(this);
  connect(
      pluginProcess, &ProcessRunner::Finished, this, [this] { PluginIdle(*this); }, Qt::QueuedConnection);
  LoadPluginMenu(*this, kSearchIni, miRunSearch, plugins.SearchPlugins, RunSearchPlugin);
  LoadPluginMenu(*this, kGeneratorIni, miGenerate, plugins.GeneratorPlugins, RunGeneratorPlugin);
  sessionStart_ = NowDateTime();
}

bool TfmMain::event(QEvent* event) {
  // Once a plug-in has started, the status bar keeps the run's text.
  if (event->type() == QEvent::StatusTip && !autoHint_) return true;
  return QMainWindow::event(event);
}

QList<MdiChild*> TfmMain::ChildWindows() const {
  QList<MdiChild*> children;
  for (QMdiSubWindow* window : mdiArea->subWindowList(QMdiArea::CreationOrder)) {
    if (auto* child = dynamic_cast<MdiChild*>(window->widget())) children.append(child);
  }
  return children;
}

QList<TfmLibrary*> TfmMain::LibraryWindows() const {
  QList<TfmLibrary*> libraries;
  for (MdiChild* child : ChildWindows()) {
    if (child->Tag() != kLibraryWindowTag) continue;
    if (auto* library = dynamic_cast<TfmLibrary*>(child)) libraries.append(library);
  }
  return libraries;
}

QMdiSubWindow* TfmMain::AddChildWindow(MdiChild* form, QSize size) {
  QMdiSubWindow* window = mdiArea->addSubWindow(form);
  window->resize(size);
  window->show();
  return window;
}

TfmLibrary* TfmMain::OpenLibraryWindow(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return nullptr;
  auto* form = new TfmLibrary(path);
  connect(form, &TfmLibrary::Closing, this, [this] {
    if (mdiArea->subWindowList().size() == 1) UpdateTools(ToolsEvent::LastLibraryClosed);
  });
  QMdiSubWindow* window = AddChildWindow(form, {600, 400});
  if (!form->Fill()) {
    // An empty or unreadable library: the window goes again, without a message.
    delete window;
    return nullptr;
  }
  return form;
}

TfmReport* TfmMain::OpenReportWindow(const std::string& path) {
  ReportFile report = ReadReport(path);
  if (report.status != ReportStatus::Ok) {
    ShowMessage("Error", "error in report");
    return nullptr;
  }
  auto* form = new TfmReport;
  form->SetTag(kReportWindowTag);
  form->setWindowTitle(FromPath(path) + "   Opened at: " + QString::fromStdString(TimeText(NowDateTime())));
  QMdiSubWindow* window = AddChildWindow(form, {696, 480});
  const QRect area = mdiArea->viewport()->rect();
  window->move(std::max(0, (area.width() - window->width()) / 2),
               std::max(0, (area.height() - window->height()) / 2));
  form->FillReport(std::move(report));
  return form;
}

void TfmMain::UpdateTools(ToolsEvent event) {
  switch (event) {
    case ToolsEvent::LibraryChosen:
      miDraw->setEnabled(true);
      if (!processHandle) {
        miRunSearch->menuAction()->setEnabled(true);
        miRunBatch->setEnabled(true);
      }
      break;
    case ToolsEvent::LastLibraryClosed:
      miRunSearch->menuAction()->setEnabled(false);
      miRunBatch->setEnabled(false);
      miDraw->setEnabled(false);
      break;
    case ToolsEvent::PluginStarted:
      miRunSearch->menuAction()->setEnabled(false);
      miRunBatch->setEnabled(false);
      miGenerate->menuAction()->setEnabled(false);
      break;
    case ToolsEvent::PluginCompleted:
      miRunSearch->menuAction()->setEnabled(true);
      miRunBatch->setEnabled(true);
      miGenerate->menuAction()->setEnabled(true);
      break;
  }
}

void TfmMain::ShowStatusText(const QString& text) { sbBar->showMessage(text); }

void TfmMain::miLibraryClick() {
  const QString file =
      chooseFile({"Graph Library (*.drg);;Any File (*)", FromPath(appDir_ + "data"), "drg", ".drg"});
  if (file.isEmpty()) return;
  OpenLibraryWindow(ToPath(file));
  // Also when no window could be opened.
  UpdateTools(ToolsEvent::LibraryChosen);
}

void TfmMain::miReportClick() {
  const QString file = chooseFile({"Report File (*.rep);;Any File (*)", FromPath(appDir_), "rep", ".rep"});
  if (!file.isEmpty()) OpenReportWindow(ToPath(file));
}

void TfmMain::miExitClick() { close(); }

void TfmMain::miCascadeClick() { mdiArea->cascadeSubWindows(); }

void TfmMain::miTileHClick() {
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* window : mdiArea->subWindowList(QMdiArea::CreationOrder)) {
    if (window->isVisible() && !window->isMinimized()) windows.append(window);
  }
  if (windows.isEmpty()) return;
  // One above the other, each the whole width of the frame.
  const QRect area = mdiArea->viewport()->rect();
  const int height = area.height() / static_cast<int>(windows.size());
  int top = 0;
  for (QMdiSubWindow* window : windows) {
    window->showNormal();
    window->setGeometry(0, top, area.width(), height);
    top += height;
  }
}

void TfmMain::miAboutClick() {
  TAboutBox box(this);
  box.exec();
}

void TfmMain::miStatClick() {
  TfmStat stat(processHandle != nullptr, sessionStart_, processStart, this);
  MenuStatWindow = &stat;
  if (!processHandle) {
    stat.Fill(processCount, "None.", "0:0:0::0", false);
  } else {
    stat.currentTime = NowDateTime();
    stat.Fill(processCount, QString::fromStdString(processName),
              QString::fromStdString(TimeText(stat.currentTime - processStart)), true);
  }
  stat.exec();
  MenuStatWindow = nullptr;
}

void TfmMain::miWindowPopup() {
  miWindow->clear();
  miWindow->addAction(miCascade);
  miWindow->addAction(miTileH);
  const QList<QMdiSubWindow*> windows = mdiArea->subWindowList(QMdiArea::CreationOrder);
  if (!windows.isEmpty()) miWindow->addSeparator();
  int number = 0;
  for (QMdiSubWindow* window : windows) {
    ++number;
    QString title = window->windowTitle();
    QAction* entry = miWindow->addAction(QString("&%1 %2").arg(number).arg(title.replace('&', "&&")));
    entry->setCheckable(true);
    entry->setChecked(window == mdiArea->activeSubWindow());
    connect(entry, &QAction::triggered, this,
            [this, window = QPointer<QMdiSubWindow>(window)] { mdiArea->setActiveSubWindow(window); });
  }
}
