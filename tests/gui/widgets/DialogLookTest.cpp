// How dialogs look: the focused control draws its mark from the start, whoever moved the focus
// there, and a message box is wide enough for its caption with its texts as given.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "graph/Messages.h"
#include "widgets/DialogParent.h"
#include "widgets/MessageBox.h"

namespace {

// The pixels of control as it is drawn now.
QImage Look(QWidget* control) {
  QApplication::processEvents();
  return control->grab().toImage();
}

// A dialog of a combo box, a check box and a button; the focus goes to each by setFocus (as
// the tree chooser's Enter key moves it), never by Tab.
struct ThreeControls {
  ThreeControls() {
    combo = new QComboBox;
    combo->addItems({"1: /a/trees.drg", "2: /b/more.drg"});
    check = new QCheckBox("Show report on completion");
    button = new QPushButton("Resume.");
    button->setAutoDefault(false);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(combo);
    layout->addWidget(check);
    layout->addWidget(button);
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  }
  QDialog dialog;
  QComboBox* combo;
  QCheckBox* check;
  QPushButton* button;
};

TEST(DialogLook, EveryFocusedControlShowsItsMark) {
  InstallFocusMarks();
  ThreeControls d;
  QWidget* controls[] = {d.combo, d.check, d.button};
  for (QWidget* control : controls) {
    QWidget* other = control == d.button ? static_cast<QWidget*>(d.combo) : d.button;
    other->setFocus(Qt::OtherFocusReason);
    const QImage without = Look(control);
    control->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(control->hasFocus());
    EXPECT_NE(Look(control), without) << control->metaObject()->className() << " draws no focus mark";
  }
}

TEST(DialogLook, AMessageBoxIsWideEnoughForItsCaption) {
  InstallMessageBoxes();
  struct Case {
    const char* caption;
    const char* text;
  } cases[] = {
      {"Error in data", "Attention"}, {"error in report", "Error"}, {"Can't create out file", "Error"}};
  for (const Case& c : cases) {
    int width = 0;
    QString caption, text;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      width = box->width();
      caption = box->windowTitle();
      text = box->text();
      box->accept();
    });
    ShowMessage({.caption = c.caption, .text = c.text});
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(text, c.text);
    EXPECT_GE(width, CaptionWidth(c.caption)) << c.caption;
    // Room for the caption in a title bar font up to a fifth larger than the program's.
    EXPECT_GE(width, QFontMetrics(QApplication::font()).horizontalAdvance(c.caption) * 6 / 5 + 100)
        << c.caption;
  }
  SetMessageHandler({});
  SetQuestionHandler({});
}

}  // namespace
