#include "widgets/FileDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

class ExtensionCheckedDialog : public QFileDialog {
 public:
  ExtensionCheckedDialog(QWidget* parent, const QString& requiredExtension)
      : QFileDialog(parent), requiredExtension_(requiredExtension) {}

  void accept() override {
    const QStringList files = selectedFiles();
    const bool folder = files.size() == 1 && QFileInfo(files[0]).isDir();
    // A folder is entered as usual; a file of another kind keeps the dialog open.
    if (!folder && (files.size() != 1 || !HasExtension(files[0], requiredExtension_))) return;
    QFileDialog::accept();
  }

 private:
  QString requiredExtension_;
};

}  // namespace

bool HasExtension(const QString& path, const QString& extension) {
  return QFileInfo(path).fileName().endsWith(extension, Qt::CaseInsensitive);
}

QString ChooseFileToOpen(QWidget* parent, const OpenFileRequest& request) {
  ExtensionCheckedDialog dialog(parent, request.requiredExtension);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (!request.title.isEmpty()) dialog.setWindowTitle(request.title);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(request.filter);
  dialog.setDirectory(request.initialFolder);
  dialog.setDefaultSuffix(request.defaultExtension);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}

QString ChooseFileToSave(QWidget* parent, const QString& title, const QString& filter,
                         const QString& defaultExtension, const QString& initialPath) {
  QFileDialog dialog(parent, title, initialPath, filter);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(defaultExtension);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}
