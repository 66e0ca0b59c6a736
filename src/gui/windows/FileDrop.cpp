/*
 * Turns files dragged over a widget into windows to open. FilesOf reduces the dragged URLs to the
 * local files that FileToOpenFromPath accepts, and the event filter consults it both while the
 * drag moves and at the drop, so the cursor and the result follow one rule. OpenFileInWindow sends
 * a file to a report or a library window of the frame, depending on its kind.
 */
#include "windows/FileDrop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <filesystem>

#include "FileNames.h"
#include "windows/Main.h"

namespace {

std::vector<FileToOpen> FilesOf(const QMimeData* data) {
  std::vector<FileToOpen> files;
  if (data == nullptr || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    FileToOpen file;
    if (url.isLocalFile() && FileToOpenFromPath(ToPath(url.toLocalFile()), file)) files.push_back(file);
  }
  return files;
}

}  // namespace

FileDropFilter::FileDropFilter(QWidget* target, Opener open) : QObject(target), open_(std::move(open)) {
  target->setAcceptDrops(true);
  target->installEventFilter(this);
}

bool FileDropFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
    auto* drag = static_cast<QDragMoveEvent*>(event);
    if (FilesOf(drag->mimeData()).empty()) {
      drag->ignore();
    } else {
      drag->acceptProposedAction();
    }
    return true;
  }
  if (event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    const std::vector<FileToOpen> files = FilesOf(drop->mimeData());
    // Still consumed, so that the target's own drop handling does not see a drop without usable
    // files.
    if (files.empty()) return true;
    drop->acceptProposedAction();
    for (const FileToOpen& file : files) open_(file);
    return true;
  }
  return QObject::eventFilter(watched, event);
}

bool OpenFileInWindow(TfmMain& main, const FileToOpen& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file.path, ec)) return false;
  if (file.kind == FileToOpen::Kind::Report) {
    main.OpenReportWindow(file.path);
  } else if (main.OpenLibraryWindow(file.path) != nullptr) {
    // Reached only when a library window really opened; a refused library leaves the Tools entries
    // as they were.
    main.UpdateTools(ToolsEvent::LibraryChosen);
  }
  return true;
}
