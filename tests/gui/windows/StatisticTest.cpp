/*
 * Checks the statistics window TfmStat by two routes: opened as a modal dialog from the main
 * window's menu, and built directly as a local object. On the menu route a zero-delay timer is
 * queued before the action is triggered, so its callback runs inside the dialog's own event loop,
 * copies labels and timers into a Seen and clicks the close button, which lets the trigger return.
 * PluginRunStaging has to set the run's fields before the menu opens the window, since the window
 * shows them. The direct tests call the timer slots by hand instead of waiting for real ticks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include "ProcessRunner.h"
#include "plugins/DateTime.h"
#include "support/Named.h"
#include "support/RunStaging.h"
#include "windows/Main.h"
#include "windows/Statistic.h"

namespace {

// What a statistics window opened from the menu showed, read while it is up.
struct Seen {
  bool remembered = false;
  QString title, count, process, time;
  // The two label flags start as true, so a test that expects them disabled fails if the callback
  // has not filled them in.
  bool timeEnabled = true, labelEnabled = true, elapsedTimerActive = false, totalTimerActive = false;
  int elapsedInterval = 0, totalInterval = 0;
};

Seen OpenFromMenu(TfmMain& main) {
  Seen seen;
  QTimer::singleShot(0, [&] {
    TfmStat* stat = main.MenuStatWindow();
    seen.remembered = stat != nullptr && QApplication::activeModalWidget() == stat;
    if (!stat) return;
    seen = {true,
            stat->windowTitle(),
            Named<QLabel>(*stat, "lbTotProc")->text(),
            Named<QLabel>(*stat, "lbCurProc")->text(),
            Named<QLabel>(*stat, "lbTime")->text(),
            Named<QLabel>(*stat, "lbTime")->isEnabled(),
            Named<QLabel>(*stat, "lbTimeEl")->isEnabled(),
            Named<QTimer>(*stat, "tTimer")->isActive(),
            Named<QTimer>(*stat, "tTotal")->isActive(),
            Named<QTimer>(*stat, "tTimer")->interval(),
            Named<QTimer>(*stat, "tTotal")->interval()};
    Named<QPushButton>(*stat, "bClose")->click();
  });
  NamedAction(main, "miStat")->trigger();
  return seen;
}

TEST(StatisticTest, ShowsNoneWithoutARun) {
  TfmMain main;
  main.show();
  PluginRunStaging::processCount(main.Run()) = 3;
  const Seen seen = OpenFromMenu(main);
  EXPECT_TRUE(seen.remembered);
  EXPECT_EQ(seen.title, "Processes Information");
  EXPECT_EQ(seen.count, "3");
  EXPECT_EQ(seen.process, "None.");
  // The idle text has no zero padding, unlike the text of a running clock.
  EXPECT_EQ(seen.time, "0:0:0::0");
  EXPECT_FALSE(seen.timeEnabled);
  EXPECT_FALSE(seen.labelEnabled);
  EXPECT_FALSE(seen.elapsedTimerActive);
  EXPECT_TRUE(seen.totalTimerActive);
  EXPECT_EQ(seen.totalInterval, 1000);
  EXPECT_EQ(main.MenuStatWindow(), nullptr);
}

TEST(StatisticTest, ShowsTheRunningPlugin) {
  TfmMain main;
  main.show();
  // The runner is not started; its address alone marks a plugin as running.
  ProcessRunner running;
  PluginRunStaging::processHandle(main.Run()) = &running;
  PluginRunStaging::processCount(main.Run()) = 1;
  PluginRunStaging::processName(main.Run()) = "Embeddings";
  // The extra 0.2 s keeps rounding from giving 4 seconds and leaves 0.8 s before the text would
  // turn to 0:00:06.
  PluginRunStaging::processStart(main.Run()) = NowDateTime() - 5.2 * kOneSecond;
  const Seen seen = OpenFromMenu(main);
  // running is destroyed before main, so the pointer to it must be taken out first.
  PluginRunStaging::processHandle(main.Run()) = nullptr;
  EXPECT_EQ(seen.count, "1");
  EXPECT_EQ(seen.process, "Embeddings");
  // The time part alone until the first tick.
  EXPECT_EQ(seen.time, "0:00:05");
  EXPECT_TRUE(seen.timeEnabled);
  EXPECT_TRUE(seen.labelEnabled);
  EXPECT_TRUE(seen.elapsedTimerActive);
  // The short first interval brings the first tick almost at once; that tick then sets 100.
  EXPECT_EQ(seen.elapsedInterval, 1);
}

TEST(StatisticTest, TicksShowTheElapsedTimeWithHundredths) {
  const double start = NowDateTime() - 5.2 * kOneSecond;
  TfmStat stat(TfmStat::Clock::Running, start, start);
  stat.tTimerTimer();
  EXPECT_EQ(Named<QTimer>(stat, "tTimer")->interval(), 100);
  EXPECT_GT(stat.currentTime, start);
  const QRegularExpression elapsed("^0:00:05::\\d{1,2}$");
  EXPECT_TRUE(elapsed.match(Named<QLabel>(stat, "lbTime")->text()).hasMatch())
      << Named<QLabel>(stat, "lbTime")->text().toStdString();
}

TEST(StatisticTest, TimeInWorkAdvancesOneSecondPerTick) {
  TfmStat stat(TfmStat::Clock::Stopped, NowDateTime() - 300.3 * kOneSecond, 0);
  EXPECT_EQ(Named<QLabel>(stat, "lbWTime")->text(), "0:05:00");
  // Three ticks in a row must give three seconds although hardly any real time passes: the label
  // counts ticks.
  stat.tTotalTimer();
  EXPECT_EQ(Named<QLabel>(stat, "lbWTime")->text(), "0:05:01");
  stat.tTotalTimer();
  stat.tTotalTimer();
  EXPECT_EQ(Named<QLabel>(stat, "lbWTime")->text(), "0:05:03");
  EXPECT_EQ(Named<QTimer>(stat, "tTotal")->interval(), 1000);
}

TEST(StatisticTest, TimeInWorkShowsADateFromOneDayOn) {
  TfmStat stat(TfmStat::Clock::Stopped, NowDateTime() - 1.5, 0);
  // Day zero is 1899-12-30, so 1.5 days reads as noon on the 31st.
  const QRegularExpression date("^1899-12-31 12:00:0\\d$");
  EXPECT_TRUE(date.match(Named<QLabel>(stat, "lbWTime")->text()).hasMatch())
      << Named<QLabel>(stat, "lbWTime")->text().toStdString();
}

TEST(StatisticTest, FillWritesWhatTheOpenerGives) {
  TfmStat stat(TfmStat::Clock::Stopped, NowDateTime(), 0);
  stat.Fill(2, "Tree facts", "0:00:01::50", TfmStat::Labels::Enabled);
  EXPECT_EQ(Named<QLabel>(stat, "lbTotProc")->text(), "2");
  EXPECT_EQ(Named<QLabel>(stat, "lbCurProc")->text(), "Tree facts");
  EXPECT_EQ(Named<QLabel>(stat, "lbTime")->text(), "0:00:01::50");
  EXPECT_TRUE(Named<QLabel>(stat, "lbTime")->isEnabled());
  EXPECT_FALSE(Named<QTimer>(stat, "tTimer")->isActive());
}

}  // namespace
