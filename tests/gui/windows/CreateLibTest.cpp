// The "Creating Library..." dialog driven through its arrows, keys and handlers.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <initializer_list>

#include "support/Named.h"
#include "support/PluginWindows.h"
#include "widgets/UpDown.h"
#include "windows/CreateLib.h"

namespace {

// Holds the four edits as shown, so one comparison covers them all and an arrow's side effects on
// the other edits are caught too.
struct Values {
  QString min, max, step, number;
  bool operator==(const Values&) const = default;
};

// GoogleTest prints a failed comparison through this operator; without it the message would show
// raw bytes.
std::ostream& operator<<(std::ostream& out, const Values& v) {
  return out << v.min.toStdString() << ", " << v.max.toStdString() << ", " << v.step.toStdString() << ", "
             << v.number.toStdString();
}

class CreateLibTest : public testing::Test {
 protected:
  Values Shown() const {
    return {Named<QLineEdit>(d, "eMinNum")->text(), Named<QLineEdit>(d, "eMaxNum")->text(),
            Named<QLineEdit>(d, "eStep")->text(), Named<QLineEdit>(d, "eNum")->text()};
  }
  // The keys go to the edit, not to the up-down beside it, so this relies on the up-down following
  // the arrow keys of its edit.
  static void Arrow(QLineEdit* edit, Qt::Key key, int times = 1) {
    for (int i = 0; i < times; ++i) QTest::keyClick(edit, key);
  }

  MessageRecorder messages;
  TfmCreateLib d{"/q/", nullptr};
};

TEST_F(CreateLibTest, OpensWithTheFormsValuesAndLimits) {
  // The number follows from the other three: (20 - 10) / 1 + 1 = 11.
  EXPECT_EQ(Shown(), (Values{"10", "20", "1", "11"}));
  EXPECT_FALSE(Named<QPushButton>(d, "bOK")->isEnabled());
  // The minimum's up-down ends at the current maximum, and the maximum's starts at the current
  // minimum.
  EXPECT_EQ(Named<UpDown>(d, "UpDown1")->maximum(), 20);
  EXPECT_EQ(Named<UpDown>(d, "UpDown2")->minimum(), 10);
  EXPECT_EQ(Named<UpDown>(d, "UpDown4")->maximum(), 10);
  EXPECT_EQ(Named<QLineEdit>(d, "eMinNum")->maxLength(), 3);
  EXPECT_EQ(d.windowTitle(), "Creating Library...");
}

// The caption stays; its tool tip says what the number is.
TEST_F(CreateLibTest, TheNumberSaysItCountsTheSizes) {
  for (QWidget* w :
       std::initializer_list<QWidget*>{Named<QLineEdit>(d, "eNum"), Named<UpDown>(d, "UpDown4")}) {
    EXPECT_TRUE(w->toolTip().contains("number of sizes")) << w->toolTip().toStdString();
    EXPECT_TRUE(w->toolTip().contains("not passed to the generator"));
  }
  const QList<QLabel*> labels = d.findChildren<QLabel*>();
  const auto caption = std::find_if(labels.begin(), labels.end(),
                                    [](QLabel* l) { return l->text() == "Number of trees to create:"; });
  ASSERT_NE(caption, labels.end());
  EXPECT_EQ((*caption)->toolTip(), Named<QLineEdit>(d, "eNum")->toolTip());
}

TEST_F(CreateLibTest, ArrowsRecomputeNumberAndStep) {
  Arrow(Named<QLineEdit>(d, "eStep"), Qt::Key_Up);
  // The division is a whole one: (20 - 10) / 2 + 1 = 6.
  EXPECT_EQ(Shown(), (Values{"10", "20", "2", "6"}));
  Arrow(Named<QLineEdit>(d, "eStep"), Qt::Key_Down);
  // The number's arrows set the step; its limit (10) is below the 11 shown at first.
  Arrow(Named<QLineEdit>(d, "eNum"), Qt::Key_Down);
  EXPECT_EQ(Shown(), (Values{"10", "20", "1", "10"}));
  // Seven presses take 10 down to 3. The step is then 10 / (3 - 1) = 5, which gives three sizes
  // again: 10, 15 and 20.
  Arrow(Named<QLineEdit>(d, "eNum"), Qt::Key_Down, 7);
  EXPECT_EQ(Shown(), (Values{"10", "20", "5", "3"}));
  Arrow(Named<QLineEdit>(d, "eNum"), Qt::Key_Down, 5);  // stops at its minimum 1
  // With a number of 1 that formula would divide by 0. The step becomes 11, one more than the
  // range of 10, so that 10 / 11 + 1 is 1.
  EXPECT_EQ(Shown(), (Values{"10", "20", "11", "1"}));
  // The minimum cannot pass the maximum by its arrows, nor the maximum the minimum.
  Arrow(Named<QLineEdit>(d, "eMinNum"), Qt::Key_Up, 15);
  EXPECT_EQ(Named<QLineEdit>(d, "eMinNum")->text(), "20");
  Arrow(Named<QLineEdit>(d, "eMaxNum"), Qt::Key_Down, 3);
  EXPECT_EQ(Named<QLineEdit>(d, "eMaxNum")->text(), "20");
  EXPECT_EQ(Named<QLineEdit>(d, "eNum")->text(), "1");  // (20 - 20) / 11 + 1
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(CreateLibTest, TypedTextIsNeitherCheckedNorClamped) {
  Named<QLineEdit>(d, "eMinNum")->setText("50");
  EXPECT_EQ(Shown(), (Values{"50", "20", "1", "11"}));  // typing recomputes nothing
  Named<QLineEdit>(d, "eNum")->setText("1000");
  Arrow(Named<QLineEdit>(d, "eStep"), Qt::Key_Up);
  // (20 - 50) / 2 + 1 = -14: the result is shown as it is, even with the minimum above the
  // maximum, and it replaces the typed number.
  EXPECT_EQ(Shown(), (Values{"50", "20", "2", "-14"}));
  // A step of 0 leaves the number as it is instead of dividing by it.
  Named<QLineEdit>(d, "eStep")->setText("0");
  // An arrow does apply the limits, unlike typing: 50 goes down to 49 and is then held at the
  // maximum of 20.
  Arrow(Named<QLineEdit>(d, "eMinNum"), Qt::Key_Down);
  EXPECT_EQ(Shown(), (Values{"20", "20", "0", "-14"}));
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(CreateLibTest, TextThatIsNoWholeNumberIsReported) {
  Named<QLineEdit>(d, "eMaxNum")->setText("2x");
  // The arrow on the minimum starts the recalculation, which reads the maximum as well and fails
  // on 2x. The message quotes the text, and the number keeps its old value.
  Arrow(Named<QLineEdit>(d, "eMinNum"), Qt::Key_Up);
  EXPECT_EQ(messages.messages, (std::vector<Message>{{"Error", "'2x' is not a valid integer value."}}));
  EXPECT_EQ(Named<QLineEdit>(d, "eNum")->text(), "11");
  // An up-down whose own edit holds no number keeps its last position.
  Named<QLineEdit>(d, "eStep")->setText("abc");
  Arrow(Named<QLineEdit>(d, "eStep"), Qt::Key_Up);
  // The last position was 1, so one press up gives 2 despite the abc in the edit.
  EXPECT_EQ(Named<QLineEdit>(d, "eStep")->text(), "2");
}

TEST_F(CreateLibTest, BrouseChoosesTheNewLibraryAndEnablesOK) {
  OpenFileRequest asked;
  // This stub keeps the request and returns no path, which must leave OK disabled and no library
  // chosen.
  d.chooseFile = [&](const OpenFileRequest& r) {
    asked = r;
    return QString();
  };
  Named<QPushButton>(d, "bBrouse")->click();
  EXPECT_FALSE(Named<QPushButton>(d, "bOK")->isEnabled());
  EXPECT_FALSE(d.libraryChosen());
  EXPECT_EQ(asked.initialFolder, "/q/data/");
  EXPECT_EQ(asked.title, "Choose new library");
  EXPECT_EQ(asked.filter, "Library (*.drg)");
  EXPECT_EQ(asked.defaultExtension, "drg");

  d.chooseFile = [](const OpenFileRequest&) { return QString("/q/data/new trees.drg"); };
  Named<QPushButton>(d, "bBrouse")->click();
  EXPECT_TRUE(Named<QPushButton>(d, "bOK")->isEnabled());
  EXPECT_TRUE(d.libraryChosen());
  EXPECT_EQ(d.libraryPath(), "/q/data/new trees.drg");
  // The label stays without caption; the path shows as its tool tip.
  EXPECT_EQ(Named<QLabel>(d, "lbPath")->text(), "");
  EXPECT_EQ(Named<QLabel>(d, "lbPath")->toolTip(), "/q/data/new trees.drg");
}

TEST_F(CreateLibTest, FrameFontAndPlacesAreTheForms) {
  EXPECT_EQ(d.pos(), QPoint(252, 278));
  EXPECT_EQ(d.size(), QSize(254, 194));  // 260 x 220 with the frame
  // Equal minimum and maximum sizes mean that the dialog cannot be resized, which suits the fixed
  // places below.
  EXPECT_EQ(d.minimumSize(), d.maximumSize());
  EXPECT_EQ(d.font().pixelSize(), 11);
  EXPECT_TRUE(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  struct Place {
    QWidget* control;
    QRect bounds;
  } places[] = {
      {Named<QLineEdit>(d, "eMinNum"), {180, 10, 50, 21}},
      {Named<UpDown>(d, "UpDown1"), {230, 10, 15, 21}},
      {Named<QLineEdit>(d, "eMaxNum"), {180, 35, 50, 21}},
      {Named<UpDown>(d, "UpDown2"), {230, 35, 15, 21}},
      {Named<QLineEdit>(d, "eStep"), {180, 60, 50, 21}},
      {Named<UpDown>(d, "UpDown3"), {230, 60, 15, 21}},
      {Named<QLineEdit>(d, "eNum"), {180, 85, 50, 21}},
      {Named<UpDown>(d, "UpDown4"), {230, 85, 15, 21}},
      {Named<QPushButton>(d, "bBrouse"), {90, 160, 70, 25}},
      {Named<QPushButton>(d, "bOK"), {10, 160, 70, 25}},
      {Named<QPushButton>(d, "bCancel"), {170, 160, 70, 25}},
      {Named<QLabel>(d, "lbPath"), {45, 111, 200, 39}},
  };
  for (const Place& p : places)
    EXPECT_EQ(p.control->geometry(), p.bounds) << p.control->metaObject()->className();
  EXPECT_TRUE(Named<QLabel>(d, "lbPath")->wordWrap());
  QStringList labels;
  for (QLabel* label : d.findChildren<QLabel*>()) {
    // The path label is left out because it runs below the edits: it reaches from 45 to 244, past
    // the 180 that the captions must stay clear of.
    if (label == Named<QLabel>(d, "lbPath")) continue;
    labels << QString("%1,%2 %3").arg(label->x()).arg(label->y()).arg(label->text());
    EXPECT_LT(label->geometry().right(), 180) << label->text().toStdString();  // clear of the edits
  }
  // The labels come in the order of findChildren, so this list also depends on the order in which
  // the dialog creates them.
  EXPECT_EQ(labels,
            (QStringList{"10,10 Minimum size of trees to create:  ", "10,36 Maximum size of trees to create:",
                         "10,60 Step:", "10,85 Number of trees to create:", "10,110 Path:"}));
  // Tab order: the edits from the top, then "Brouse", "OK", "Cancel".
  QList<QWidget*> order;
  // The focus chain is a ring that also holds controls Tab does not stop at, so those are filtered
  // out and the walk ends after seven stops. A missing stop would show up as a repeat.
  for (QWidget* w = Named<QLineEdit>(d, "eMinNum"); order.size() < 7; w = w->nextInFocusChain()) {
    if (w->focusPolicy() & Qt::TabFocus) order << w;
  }
  EXPECT_EQ(order, (QList<QWidget*>{Named<QLineEdit>(d, "eMinNum"), Named<QLineEdit>(d, "eMaxNum"),
                                    Named<QLineEdit>(d, "eStep"), Named<QLineEdit>(d, "eNum"),
                                    Named<QPushButton>(d, "bBrouse"), Named<QPushButton>(d, "bOK"),
                                    Named<QPushButton>(d, "bCancel")}));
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
  Named<QLineEdit>(d, "eMinNum")->setFocus();
  // OK is still disabled here; the loop below presses Enter again once a path is chosen and OK
  // could react.
  QTest::keyClick(Named<QLineEdit>(d, "eMinNum"), Qt::Key_Return);
  EXPECT_EQ(asked, 0);
  Named<QPushButton>(d, "bBrouse")->click();
  ASSERT_EQ(asked, 1);
  for (QLineEdit* edit : {Named<QLineEdit>(d, "eMinNum"), Named<QLineEdit>(d, "eMaxNum"),
                          Named<QLineEdit>(d, "eStep"), Named<QLineEdit>(d, "eNum")}) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    // The keypad's Enter is a different key in Qt than Return, so both are sent.
    QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
  }
  EXPECT_EQ(asked, 1);
  // The dialog is still up, so none of the presses above accepted it.
  EXPECT_TRUE(d.isVisible());
  EXPECT_FALSE(Named<QPushButton>(d, "bOK")->isDefault());
  // Enter on the focused button presses it, as on the platform; Escape is Cancel's key.
  Named<QPushButton>(d, "bOK")->setFocus();
  QTest::keyClick(Named<QPushButton>(d, "bOK"), Qt::Key_Return);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // Accepting hid the dialog, so it is shown again for the Escape key. The result was Accepted
  // before, so reading Rejected afterwards shows that the key worked.
  d.show();
  QTest::keyClick(Named<QLineEdit>(d, "eStep"), Qt::Key_Escape);
  EXPECT_EQ(d.result(), QDialog::Rejected);
}

}  // namespace
