#pragma once
// The picture menu of the library and report windows: save the picture as PNG or SVG, export
// its graphs as TikZ, GraphML or DOT, and Copy Picture (Ctrl+Shift+C anywhere in the window),
// which puts the PNG's pixels on the clipboard. A TikZ picture of more than 10,000 vertices
// is written only after a question.

#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "PictureExport.h"

class QAction;
class QWidget;

class PictureCommands : public QObject {
  Q_OBJECT

 public:
  // The commands go into menu's context menu and the key into window; source gives the
  // picture as it stands, name the file name to suggest (without extension), folder where.
  PictureCommands(QWidget* window, QWidget* menu, std::function<PictureSource()> source,
                  std::function<QString()> name, std::function<QString()> folder);

  // Writes the picture to path; false, after a message box, when it is not written.
  bool Save(const std::string& path, PictureFormat format, double widthCm = kDefaultTikzWidthCm);
  // False, after a message box, when the picture is larger than one image holds.
  bool CopyPicture();
  void SetEnabled(bool enabled);
  QAction* Command(PictureFormat format) const { return commands_[static_cast<int>(format)]; }
  QAction* miCopyPicture;

  // The dialogs go through these; tests answer here. An empty name or a width of 0 cancels.
  std::function<QString(PictureFormat)> chooseSaveFile;
  std::function<double()> chooseTikzWidth;

 private:
  void ExportClick(PictureFormat format);

  std::function<PictureSource()> source_;
  QAction* commands_[5];
};
