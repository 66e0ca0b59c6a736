// The "Creating Library..." dialog driven through its arrows, keys and handlers.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <initializer_list>

#include "support/PluginWindows.h"
#include "widgets/UpDown.h"
#include "windows/CreateLib.h"

namespace {

struct Values {
  QString min, max, step, number;
  bool operator==(const Values&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Values& v) {
  return out << v.min.toStdString() << ", " << v.max.toStdString() << ", " << v.step.toStdString() << ", "
             << v.number.toStdString();
}

class CreateLibTest : public testing::Test {
 protected:
  Values Shown() const { return {d.eMinNum->text(), d.eMaxNum->text(), d.eStep->text(), d.eNum->text()}; }
  static void Arrow(QLineEdit* edit, Qt::Key key, int times = 1) {
    for (int i = 0; i < times; ++i) QTest::keyClick(edit, key);
  }

  MessageRecorder messages;
  TfmCreateLib d{"/q/", nullptr};
};

TEST_F(CreateLibTest, OpensWithTheFormsValuesAndLimits) {
  EXPECT_EQ(Shown(), (Values{"10", "20", "1", "11"}));
  EXPECT_FALSE(d.bOK->isEnabled());
  EXPECT_EQ(d.UpDown1->maximum(), 20);
  EXPECT_EQ(d.UpDown2->minimum(), 10);
  EXPECT_EQ(d.UpDown4->maximum(), 10);
  EXPECT_EQ(d.eMinNum->maxLength(), 3);
  EXPECT_EQ(d.windowTitle(), "Creating Library...");
}

// The caption stays; its tool tip says what the number is.
TEST_F(CreateLibTest, TheNumberSaysItCountsTheSizes) {
  for (QWidget* w : std::initializer_list<QWidget*>{d.eNum, d.UpDown4}) {
    EXPECT_TRUE(w->toolTip().contains("number of sizes")) << w->toolTip().toStdString();
    EXPECT_TRUE(w->toolTip().contains("not passed to the generator"));
  }
  const QList<QLabel*> labels = d.findChildren<QLabel*>();
  const auto caption = std::find_if(labels.begin(), labels.end(),
                                    [](QLabel* l) { return l->text() == "Number of trees to create:"; });
  ASSERT_NE(caption, labels.end());
  EXPECT_EQ((*caption)->toolTip(), d.eNum->toolTip());
}

TEST_F(CreateLibTest, ArrowsRecomputeNumberAndStep) {
  Arrow(d.eStep, Qt::Key_Up);
  EXPECT_EQ(Shown(), (Values{"10", "20", "2", "6"}));
  Arrow(d.eStep, Qt::Key_Down);
  // The number's arrows set the step; its limit (10) is below the 11 shown at first.
  Arrow(d.eNum, Qt::Key_Down);
  EXPECT_EQ(Shown(), (Values{"10", "20", "1", "10"}));
  Arrow(d.eNum, Qt::Key_Down, 7);
  EXPECT_EQ(Shown(), (Values{"10", "20", "5", "3"}));
  Arrow(d.eNum, Qt::Key_Down, 5);  // stops at its minimum 1
  EXPECT_EQ(Shown(), (Values{"10", "20", "11", "1"}));
  // The minimum cannot pass the maximum by its arrows, nor the maximum the minimum.
  Arrow(d.eMinNum, Qt::Key_Up, 15);
  EXPECT_EQ(d.eMinNum->text(), "20");
  Arrow(d.eMaxNum, Qt::Key_Down, 3);
  EXPECT_EQ(d.eMaxNum->text(), "20");
  EXPECT_EQ(d.eNum->text(), "1");  // (20 - 20) / 11 + 1
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(CreateLibTest, TypedTextIsNeitherCheckedNorClamped) {
  d.eMinNum->setText("50");
  EXPECT_EQ(Shown(), (Values{"50", "20", "1", "11"}));  // typing recomputes nothing
  d.eNum->setText("1000");
  Arrow(d.eStep, Qt::Key_Up);
  EXPECT_EQ(Shown(), (Values{"50", "20", "2", "-14"}));
  // A step of 0 leaves the number as it is instead of dividing by it.
  d.eStep->setText("0");
  Arrow(d.eMinNum, Qt::Key_Down);
  EXPECT_EQ(Shown(), (Values{"20", "20", "0", "-14"}));
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(CreateLibTest, TextThatIsNoWholeNumberIsReported) {
  d.eMaxNum->setText("2x");
  Arrow(d.eMinNum, Qt::Key_Up);
  EXPECT_EQ(messages.messages, (std::vector<Message>{{"Error", "'2x' is not a valid integer value."}}));
  EXPECT_EQ(d.eNum->text(), "11");
  // An up-down whose own edit holds no number keeps its last position.
  d.eStep->setText("abc");
  Arrow(d.eStep, Qt::Key_Up);
  EXPECT_EQ(d.eStep->text(), "2");
}

TEST_F(CreateLibTest, BrouseChoosesTheNewLibraryAndEnablesOK) {
  OpenFileRequest asked;
  d.chooseFile = [&](const OpenFileRequest& r) {
    asked = r;
    return QString();
  };
  d.bBrouse->click();
  EXPECT_FALSE(d.bOK->isEnabled());
  EXPECT_FALSE(d.libraryChosen());
  EXPECT_EQ(asked.initialFolder, "/q/data/");
  EXPECT_EQ(asked.title, "Choose new library");
  EXPECT_EQ(asked.filter, "Library (*.drg)");
  EXPECT_EQ(asked.defaultExtension, "drg");

  d.chooseFile = [](const OpenFileRequest&) { return QString("/q/data/new trees.drg"); };
  d.bBrouse->click();
  EXPECT_TRUE(d.bOK->isEnabled());
  EXPECT_TRUE(d.libraryChosen());
  EXPECT_EQ(d.libraryPath(), "/q/data/new trees.drg");
  // The label stays without caption; the path shows as its tool tip.
  EXPECT_EQ(d.lbPath->text(), "");
  EXPECT_EQ(d.lbPath->toolTip(), "/q/data/new trees.drg");
}

TEST_F(CreateLibTest, FrameFontAndPlacesAreTheForms) {
  EXPECT_EQ(d.pos(), QPoint(252, 278));
  EXPECT_EQ(d.size(), QSize(254, 194));  // 260 x 220 with the frame
  EXPECT_EQ(d.minimumSize(), d.maximumSize());
  EXPECT_EQ(d.font().pixelSize(), 11);
  EXPECT_TRUE(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  struct Place {
    QWidget* control;
    QRect bounds;
  } places[] = {
      {d.eMinNum, {180, 10, 50, 21}}, {d.UpDown1, {230, 10, 15, 21}},  {d.eMaxNum, {180, 35, 50, 21}},
      {d.UpDown2, {230, 35, 15, 21}}, {d.eStep, {180, 60, 50, 21}},    {d.UpDown3, {230, 60, 15, 21}},
      {d.eNum, {180, 85, 50, 21}},    {d.UpDown4, {230, 85, 15, 21}},  {d.bBrouse, {90, 160, 70, 25}},
      {d.bOK, {10, 160, 70, 25}},     {d.bCancel, {170, 160, 70, 25}}, {d.lbPath, {45, 111, 200, 39}},
  };
  for (const Place& p : places)
    EXPECT_EQ(p.control->geometry(), p.bounds) << p.control->metaObject()->className();
  EXPECT_TRUE(d.lbPath->wordWrap());
  QStringList labels;
  for (QLabel* label : d.findChildren<QLabel*>()) {
    if (label == d.lbPath) continue;
    labels << QString("%1,%2 %3").arg(label->x()).arg(label->y()).arg(label->text());
    EXPECT_LT(label->geometry().right(), 180) << label->text().toStdString();  // clear of the edits
  }
  EXPECT_EQ(labels,
            (QStringList{"10,10 Minimum size of trees to create:  ", "10,36 Maximum size of trees to create:",
                         "10,60 Step:", "10,85 Number of trees to create:", "10,110 Path:"}));
  // Tab order: the edits from the top, then "Brouse", "OK", "Cancel".
  QList<QWidget*> order;
  for (QWidget* w = d.eMinNum; order.size() < 7; w = w->nextInFocusChain()) {
    if (w->focusPolicy() & Qt::TabFocus) order << w;
  }
  EXPECT_EQ(order, (QList<QWidget*>{d.eMinNum, d.eMaxNum, d.eStep, d.eNum, d.bBrouse, d.bOK, d.bCancel}));
}

TEST_F(CreateLibTest, NoButtonIsTheDefaultAndEnterInAnEditDoesNothing) {
  int asked = 0;
  d.chooseFile = [&](const OpenFileRequest&) {
    ++asked;
    return QString("/q/data/new.drg");
  };
  d.show();
  for (QPushButton* button : d.findChildren<QPushButton*>()) {
    EXPECT_FALSE(button->autoDefault()) << button->text().toStdString();
    EXPECT_FALSE(button->isDefault()) << button->text().toStdString();
  }
  d.eMinNum->setFocus();
  QTest::keyClick(d.eMinNum, Qt::Key_Return);
  EXPECT_EQ(asked, 0);
  d.bBrouse->click();
  ASSERT_EQ(asked, 1);
  for (QLineEdit* edit : {d.eMinNum, d.eMaxNum, d.eStep, d.eNum}) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
  }
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(d.isVisible());
  EXPECT_FALSE(d.bOK->isDefault());
  // Enter on the focused button presses it, as on the platform; Escape is Cancel's key.
  d.bOK->setFocus();
  QTest::keyClick(d.bOK, Qt::Key_Return);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  d.show();
  QTest::keyClick(d.eStep, Qt::Key_Escape);
  EXPECT_EQ(d.result(), QDialog::Rejected);
}

}  // namespace
