/*
 * Shows the beginning of a text file in a read-only editor and searches it. Open fills the editor,
 * the title and the note; the Find shortcut reveals a box whose Enter key calls Find, which moves
 * the editor's own selection, so each search goes on from the last match.
 */
#include "windows/TextWindow.h"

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
  text = new QPlainTextEdit;
  text->setObjectName("text");
  text->setReadOnly(true);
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
  QFile file(FromPath(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  // Reads at most kMaxBytes, which bounds the memory a huge file can take. The note below gives
  // that limit in MiB: 64 << 20 shifted back by 20 is 64.
  const QByteArray bytes = file.read(kMaxBytes);
  text->setPlainText(QString::fromUtf8(bytes));
  note->setText(file.size() > kMaxBytes
                    ? tr("The first %1 MiB of %2 bytes").arg(kMaxBytes >> 20).arg(file.size())
                    : QString());
  setWindowTitle(FromPath(path));
  return true;
}

bool TextWindow::Find(const QString& wanted) {
  if (wanted.isEmpty()) return false;
  if (text->find(wanted)) return true;
  // Round to the top once.
  QTextCursor top = text->textCursor();
  // The first search ran from the cursor to the end only. The second covers the whole text, so a
  // match before the cursor is found; without any match the cursor stays at the top.
  top.movePosition(QTextCursor::Start);
  text->setTextCursor(top);
  const bool found = text->find(wanted);
  note->setText(found ? QString() : tr("Not found: %1").arg(wanted));
  return found;
}
