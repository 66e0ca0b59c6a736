/*
 * Shows one file as plain text that can be selected but not edited, with a search box that stays
 * hidden until the Find shortcut. Open loads the text and keeps a size note for a file that was
 * cut short. Find moves the selection and borrows the same label for its failure message, putting
 * the size note back at the next match.
 */
#include "windows/TextWindow.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "FileNames.h"

TextWindow::TextWindow(QWidget* parent) : MdiChild(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("textWindow");
  SetTag(kTextWindowTag);
  text = new QPlainTextEdit;
  text->setObjectName("text");
  text->setReadOnly(true);
  // Comes after setReadOnly, which resets these flags to mouse selection alone.
  text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  text->setLineWrapMode(QPlainTextEdit::NoWrap);
  findBox = new QLineEdit;
  findBox->setObjectName("findBox");
  findBox->setPlaceholderText(tr("Find (Enter for the next)"));
  findBox->hide();
  note = new QLabel;
  note->setObjectName("note");
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(findBox, 1);
  bottom->addWidget(note);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(text, 1);
  layout->addLayout(bottom);

  auto* find = new QAction(tr("Find..."), this);
  find->setShortcut(QKeySequence::Find);
  // Fires only while the focus is in this window, so several open windows do not compete for the
  // key.
  find->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(find, &QAction::triggered, this, [this] {
    findBox->show();
    findBox->setFocus();
    findBox->selectAll();
  });
  addAction(find);
  connect(findBox, &QLineEdit::returnPressed, this, [this] { Find(findBox->text()); });
}

bool TextWindow::Open(const std::string& path) {
  // Only a regular file: a pipe or a device would wait for a writer, or never end. Opened
  // without blocking so that a pipe does not wait for its writer before it is refused.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  QFile file;
  // On success the QFile owns the descriptor and closes it on return; on failure it is closed
  // here.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return false;
  }
  const QByteArray bytes = file.read(kMaxBytes);
  text->setPlainText(QString::fromUtf8(bytes));
  // A file of exactly 67108864 bytes fits and gets no note; one byte more gives "The first 64 MiB
  // of 67108865 bytes".
  sizeNote_ = file.size() > kMaxBytes
                  ? tr("The first %1 MiB of %2 bytes").arg(kMaxBytes >> 20).arg(file.size())
                  : QString();
  note->setText(sizeNote_);
  setWindowTitle(FromPath(path));
  return true;
}

bool TextWindow::Find(const QString& wanted) {
  if (wanted.isEmpty()) return false;
  const QTextCursor before = text->textCursor();
  bool found = text->find(wanted);
  if (!found) {
    // Round to the top once.
    QTextCursor top = before;
    // Moving without keeping the anchor drops the selection, so the second search covers the text
    // from its first character.
    top.movePosition(QTextCursor::Start);
    text->setTextCursor(top);
    found = text->find(wanted);
  }
  // No match keeps the place the reader was at.
  if (!found) text->setTextCursor(before);
  note->setText(found ? sizeNote_ : tr("Not found: %1").arg(wanted));
  return found;
}
