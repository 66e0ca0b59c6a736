/*
 * Runs the frame of an MDI program: its menus, the child windows for libraries, reports and
 * drawings, and the plug-in runs started from Tools. The constructor builds the menus before
 * FormCreate, which creates run_, loads the plug-ins and fills their submenus. A search goes from
 * the tree chooser to run_, a generator from its own dialog; the signals of run_ come back to
 * RunStarted and RunFinished. Those two, like the opening and closing of libraries, switch the
 * Tools entries through UpdateTools, which also tells listeners. Libraries and windows opened by
 * OpenChildWindow are cascaded from lastPlacedWindow_, while reports are centred.
 */
#include "windows/Main.h"

#include <sys/stat.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <filesystem>

#include "FileNames.h"
#include "formats/LibraryFile.h"
#include "formats/NautyLibrary.h"
#include "formats/ReportFile.h"
#include "graph/Messages.h"
#include "plugins/DateTime.h"
#include "plugins/PluginSession.h"
#include "widgets/Grid.h"
#include "widgets/MdiChild.h"
#include "windows/About.h"
#include "windows/CreateLib.h"
#include "windows/Library.h"
#include "windows/Report.h"
#include "windows/Statistic.h"
#include "windows/View.h"

namespace {

// A hint "short|long": the short part is the tool tip, the long part what the status bar shows.
void SetHint(QAction* action, const QString& hint) {
  // "Open|Open a file" gives the tool tip "Open" and the status text "Open a file". A hint without
  // a bar serves as both.
  const qsizetype bar = hint.indexOf('|');
  action->setToolTip(bar < 0 ? hint : hint.left(bar));
  action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

// Names the menu's entry as the code does, so that tests find it.
template <typename T>
T* Named(T* object, const char* name) {
  object->setObjectName(name);
  return object;
}

QMenu* NamedMenu(QMenu* menu, const char* name) {
  menu->setObjectName(name);
  return menu;
}

}  // namespace

TfmMain::TfmMain(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(tr(" Quenlor (MDI Version)"));
  mdiArea = Named(new QMdiArea(this), "mdiArea");
  // Children that reach beyond the frame (Tile keeps a view's least size) stay reachable.
  mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdiArea);
  sbBar = Named(statusBar(), "sbBar");
  BuildMenus();
  BuildChildKeys();
  chooseFile = [this](const OpenFileRequest& request) { return ChooseFileToOpen(this, request); };
  FormCreate();
}

void TfmMain::BuildMenus() {
  miFile = NamedMenu(menuBar()->addMenu(tr("&File")), "miFile");
  SetHint(miFile->menuAction(), tr("File related commands"));
  miOpen = NamedMenu(miFile->addMenu(tr("&Open")), "miOpen");
  SetHint(miOpen->menuAction(), tr("Open|Open a file"));
  // Shown beside the caption; the item has no command, so the key does nothing.
  miOpen->menuAction()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  miLibrary = Named(miOpen->addAction(tr("&Library"), this, &TfmMain::miLibraryClick), "miLibrary");
  miReport = Named(miOpen->addAction(tr("&Report"), this, &TfmMain::miReportClick), "miReport");
  miNauty = Named(miOpen->addAction(tr("Open nauty File..."), this, &TfmMain::miNautyClick), "miNauty");
  SetHint(miNauty, tr("Open a graph6, sparse6 or edge-list file as a library"));
  miFile->addSeparator();
  miExit = Named(miFile->addAction(tr("&Exit"), this, &TfmMain::miExitClick), "miExit");
  SetHint(miExit, tr("Exit|Exit application"));

  miTools = NamedMenu(menuBar()->addMenu(tr("&Tools")), "miTools");
  SetHint(miTools->menuAction(), tr("Work Commands"));
  miRunSearch = NamedMenu(miTools->addMenu(tr("&Run Search")), "miRunSearch");
  miGenerate = NamedMenu(miTools->addMenu(tr("&Generate")), "miGenerate");
  miDraw = Named(miTools->addAction(tr("&Draw"), this, &TfmMain::miDrawClick), "miDraw");
  miStat = Named(miTools->addAction(tr("&Statistics"), this, &TfmMain::miStatClick), "miStat");
  miTools->setDefaultAction(miStat);
  // The plug-in menus stay disabled until plug-ins are registered in them.
  miRunSearch->menuAction()->setEnabled(false);
  miGenerate->menuAction()->setEnabled(false);
  // Draw waits for a library: UpdateTools enables it on LibraryChosen.
  miDraw->setEnabled(false);

  miWindow = NamedMenu(menuBar()->addMenu(tr("&Window")), "miWindow");
  SetHint(miWindow->menuAction(), tr("Window related commands"));
  // Cascade and Tile belong to the frame, not to the menu. miWindowPopup clears the menu each time
  // it opens, and QMenu::clear deletes the actions that the menu itself owns.
  miCascade = Named(new QAction(tr("&Cascade"), this), "miCascade");
  SetHint(miCascade, tr("Cascade"));
  connect(miCascade, &QAction::triggered, this, &TfmMain::miCascadeClick);
  miTileH = Named(new QAction(tr("Tile "), this), "miTileH");
  SetHint(miTileH, tr("Tile Horizontally"));
  connect(miTileH, &QAction::triggered, this, &TfmMain::miTileHClick);
  miWindow->addAction(miCascade);
  miWindow->addAction(miTileH);
  connect(miWindow, &QMenu::aboutToShow, this, &TfmMain::miWindowPopup);

  miHelp = NamedMenu(menuBar()->addMenu(tr("&Help")), "miHelp");
  SetHint(miHelp->menuAction(), tr("Help topics"));
  miAbout = Named(miHelp->addAction(tr("&About..."), this, &TfmMain::miAboutClick), "miAbout");
  SetHint(miAbout, tr("About|Displays program information, version number, and copyright"));

  // Ours, after the classic menus so that each of them keeps its place.
  miExtras = NamedMenu(menuBar()->addMenu(tr("&Extras")), "miExtras");
  // Hidden while it has no entries; AddExtrasCommand shows it along with each command it adds.
  miExtras->menuAction()->setVisible(false);
  miGraphInfo = Named(new QAction("&Graph Info...", this), "miGraphInfo");
  connect(miGraphInfo, &QAction::triggered, this, &TfmMain::miGraphInfoClick);
  AddExtrasCommand(miGraphInfo);

  miCancelRun = Named(new QAction(tr("Cancel Run"), this), "miCancelRun");
  miCancelRun->setEnabled(false);
  // run_ does not exist yet at this point. The lambda reads the member when the entry is
  // triggered, after FormCreate has set it.
  connect(miCancelRun, &QAction::triggered, this, [this] { run_->Cancel(); });
  AddExtrasCommand(miCancelRun);
  miCaptureErrors = Named(new QAction(tr("Capture plug-in diagnostics"), this), "miCaptureErrors");
  miCaptureErrors->setCheckable(true);
  AddExtrasCommand(miCaptureErrors);
  miLastRun = Named(new QAction(tr("Last Run Details"), this), "miLastRun");
  connect(miLastRun, &QAction::triggered, this, [this] {
    // Not modal: the frame goes on while the details are read.
    auto* details = new QDialog(this);
    details->setObjectName("lastRunDetails");
    details->setWindowTitle(tr("Last Run Details"));
    details->setAttribute(Qt::WA_DeleteOnClose);
    // The details are read once, as the box opens. A box left open keeps its text when another run
    // follows.
    auto* text = new QPlainTextEdit(run_->LastRunDetails());
    text->setObjectName("details");
    text->setReadOnly(true);
    auto* layout = new QVBoxLayout(details);
    layout->addWidget(text);
    details->resize(560, 360);
    details->show();
  });
  AddExtrasCommand(miLastRun);
}

void TfmMain::BuildChildKeys() {
  // These actions appear in no menu, and an action's shortcut works only once the action has been
  // added to a widget; that is what addAction on the frame is for.
  const auto key = [this](const char* name, QList<QKeySequence> keys, auto command) {
    QAction* action = Named(new QAction(this), name);
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, command);
    addAction(action);
  };
  key("miCloseChild", {QKeySequence(Qt::CTRL | Qt::Key_F4)}, [this] {
    // Closed rather than deleted, so that the child gets its close event: a library window emits
    // Closing from there, and the Tools entries depend on it.
    if (QMdiSubWindow* current = mdiArea->currentSubWindow()) current->close();
  });
  key("miNextChild", {QKeySequence(Qt::CTRL | Qt::Key_Tab)}, [this] { mdiArea->activateNextSubWindow(); });
  // Shift turns Tab into Backtab.
  key("miPreviousChild",
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)},
      [this] { mdiArea->activatePreviousSubWindow(); });
}

void TfmMain::AddExtrasCommand(QAction* command) {
  miExtras->addAction(command);
  miExtras->menuAction()->setVisible(true);
}

void TfmMain::AddOpenCommand(QAction* command) { miOpen->addAction(command); }

// Null when no child is active, and also when the active window holds a widget that is not an
// MdiChild.
MdiChild* TfmMain::ActiveChild() const {
  QMdiSubWindow* active = mdiArea->activeSubWindow();
  return active ? qobject_cast<MdiChild*>(active->widget()) : nullptr;
}

void TfmMain::FormCreate() {
  // The working directory, not the program's folder, and however long it is.
  std::error_code error;
  const std::filesystem::path directory = std::filesystem::current_path(error);
  appDir_ = error ? std::string() : directory.string();
  // Other code appends names such as "data" straight to appDir_, so it has to end with a slash:
  // "/home/a" becomes "/home/a/", while the root stays "/". When the directory cannot be found
  // out, appDir_ is "/" as well.
  if (appDir_.empty() || appDir_.back() != '/') appDir_ += '/';
  run_ = new PluginRun(appDir_, this);
  run_->setObjectName("pluginRun");
  connect(run_, &PluginRun::started, this, &TfmMain::RunStarted);
  connect(run_, &PluginRun::finished, this, &TfmMain::RunFinished);
  connect(miCaptureErrors, &QAction::toggled, run_, &PluginRun::SetCaptureDiagnostics);
  // Has to come before the two menus are filled, as they are built from the lists that this call
  // loads. The entry numbers given out there index the same lists when a plug-in is started.
  run_->LoadPlugins();
  LoadPluginMenu(miRunSearch, run_->plugins().SearchPlugins, &TfmMain::RunSearchPlugin);
  LoadPluginMenu(miGenerate, run_->plugins().GeneratorPlugins, &TfmMain::RunGeneratorPlugin);
  sessionStart_ = NowDateTime();
}

bool TfmMain::event(QEvent* event) {
  // Once a plug-in has started, the status bar keeps the run's text.
  if (event->type() == QEvent::StatusTip && !autoHint_) return true;
  return QMainWindow::event(event);
}

// Creation order rather than stacking order, so that a window's place in the list does not change
// when another one is activated. OfferedLibraries takes its numbers from this order.
QList<MdiChild*> TfmMain::ChildWindows() const {
  QList<MdiChild*> children;
  for (QMdiSubWindow* window : mdiArea->subWindowList(QMdiArea::CreationOrder)) {
    if (auto* child = qobject_cast<MdiChild*>(window->widget())) children.append(child);
  }
  return children;
}

QList<TfmLibrary*> TfmMain::LibraryWindows() const {
  QList<TfmLibrary*> libraries;
  for (MdiChild* child : ChildWindows()) {
    if (child->Tag() != kLibraryWindowTag) continue;
    if (auto* library = qobject_cast<TfmLibrary*>(child)) libraries.append(library);
  }
  return libraries;
}

QList<OfferedLibrary> TfmMain::OfferedLibraries() const {
  QList<OfferedLibrary> offered;
  const QList<MdiChild*> children = ChildWindows();
  // n counts all the children, not just the libraries. With a library, a report and a second
  // library opened in that order, the libraries are offered as 1 and 3.
  for (int n = 1; n <= children.size(); ++n) {
    MdiChild* child = children[n - 1];
    auto* library = qobject_cast<TfmLibrary*>(child);
    if (child->Tag() == kLibraryWindowTag && library) offered.append({n, library});
  }
  return offered;
}

TfmLibrary* TfmMain::LibraryWindowOf(const FileIdentity& file) const {
  for (TfmLibrary* library : LibraryWindows()) {
    if (library->Identity() == file) return library;
  }
  return nullptr;
}

std::optional<ChosenTrees> TfmMain::ChooseTrees(ChooseMode mode, ReportOptions reportOptions) {
  // The leading :: picks the free function; without it the name would be looked up in the class
  // and find this member.
  return ::ChooseTrees(this, *run_, OfferedLibraries(), mode, reportOptions, chooseFile);
}

QMdiSubWindow* TfmMain::AddChildWindow(MdiChild* form, QSize size) {
  // The area wraps form in a sub-window that owns it, so deleting the returned window deletes form
  // too. OpenLibraryWindow relies on this when it drops a window.
  QMdiSubWindow* window = mdiArea->addSubWindow(form);
  // A child binds its system menu's keys (Ctrl+F4) in the whole frame, so that two children
  // make them ambiguous: the menu keeps showing them, the frame's own keys act.
  if (QMenu* system = window->systemMenu()) {
    for (QAction* item : system->actions()) {
      if (!item->shortcuts().isEmpty()) window->removeAction(item);
    }
  }
  window->resize(size);
  window->show();
  return window;
}

// Returns null, without a message of its own, when path is not a regular file or Fill finds no
// graphs. The path then stays in refusedLibrary_, from which miGraphInfoClick can tell what
// happened. With the error code, a path that cannot be examined counts as no regular file instead
// of throwing.
TfmLibrary* TfmMain::OpenLibraryWindow(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    refusedLibrary_ = path;
    return nullptr;
  }
  auto* form = new TfmLibrary(path);
  connect(form, &TfmLibrary::Closing, this, [this] {
    // Closing arrives while the closing window is still in the list, so a size of 1 means that no
    // other child, library or not, will remain.
    if (mdiArea->subWindowList().size() == 1) UpdateTools(ToolsEvent::LastLibraryClosed);
  });
  QMdiSubWindow* window = AddChildWindow(form, {600, 400});
  if (!form->Fill()) {
    // An empty or unreadable library: the window goes again, without a message.
    delete window;
    refusedLibrary_ = path;
    return nullptr;
  }
  // Not fitted: a library window keeps its 600 by 400 even where the frame is smaller.
  PlaceChildWindow(window, false);
  // Sent last, so that receivers find the index read, the first graph selected and the window in
  // its place.
  emit LibraryWindowOpened(form);
  return form;
}

QMdiSubWindow* TfmMain::OpenChildWindow(MdiChild* form, QSize size) {
  QMdiSubWindow* window = AddChildWindow(form, size);
  PlaceChildWindow(window, true);
  return window;
}

// Places window one title bar's height to the right of and below the one placed last, or in the
// corner when it would not fit there. With fit, its size is first limited to the visible area,
// though never below the window's minimum size hint. Only this function moves lastPlacedWindow_
// on, so reports, which are centred, do not shift the cascade.
void TfmMain::PlaceChildWindow(QMdiSubWindow* window, bool fit) {
  const QRect area = mdiArea->viewport()->rect();
  QSize size = window->size();
  // Ours are no larger than the visible area, so that their buttons and title bar show.
  if (fit) size = size.boundedTo(area.size()).expandedTo(window->minimumSizeHint());
  const int step = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
  QPoint place(0, 0);
  if (lastPlacedWindow_) place = lastPlacedWindow_->pos() + QPoint(step, step);
  if (!area.contains(QRect(place, size))) {
    // A little smaller keeps the offset from the last; much smaller starts at the corner again.
    const QSize room(area.right() + 1 - place.x(), area.bottom() + 1 - place.y());
    // In an area of 1000 by 700, a window of 700 by 500 due at (320, 220) has room for 680 by 480.
    // That is at least three quarters both ways (2720 >= 2100 and 1920 >= 1500), so it shrinks and
    // stays. Due at (500, 220) it has a width of only 500 (2000 < 2100) and goes to the corner at
    // full size. Windows that are not fitted go to the corner in either case.
    if (fit && 4 * room.width() >= 3 * size.width() && 4 * room.height() >= 3 * size.height())
      size = size.boundedTo(room);
    else
      place = QPoint(0, 0);
  }
  window->resize(size);
  window->move(place);
  lastPlacedWindow_ = window;
}

// An unreadable report brings up the message box first, and its window opens all the same with
// whatever ReadReport returned.
TfmReport* TfmMain::OpenReportWindow(const std::string& path) {
  ReportFile report = ReadReport(path);
  if (report.status == ReportStatus::Unreadable) {
    // This box words its caption as a text and its text as a caption.
    ShowMessage({.caption = "error in report", .text = "Error"});
  }
  auto* form = new TfmReport;
  form->SetTag(kReportWindowTag);
  form->setWindowTitle(FromPath(path) + tr("   Opened at: ") +
                       QString::fromStdString(TimeText(NowDateTime())));
  QMdiSubWindow* window = AddChildWindow(form, {696, 480});
  const QRect area = mdiArea->viewport()->rect();
  // In an area 1000 wide the left edge is (1000 - 696) / 2 = 152. In one narrower than the window
  // the difference is negative, and 0 keeps the top left corner in view.
  window->move(std::max(0, (area.width() - window->width()) / 2),
               std::max(0, (area.height() - window->height()) / 2));
  form->FillReport(std::move(report));
  return form;
}

void TfmMain::UpdateTools(ToolsEvent event) {
  switch (event) {
    case ToolsEvent::LibraryChosen:
      miDraw->setEnabled(true);
      // A library opened during a run enables Draw at once, but Run Search has to wait for
      // PluginCompleted, so that no second search is started beside the first.
      if (!run_->IsRunning()) miRunSearch->menuAction()->setEnabled(true);
      break;
    case ToolsEvent::LastLibraryClosed:
      miRunSearch->menuAction()->setEnabled(false);
      miDraw->setEnabled(false);
      break;
    case ToolsEvent::PluginStarted:
      miRunSearch->menuAction()->setEnabled(false);
      miGenerate->menuAction()->setEnabled(false);
      break;
    case ToolsEvent::PluginCompleted:
      miRunSearch->menuAction()->setEnabled(true);
      miGenerate->menuAction()->setEnabled(true);
      break;
  }
  // Emitted after the switch, so that listeners see the entries in their new state.
  emit toolsEvent(event);
}

// Each command goes directly before Generate, so several of them stand between Run Search and
// Generate in the order they were added.
void TfmMain::AddToolsCommand(QAction* command) { miTools->insertAction(miGenerate->menuAction(), command); }

void TfmMain::ShowStatusText(const QString& text) { sbBar->showMessage(text); }

void TfmMain::miLibraryClick() {
  const QString file =
      chooseFile({tr("Graph Library (*.drg);;Any File (*)"), FromPath(appDir_ + "data"), "drg", ".drg"});
  if (file.isEmpty()) return;
  OpenLibraryWindow(ToPath(file));
  // Also when no window could be opened.
  UpdateTools(ToolsEvent::LibraryChosen);
}

void TfmMain::miNautyClick() {
  const QString file = chooseFile({tr("nauty Files (*.g6 *.s6 *.edges);;Any File (*)"),
                                   FromPath(appDir_ + "data"), "", "", tr("Open nauty File")});
  if (file.isEmpty()) return;
  const std::string path = ToPath(file);
  // The format follows from the extension, as for quenlor FILE and quenlor-cli.
  if (!IsNautyLibrary(path)) {
    // The "Any File" filter lets other names through to here. Nothing is opened then, and the
    // Tools entries stay as they were.
    ShowMessage({.caption = "Open nauty File", .text = path + " is not a .g6, .s6 or .edges file."});
    return;
  }
  OpenLibraryWindow(path);
  UpdateTools(ToolsEvent::LibraryChosen);
}

void TfmMain::miReportClick() {
  const QString file =
      chooseFile({tr("Report File (*.rep);;Any File (*)"), FromPath(appDir_), "rep", ".rep"});
  if (!file.isEmpty()) OpenReportWindow(ToPath(file));
}

void TfmMain::miExitClick() { close(); }

void TfmMain::miCascadeClick() { mdiArea->cascadeSubWindows(); }

void TfmMain::miTileHClick() {
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* window : mdiArea->subWindowList(QMdiArea::CreationOrder)) {
    // Minimised children are left out, as showNormal below would bring them back up.
    if (window->isVisible() && !window->isMinimized()) windows.append(window);
  }
  // Also keeps the division below from dividing by 0.
  if (windows.isEmpty()) return;
  // One above the other, each the whole width of the frame.
  const QRect area = mdiArea->viewport()->rect();
  // Whole pixels only: 700 for 3 windows gives 233 each, with tops at 0, 233 and 466 and one row
  // left free at the bottom.
  const int height = area.height() / static_cast<int>(windows.size());
  int top = 0;
  for (QMdiSubWindow* window : windows) {
    // Before setGeometry, since leaving the maximised state restores the child's earlier geometry
    // and would undo the strip.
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
  TfmStat stat(*run_, sessionStart_, TfmStat::Opener::Menu, this);
  // exec runs its own event loop, so a plug-in can finish while this window is open. RunFinished
  // then reaches the window through this pointer, which is cleared before stat goes out of scope.
  menuStatWindow_ = &stat;
  stat.exec();
  menuStatWindow_ = nullptr;
}

void TfmMain::miDrawClick() {
  const std::optional<ChosenTrees> chosen = ChooseTrees(ChooseMode::Single, ReportOptions::Hidden);
  // Called for a cancelled chooser too, with an empty choice, so it has to stay above the return.
  run_->CountDraw(chosen);
  if (!chosen) return;
  // The view needs the reference only to load.
  auto* view = new TfmView;
  AddChildWindow(view, {696, 480})->showMaximized();
  view->OpenGraph(chosen->first);
}

void TfmMain::miGraphInfoClick() {
  QMdiSubWindow* current = mdiArea->currentSubWindow();
  if (auto* library = current ? qobject_cast<TfmLibrary*>(current->widget()) : nullptr) {
    library->miGraphInfoClick();
    return;
  }
  // OpenLibraryWindow refuses a file silently; this box is where the user can learn which one it
  // was.
  std::string text = "No library window is active.";
  if (!refusedLibrary_.empty())
    text += "\n\n" + refusedLibrary_ + " opened no window: it holds no graphs, or it cannot be read.";
  ShowMessage({.caption = "Graph Info", .text = text});
}

// Fills submenu with one item per plug-in, each calling handler with its place in list. The
// numbering follows what WithAccessKeys returns, so that function must keep the number and order
// of the captions. An empty list leaves the submenu disabled.
void TfmMain::LoadPluginMenu(QMenu* submenu, const std::vector<MenuItemDescrTag>& list,
                             void (TfmMain::*handler)(int entry)) {
  std::vector<std::string> captions;
  for (const MenuItemDescrTag& d : list) captions.push_back(d.caption);
  int entry = 0;
  for (const std::string& caption : WithAccessKeys(captions)) {
    QAction* item = submenu->addAction(QString::fromStdString(caption));
    // entry is captured by value: each item keeps its own number while the loop counts on.
    connect(item, &QAction::triggered, this, [this, handler, entry] { (this->*handler)(entry); });
    ++entry;
  }
  submenu->menuAction()->setEnabled(!list.empty());
}

void TfmMain::RunSearchPlugin(int entry) {
  const MenuItemDescrTag d = run_->plugins().SearchPlugins[static_cast<size_t>(entry)];
  std::optional<ChosenTrees> chosen =
      ChooseTrees(d.inType == InType::Pair ? ChooseMode::Pair : ChooseMode::Single, ReportOptions::Offered);
  // A search that cannot be prepared is treated like a cancelled chooser: StartSearch is called
  // either way and gets an empty choice.
  if (chosen && !run_->PrepareSearch(*chosen)) chosen.reset();
  run_->StartSearch(d, chosen);
}

void TfmMain::RunGeneratorPlugin(int entry) {
  const MenuItemDescrTag d = run_->plugins().GeneratorPlugins[static_cast<size_t>(entry)];
  TfmCreateLib dialog(FromPath(appDir_), this);
  dialog.chooseFile = chooseFile;
  dialog.acceptLibrary = [this](const QString& path) {
    // Returning false from this function leaves the dialog's earlier choice as it was, so the user
    // can pick another name.
    if (IsPluginFile(appDir_, run_->plugins(), ToPath(path))) {
      ShowMessage({.caption = "Error", .text = "The new library would replace a file of the plug-ins."});
      return false;
    }
    // The run empties the new library: an open window's library would be lost under it, the
    // window's index then pointing into the plug-in's new file. Matched by device and inode; a
    // link at the chosen name is replaced by the run, not followed, so it is the link's own.
    struct stat chosen {};
    // lstat looks at the name itself. If it fails, as for a name that does not exist yet, there is
    // no file to compare and the choice is accepted.
    if (::lstat(ToPath(path).c_str(), &chosen) != 0) return true;
    for (const TfmLibrary* library : LibraryWindows()) {
      struct stat open {};
      // stat follows links here, because an open window shows the file behind its name. Inode
      // numbers are unique only within one device, hence both comparisons. A second hard link to
      // an open library is therefore refused, while a symbolic link to it has an inode of its own
      // and passes.
      if (::stat(library->FileName().c_str(), &open) != 0 || open.st_dev != chosen.st_dev ||
          open.st_ino != chosen.st_ino)
        continue;
      ShowMessage(
          {.caption = "Error", .text = "The new library would replace the library of an open window."});
      return false;
    }
    return true;
  };
  const bool confirmed = dialog.exec() == QDialog::Accepted;
  long long min = 0, max = 0, step = 0;
  // Evaluated from left to right and stopped at the first failure, so at most one conversion error
  // is shown: with "10" and "abc" the minimum is read, the maximum brings up the box and the step
  // is not looked at. A 0 or a library not chosen ends the matter without a message from here.
  const bool goAhead = confirmed && TfmCreateLib::ReadNumber(dialog.MinNumText(), min) && min != 0 &&
                       TfmCreateLib::ReadNumber(dialog.MaxNumText(), max) && max != 0 &&
                       TfmCreateLib::ReadNumber(dialog.StepText(), step) && step != 0 &&
                       dialog.libraryChosen();
  // Called whether the dialog was confirmed or not, and before any start. A library chosen in a
  // dialog that was then cancelled is still passed on.
  run_->CloseGeneratorDialog(dialog.libraryChosen() ? std::optional(ToPath(dialog.libraryPath()))
                                                    : std::nullopt);
  if (goAhead) {
    // The texts go on as they were entered; the numbers read above serve only for the check.
    run_->StartGenerator(d, dialog.MinNumText().toStdString(), dialog.MaxNumText().toStdString(),
                         dialog.StepText().toStdString());
  }
}

void TfmMain::RunStarted(const QString& caption, const QString& commandLine) {
  miCancelRun->setEnabled(true);
  UpdateTools(ToolsEvent::PluginStarted);
  // Before the caption is shown: from here on event() swallows the status tips that would
  // otherwise overwrite it.
  SetAutoHint(false);
  ShowStatusText(caption);
  // The command, for reading: hovering the status bar shows what was started.
  sbBar->setToolTip(commandLine);
}

// The Tools entries come back before the statistics window, whose exec returns only when it is
// dismissed. The report, if one is wanted, opens after that.
void TfmMain::RunFinished() {
  const PluginRun& run = *run_;
  miCancelRun->setEnabled(false);
  UpdateTools(ToolsEvent::PluginCompleted);
  ShowStatusText(tr("Done!!!"));
  // A batch shows its results in its own window.
  if (run.runKind() == RunKind::Batch) return;

  // The statistics window opened from the menu closes once the new one has been dismissed.
  QPointer<TfmStat> menuStat = menuStatWindow_;
  {
    TfmStat stat(run, sessionStart_, TfmStat::Opener::RunEnd, this);
    stat.exec();
  }
  // The pointer is null if that window has gone while the new one was open. done() ends the exec
  // that miStatClick is waiting in.
  if (menuStat) menuStat->done(QDialog::Accepted);

  if (run.ReportWanted()) OpenReportWindow(run.plugins().ReportPath);
}

// Rebuilds the menu each time it opens, so that titles, numbers and the check mark match the
// windows of that moment.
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
    // An ampersand marks the access key, so those in the title are doubled: window 2 titled "R&D"
    // becomes "&2 R&&D". The number is filled in before the title, so a "%1" inside a path is not
    // taken for a place to fill.
    QAction* entry = miWindow->addAction(QString("&%1 %2").arg(number).arg(title.replace('&', "&&")));
    entry->setCheckable(true);
    entry->setChecked(window == mdiArea->activeSubWindow());
    // The QPointer becomes null if the window is destroyed before its entry is used, where a plain
    // pointer would dangle.
    connect(entry, &QAction::triggered, this,
            [this, window = QPointer<QMdiSubWindow>(window)] { mdiArea->setActiveSubWindow(window); });
  }
}
