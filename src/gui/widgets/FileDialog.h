#pragma once
// The open-file dialog of the main window.

#include <QString>

class QWidget;

struct OpenFileRequest {
  QString filter;  // Qt form: "Graph Library (*.drg);;Any File (*)"
  QString initialFolder;
  QString defaultExtension;      // added to a typed name without one, e.g. "drg"
  QString requiredExtension;     // OK is refused, without a message, for other files, e.g. ".drg"
  QString title = {};            // the dialog's caption; Qt's own when empty
  bool folderMustExist = false;  // OK is refused, without a message, for a file in a folder that is not there
  QString selectedFile = {};     // a file of initialFolder shown selected, when not empty
};

// Whether the dialog of request takes path on OK.
bool Acceptable(const OpenFileRequest& request, const QString& path);

// Shows the dialog modally over the modal window that shows, else over parent. Returns the
// chosen file's full path, or an empty text when the user cancels. The file need not exist,
// and one that does is taken without a question.
QString ChooseFileToOpen(QWidget* parent, const OpenFileRequest& request);

// Shows a save dialog modally, starting at initialPath (a folder or a file name).
// Returns the chosen path with defaultExtension added when it has none, or an
// empty text when the user cancels.
QString ChooseFileToSave(QWidget* parent, const QString& title, const QString& filter,
                         const QString& defaultExtension, const QString& initialPath);
