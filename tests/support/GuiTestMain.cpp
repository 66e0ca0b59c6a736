// The main of the test programs with windows or pictures: the suite runs inside a
// QApplication on the offscreen platform, so no test needs a display, and message boxes go
// to a recorder, so no test waits on one.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
