#include "widgets/FileDialog.h"

#include <QFileDialog>
#include <QFileInfo>

#include "FileNames.h"
#include "text/Text.h"
#include "widgets/DialogParent.h"

bool Acceptable(const OpenFileRequest& request, const QString& path) {
  if (!HasExtension(ToPath(path), request.requiredExtension.toStdString())) return false;
  return !request.folderMustExist || QFileInfo(QFileInfo(path).absolutePath()).isDir();
}

namespace {

class ExtensionCheckedDialog : public QFileDialog {
  Q_OBJECT

 public:
  ExtensionCheckedDialog(QWidget* parent, const OpenFileRequest& request)
      : QFileDialog(parent), request_(request) {}

  void accept() override {
    const QStringList files = selectedFiles();
    const bool folder = files.size() == 1 && QFileInfo(files[0]).isDir();
    // A folder is entered as usual; a file of another kind, or in a folder that is not there,
    // keeps the dialog open.
    if (!folder && (files.size() != 1 || !Acceptable(request_, files[0]))) return;
    QFileDialog::accept();
  }

 private:
  OpenFileRequest request_;
};

}  // namespace

QString ChooseFileToOpen(QWidget* parent, const OpenFileRequest& request) {
  QWidget* owner = DialogParent(parent);
  ExtensionCheckedDialog dialog(owner, request);
  KeepInFrontOf(&dialog, owner);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // An open dialog that also takes a name that does not exist yet, and one that does without a
  // question.
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (!request.title.isEmpty()) dialog.setWindowTitle(request.title);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(request.filter);
  dialog.setDirectory(request.initialFolder);
  if (!request.selectedFile.isEmpty()) dialog.selectFile(request.selectedFile);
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

#include "FileDialog.moc"
