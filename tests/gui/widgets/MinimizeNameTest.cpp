/*
 * Shortens one path at widths measured from the expected results themselves, so each form has to
 * be the longest one that fits.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "widgets/MinimizeName.h"

namespace {

// Each width admits exactly the form measured for it, whatever the font.
TEST(MinimizeName, CutsFoldersFromTheFrontUntilTheTextFits) {
  const QFontMetrics metrics(QApplication::font());
  const QString path = "/home/user/data/trees/library.drg";
  const QStringList forms = {path,
                             "/.../user/data/trees/library.drg",
                             "/.../data/trees/library.drg",
                             "/.../trees/library.drg",
                             ".../library.drg",
                             "library.drg"};
  for (const QString& form : forms) {
    EXPECT_EQ(MinimizeName(path, metrics, metrics.horizontalAdvance(form)), form);
  }
  // No form fits a width of 0; the bare file name is the floor and comes back although it is too
  // wide.
  EXPECT_EQ(MinimizeName(path, metrics, 0), "library.drg");
  // A relative path gets no slash before the dots.
  EXPECT_EQ(MinimizeName("data/trees/x.drg", metrics, metrics.horizontalAdvance(".../trees/x.drg")),
            ".../trees/x.drg");
  EXPECT_EQ(MinimizeName("x.drg", metrics, 0), "x.drg");
}

}  // namespace
