// The "Creating Library..." dialog driven through its arrows, keys and handlers.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "PluginWindows.h"
#include "widgets/UpDown.h"
#include "windows/CreateLib.h"

namespace {

// Checks the dialog that collects the size range, step and number for a new library, and how these
// values depend on each other. The fixture holds one dialog, not shown at first, and drives it by
// sending arrow keys to its edits, by setting their text or by clicking its buttons. Arrows
// trigger the recomputing and the limits, while setting text does neither until the next arrow.
// Values gathers the four edits so that a single comparison covers them together. File requests
// are answered by a replaceable chooseFile function, so no file dialog opens.
struct Values {
  QString min, max, step, number;
  bool operator==(const Values&) const = default;
};

// GoogleTest finds this operator through the namespace of Values and uses it to print both sides
// of a failed comparison as readable text.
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

// The number at the start is (20 - 10) / 1 + 1 = 11, although its up-down goes only to 10. The
// limits of the first two up-downs are each other's starting values, which keeps the minimum from
// passing the maximum.
TEST_F(CreateLibTest, OpensWithTheFormsValuesAndLimits) {
  EXPECT_EQ(Shown(), (Values{"10", "20", "1", "11"}));
  EXPECT_FALSE(d.bOK->isEnabled());
  EXPECT_EQ(d.UpDown1->maximum(), 20);
  EXPECT_EQ(d.UpDown2->minimum(), 10);
  EXPECT_EQ(d.UpDown4->maximum(), 10);
  EXPECT_EQ(d.eMinNum->maxLength(), 3);
  EXPECT_EQ(d.windowTitle(), "Creating Library...");
}

// A new step gives the number as (max - min) / step + 1, so step 2 yields 10 / 2 + 1 = 6. A new
// number sets the step in turn, and the messages must stay empty throughout.
TEST_F(CreateLibTest, ArrowsRecomputeNumberAndStep) {
  Arrow(d.eStep, Qt::Key_Up);
  EXPECT_EQ(Shown(), (Values{"10", "20", "2", "6"}));
  Arrow(d.eStep, Qt::Key_Down);
  // The number's arrows set the step; its limit (10) is below the 11 shown at first.
  Arrow(d.eNum, Qt::Key_Down);
  EXPECT_EQ(Shown(), (Values{"10", "20", "1", "10"}));
  // Seven presses take the number from 10 to 3, and three sizes from 10 to 20 lie 5 apart: 10, 15
  // and 20.
  Arrow(d.eNum, Qt::Key_Down, 7);
  EXPECT_EQ(Shown(), (Values{"10", "20", "5", "3"}));
  Arrow(d.eNum, Qt::Key_Down, 5);  // stops at its minimum 1
  // A single size leaves no gap to divide by. The step becomes 11, one more than the range, and
  // (20 - 10) / 11 + 1 gives 1 again.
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
  // The typed 1000 is overwritten by the recomputed number. With the minimum above the maximum the
  // result is negative: (20 - 50) / 2 + 1 = -14.
  EXPECT_EQ(Shown(), (Values{"50", "20", "2", "-14"}));
  // A step of 0 leaves the number as it is instead of dividing by it.
  d.eStep->setText("0");
  Arrow(d.eMinNum, Qt::Key_Down);
  // The up-down pulls the typed 50 down to its limit of 20 rather than to 49, so an arrow does
  // apply the range that typing ignores.
  EXPECT_EQ(Shown(), (Values{"20", "20", "0", "-14"}));
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(CreateLibTest, TextThatIsNoWholeNumberIsReported) {
  d.eMaxNum->setText("2x");
  // The bad text sits in another edit than the one receiving the arrow; it is met when the number
  // is recomputed, which then stays at 11.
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
  EXPECT_TRUE(asked.save);
  EXPECT_EQ(asked.defaultExtension, "drg");

  d.chooseFile = [](const OpenFileRequest&) { return QString("/q/data/new trees.drg"); };
  d.bBrouse->click();
  EXPECT_TRUE(d.bOK->isEnabled());
  EXPECT_TRUE(d.libraryChosen());
  EXPECT_EQ(d.libraryPath(), "/q/data/new trees.drg");
  EXPECT_EQ(d.lbPath->toolTip(), "/q/data/new trees.drg");
}

}  // namespace
