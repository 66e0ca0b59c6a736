/*
 * Puts the export and copy commands into a context menu and carries them out. An export click asks
 * for a width when the format is TikZ, then for a file, and hands both to Save, which takes the
 * picture from source_ at that moment and reports failure in a message box. CopyPicture draws on
 * the same source without a dialog.
 */
#include "windows/PictureCommands.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>
#include <QWidget>

#include "FileNames.h"
#include "graph/Messages.h"
#include "widgets/FileDialog.h"

namespace {

// One row per export format, found by using the enum value as index. Caption and filter are only
// marked for translation here and go through tr() where they are used.
struct FormatCommand {
  const char* caption;
  const char* name;
  const char* filter;
  const char* extension;
};

// In the order of PictureFormat.
constexpr FormatCommand kCommands[] = {
    {QT_TRANSLATE_NOOP("PictureCommands", "Save Picture as PNG..."), "miSavePng",
     QT_TRANSLATE_NOOP("PictureCommands", "PNG Image (*.png)"), "png"},
    {QT_TRANSLATE_NOOP("PictureCommands", "Save Picture as SVG..."), "miSaveSvg",
     QT_TRANSLATE_NOOP("PictureCommands", "SVG Image (*.svg)"), "svg"},
    {QT_TRANSLATE_NOOP("PictureCommands", "Export as TikZ..."), "miExportTikz",
     QT_TRANSLATE_NOOP("PictureCommands", "TikZ Picture (*.tex)"), "tex"},
    {QT_TRANSLATE_NOOP("PictureCommands", "Export as GraphML..."), "miExportGraphml",
     QT_TRANSLATE_NOOP("PictureCommands", "GraphML (*.graphml)"), "graphml"},
    {QT_TRANSLATE_NOOP("PictureCommands", "Export as DOT..."), "miExportDot",
     QT_TRANSLATE_NOOP("PictureCommands", "DOT Graph (*.dot *.gv)"), "dot"},
};

}  // namespace

PictureCommands::PictureCommands(QWidget* window, QWidget* menu, std::function<PictureSource()> source,
                                 std::function<QString()> name, std::function<QString()> folder)
    : QObject(window), source_(std::move(source)) {
  // The 5 has to agree with kCommands, commands_ and the values of PictureFormat, as i serves both
  // as index and as enum value.
  for (int i = 0; i < 5; ++i) {
    const auto format = static_cast<PictureFormat>(i);
    QAction* command = new QAction(tr(kCommands[i].caption), this);
    command->setObjectName(kCommands[i].name);
    connect(command, &QAction::triggered, this, [this, format] { ExportClick(format); });
    menu->addAction(command);
    commands_[i] = command;
  }
  miCopyPicture = new QAction(tr("Copy Picture"), this);
  miCopyPicture->setObjectName("miCopyPicture");
  miCopyPicture->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  miCopyPicture->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(miCopyPicture, &QAction::triggered, this, &PictureCommands::CopyPicture);
  menu->addAction(miCopyPicture);
  // A shortcut with this context works only in widgets that hold the action and in their children,
  // so the window needs the action as well as the menu widget.
  window->addAction(miCopyPicture);
  menu->setContextMenuPolicy(Qt::ActionsContextMenu);

  // name and folder are called anew for each dialog, so the suggestion follows the current
  // picture: folder "/tmp" and name "g7" give "/tmp/g7.png" for PNG.
  chooseSaveFile = [window, name = std::move(name), folder = std::move(folder)](PictureFormat format) {
    const FormatCommand& c = kCommands[static_cast<int>(format)];
    return ChooseFileToSave(window, tr("Save Picture"), tr(c.filter), c.extension,
                            folder() + "/" + name() + "." + c.extension);
  };
  chooseTikzWidth = [window] {
    bool ok = false;
    const double width =
        QInputDialog::getDouble(window, tr("Export as TikZ"), tr("Width of the picture in cm:"),
                                kDefaultTikzWidthCm, 1, 1000, 1, &ok);
    // The dialog accepts no width below 1, so 0 can only mean that it was cancelled.
    return ok ? width : 0.0;
  };
}

void PictureCommands::SetEnabled(bool enabled) {
  for (QAction* command : commands_) command->setEnabled(enabled);
  miCopyPicture->setEnabled(enabled);
}

bool PictureCommands::Save(const std::string& path, PictureFormat format, double widthCm) {
  // Fetched once, so that the vertex count and the export see the same picture.
  const PictureSource source = source_();
  const int64_t vertices = ExportedVertexCount(source.parts);
  if (format == PictureFormat::Tikz && vertices > kTikzVertexLimit &&
      !AskQuestion(
          {.caption = "Export as TikZ",
           .text = "The picture has " + std::to_string(vertices) +
                   " vertices; a TikZ picture that large compiles slowly, if at all. Export it anyway?"})) {
    return false;
  }
  switch (ExportPicture(source, format, path, widthCm)) {
    case ExportOutcome::Written:
      return true;
    case ExportOutcome::TooLarge:
      ShowMessage(
          {.caption = "Save Picture", .text = "The picture is too large for one PNG file; save it as SVG."});
      return false;
    case ExportOutcome::NotWritten:
      break;
  }
  ShowMessage({.caption = "Save Picture", .text = "Cannot write " + path + "."});
  return false;
}

bool PictureCommands::CopyPicture() {
  const QImage image = PictureImage(source_());
  // Returning before setImage leaves the clipboard's former content in place.
  if (image.isNull()) {
    ShowMessage(
        {.caption = "Copy Picture", .text = "The picture is too large for one image; save it as SVG."});
    return false;
  }
  QGuiApplication::clipboard()->setImage(image);
  return true;
}

void PictureCommands::ExportClick(PictureFormat format) {
  double width = kDefaultTikzWidthCm;
  // For other formats the left side already fails and width keeps its default; a cancelled TikZ
  // width ends the command before the file dialog opens.
  if (format == PictureFormat::Tikz && !((width = chooseTikzWidth()) > 0)) return;
  const QString path = chooseSaveFile(format);
  if (!path.isEmpty()) Save(ToPath(path), format, width);
}
